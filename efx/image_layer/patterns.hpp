// Patterns: the picture redrawn as packed shapes or stitched patches.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// The shapes of `cont_circ2`.
enum class PackedShape { hexagon = 0, circle = 1, square = 2 };

class PatternOps {
 public:
  virtual ~PatternOps() = default;

  // Shapes packed over what `dst` holds (it keeps its size), small where the picture has detail
  // and large where it is flat, each in the picture's mean colour under it. `fill` -1 fills
  // them, otherwise it is the outline's width in pixels (0.5..20). `maxsize` and `minsize` are
  // the largest and smallest radius, pixels (1..500; they are put in order).
  virtual void cont_circ2(Handle src, Handle dst, PackedShape shape, double fill, double maxsize,
                          double minsize) = 0;
  // A knitted synthesis of the picture over what `dst` holds (it keeps its size): stitches in
  // rows of cells `w` x `h` pixels (2..200), each stitch an oval `pw` x `ph` pixels (1..400)
  // leaning alternately left and right, in the picture's colour under it, shaded by `d` (0..1)
  // as if raised. `fill` -1 fills the stitches, otherwise it is their outline width in pixels.
  virtual void txt_synth(Handle src, Handle dst, double w, double h, double pw, double ph,
                         double fill, double d) = 0;
};

}  // namespace efx
