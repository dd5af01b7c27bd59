// Framing: mirrors, filled rectangles, pictures with alpha laid into part of another, and the
// measures of border pieces.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class FramingOps {
 public:
  virtual ~FramingOps() = default;

  // `src` mirrored into `dst`: code 1 left-right, 0 upside down, -1 both.
  virtual void flip(Handle src, Handle dst, int code) = 0;
  // A filled rectangle `area` of `colour` drawn into `img` in place (alpha, where there is one,
  // becomes opaque); parts outside the picture are dropped.
  virtual void draw_rect(Handle img, Rect area, Colour colour) = 0;
  // The rectangle `from` of `src` laid over `dst` at `to` by `src`'s alpha (opaque without
  // one); `dst` keeps its size and kind, and what falls outside it is clipped.
  virtual void overlayTo(Handle src, Handle dst, Rect from, Point to) = 0;
  // The width of a picture frame's side border, pixels of the pieces: along the middle row of
  // each piece, counted from its outer side (the left pieces from the left, the right ones from
  // the right), the first pixel whose alpha is below 128, or the piece's width when there is
  // none; the largest of the six counts. The pieces: the left column from the top, then the
  // right column from the top.
  virtual double get_first_alpha_h(Handle top_left, Handle middle_left, Handle bottom_left,
                                   Handle top_right, Handle middle_right, Handle bottom_right) = 0;
  // The height of the top and bottom border, likewise along each piece's middle column, counted
  // from its outer side. The pieces: the top row from the left, then the bottom row from the left.
  virtual double get_first_alpha_v(Handle top_left, Handle top_middle, Handle top_right,
                                   Handle bottom_left, Handle bottom_middle,
                                   Handle bottom_right) = 0;
};

}  // namespace efx
