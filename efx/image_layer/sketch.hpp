// Sketch: pencil and ink drawings of a picture.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class SketchOps {
 public:
  virtual ~SketchOps() = default;

  // Black-and-white pencil sketch, three-channel: the grey picture dodged by its blurred negative.
  // `size`: width of the pencil, the blur's sigma in pixels (1..30); `amplitude`: darkness of the
  // lines, a power on the sketch (0.5 light .. 5 heavy; 1 plain).
  virtual void sketch_bw(Handle src, Handle dst, double size, double amplitude) = 0;
};

}  // namespace efx
