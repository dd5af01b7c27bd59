// Layout: polar transforms, turns, rolls, window masks and alpha channels for laying copies of a
// picture out.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// How `rotate_in_place` resamples the turned picture.
enum class TurnFilter { linear = 0, cubic = 1 };

// What `rotate_in_place` writes into its destination.
enum class TurnOutput {
  // `dst` keeps its own size and holds the turned picture centred on it, `outside` around it.
  kept = 0,
  // `dst` becomes the turned picture's bounding box, `outside` in its corners.
  bounding_box = 1,
  // `dst` becomes a float colour+alpha layer (0..255) of the source's size: the turned picture
  // cut to that frame, transparent where it does not reach.
  layer = 2,
};

class LayoutOps {
 public:
  virtual ~LayoutOps() = default;

  // The linear polar transform about the picture's centre. `inverse` 0 writes the polar picture
  // of `src` into `dst` at `dst`'s size: the radius runs along x (0 at the left edge, half of
  // `src`'s width at the right edge), the angle along y (one whole turn over the height,
  // clockwise from the horizontal radius to the right of the centre). `inverse` 1 draws the
  // polar picture `src` back into Cartesian form over the disc inscribed in `dst`, with a smooth
  // rim; outside the disc a separate `dst` keeps its pixels, and an in-place one continues the
  // outermost ring outwards. The angle wraps, so no seam shows along the radius.
  virtual void linear_polar(Handle src, Handle dst, int inverse) = 0;
  // `dst` becomes `src` rolled by `amount` pixels (may be negative or fractional, rounded), the
  // rows or columns pushed out at one edge coming back at the other. `horizontal` 0 rolls down
  // the rows, 1 rolls the columns to the right.
  virtual void slide(Handle src, Handle dst, double amount, int horizontal) = 0;
  // Turns `src` by `angle` degrees (positive counter-clockwise on screen) about its centre into
  // `dst`, with smooth outlines. `filter` chooses the resampling; `output` what `dst` becomes;
  // `outside` (0..255) fills what the turned picture does not cover in the kept and
  // bounding-box outputs.
  virtual void rotate_in_place(Handle src, Handle dst, double angle, TurnFilter filter,
                               TurnOutput output, Colour outside) = 0;
  // Rewrites the alpha channel of `img` (made colour+alpha if it is not) into a centred square
  // window: opaque in the middle, fading to transparent at the edges. `fade` 0..1 is the share of
  // the half side, from each edge inwards, over which the alpha falls (smoothly); 0 gives a hard
  // square edge, 1 fades from the centre lines out. The colour channels stay. Into `dst`.
  virtual void mask_square(Handle img, Handle dst, double fade) = 0;
  // Every channel of every pixel of `img`, alpha included, set to `value` (0..255; 0..255 also on
  // float pictures, which hold 0..255 here).
  virtual void setTo(Handle img, double value) = 0;
  // Channel `channel` (0-based; 3 is alpha, added if missing) of `img` set to `value` (0..255),
  // or ramped from `first` at the top row to `last` at the bottom row.
  virtual void fill_channel(Handle img, int channel, double value) = 0;
  virtual void fill_channel_gradient(Handle img, int channel, double first, double last) = 0;
  // Channel `channel` of the float `img` times the one-channel `factor` (read as 0..1 when it is
  // float, as 0..255 for 0..1 when 8-bit; scaled to `img`'s size), into `dst`.
  virtual void multiply_channel_float(Handle img, int channel, Handle factor, Handle dst) = 0;
  // A filled, anti-aliased triangle with corners `a`, `b`, `c` (pixels, fractional) in `colour`.
  virtual void draw_triangle(Handle img, Point a, Point b, Point c, Colour colour) = 0;
};

}  // namespace efx
