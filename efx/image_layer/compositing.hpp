// Compositing: tiles laid into a larger picture, ramps, alpha, repeats and scaling of values.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class CompositingOps {
 public:
  virtual ~CompositingOps() = default;

  // Lays the top-left `area.w` x `area.h` pixels of `src` onto `dst` at (`area.x`, `area.y`),
  // weighted by the same pixels of `mask` (white takes `src`, black keeps `dst`). Tiles laid with
  // complementary ramps join seamlessly: the layer keeps beside `dst` the weight W laid so far
  // (0 after any other write) and mixes a new tile in by m / (W + m). `dst` keeps its size.
  virtual void blendTo(Handle src, Handle dst, Handle mask, Rect area) = 0;
  // Multiplies `area` of `img` by a linear ramp from `first` to `second` (each channel as a
  // fraction of 255): on white it is the ramp itself, and where ramps cross they multiply, so
  // that the feather masks of four tiles meeting at a corner still add up to white. Angle 0
  // runs from the top edge to the bottom edge, 90 from the left edge to the right edge
  // (degrees).
  virtual void fill_gradient_rect(Handle img, Colour first, Colour second, double angle,
                                  Rect area) = 0;
  // `top`, colour with alpha, laid over `bottom` by its alpha, into `dst`.
  virtual void alpha_blend(Handle top, Handle bottom, Handle dst) = 0;
  // Fills `dst` (made `size`) with repeats of `src` from the top-left corner; `mirror` 1 mirrors
  // every other repeat; `ring_only` 1 lays only the outer ring of cells over what `dst` holds.
  // Made the open tile's size, `dst` holds the tile's part of the repeats laid over the picture.
  virtual void tile(Handle src, Handle dst, Size size, int mirror, int ring_only) = 0;
  // Every value of `img` times `factor`, into `dst`.
  virtual void multiply_f(Handle img, double factor, Handle dst) = 0;
  // `a` - `b`, value by value, into `dst`: 8-bit saturates at 0. `b` is taken in `a`'s kind and
  // size; the output has `a`'s.
  virtual void subtract(Handle a, Handle b, Handle dst) = 0;
};

}  // namespace efx
