// Relief: the picture as a height field, lit or mapped in contour lines.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class ReliefOps {
 public:
  virtual ~ReliefOps() = default;

  // The picture's luminance as a height field, lit from (`xl`, `yl`, `zl`): x and y as fractions
  // of the picture (0.5, 0.5 is its centre), z above it in picture widths.
  // `ambient` 0..2 light everywhere; `specular_lightness` 0..1 and `specular_size` 0..1 the
  // highlight's strength and spread; `light_smoothness` 0..5 smooths the height field, a
  // Gaussian of twice that many pixels on a picture 512 pixels on its longer side (scaled with
  // the picture, as the heights are); `darkness` 0..1 the depth of the shadows.
  virtual void light_relief(Handle src, Handle dst, double ambient, double specular_lightness,
                            double specular_size, double light_smoothness, double darkness,
                            double xl, double yl, double zl) = 0;
  // A contour map of the picture's lightness: dark iso-lines, anti-aliased, on white, every fifth
  // one bolder; one channel, 8-bit. `edges`: the number of levels from black to white (2..100;
  // more levels, denser lines).
  virtual void topographic(Handle src, Handle dst, double edges) = 0;
};

}  // namespace efx
