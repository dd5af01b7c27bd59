// Levels: pictures reduced to few values, by error diffusion or by a palette.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class LevelOps {
 public:
  virtual ~LevelOps() = default;

  // Floyd-Steinberg error diffusion of each channel to 0 or 255, so that tones become densities
  // of dots; a colour picture keeps its three channels (eight colours). `level` 0..255 is the
  // tone that comes out as half dots: 128 keeps the tones, lower lightens, higher darkens.
  virtual void dither(Handle src, Handle dst, double level) = 0;
  // The picture in `n` colours (1..256; fractions round down): a palette found by median cut
  // and refined by k-means, each pixel taking its nearest entry. 8-bit colour.
  virtual void quantize(Handle src, Handle dst, double n) = 0;
};

}  // namespace efx
