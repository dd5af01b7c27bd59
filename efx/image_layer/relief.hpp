// Relief: the picture as a height field, lit or mapped in contour lines.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class ReliefOps {
 public:
  virtual ~ReliefOps() = default;

  // The picture's luminance as a height field, lit from (`xl`, `yl`, `zl`): x and y as fractions
  // of the picture (0.5, 0.5 is its centre), z above it in picture widths. The picture's colours
  // take the light: `ambient` 0..2 is the light on a patch that faces the lamp (1 keeps its
  // colour, a level patch under the lamp stays as it is); a patch turned from the lamp loses its
  // share of that, and `darkness` 0..1 deepens the loss (the shadows' depth). The highlight lifts
  // the lit colour toward white, at most half way: `specular_lightness` 0..1 its strength,
  // `specular_size` 0..1 its spread (0 a glint, 1 a broad sheen). `light_smoothness` 0..5 smooths
  // the height field, a Gaussian of twice that many pixels on a picture 512 pixels on its longer
  // side (scaled with the picture, as the heights are).
  virtual void light_relief(Handle src, Handle dst, double ambient, double specular_lightness,
                            double specular_size, double light_smoothness, double darkness,
                            double xl, double yl, double zl) = 0;
  // A contour map of the picture's lightness: dark iso-lines, anti-aliased, on white, every fifth
  // one bolder; one channel, 8-bit. `edges`: the number of levels from black to white (2..100;
  // more levels, denser lines).
  virtual void topographic(Handle src, Handle dst, double edges) = 0;
};

}  // namespace efx
