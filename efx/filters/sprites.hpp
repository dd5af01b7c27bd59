// The sprites that the contour and scatter filters lay, scaled as their parameters ask.
#pragma once

#include <array>

#include "efx/frame/run.hpp"

namespace efx {

// Five loaded sprites, each scaled by the parameter `zoom` (1 leaves them as loaded). The scaled
// copies are released with this.
class ZoomedSprites {
 public:
  ZoomedSprites(Run& run, const SpriteSet& loaded);
  const SpriteSet& set() const { return handles_; }

 private:
  SpriteSet handles_;
  std::array<Image, 5> scaled_;
};

}  // namespace efx
