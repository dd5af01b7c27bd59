// Displacement: a picture shifted pixel by pixel by a map.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class DisplacementOps {
 public:
  virtual ~DisplacementOps() = default;

  // `src` with every pixel shifted by the grey level of `map` there (scaled to `src`'s size):
  // 128 leaves it, 255 shifts by `amount_x`, `amount_y` pixels, 0 by the same the other way;
  // edges repeat. A 4-channel `src` is displaced with its alpha. Into `dst`, at `src`'s size.
  virtual void displacement(Handle src, Handle map, Handle dst, double amount_x,
                            double amount_y) = 0;
};

}  // namespace efx
