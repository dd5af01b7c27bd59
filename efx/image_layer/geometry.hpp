// Geometry: interpolated resizes, projective maps and crops.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// Interpolation codes of `resize_interp`.
enum class Interpolation { nearest = 0, linear = 1, cubic = 2, area = 3, lanczos = 4 };

class GeometryOps {
 public:
  virtual ~GeometryOps() = default;

  // `src` scaled to `size` with the given interpolation; nearest gives hard pixel blocks.
  virtual void resize_interp(Handle src, Handle dst, Size size, Interpolation interpolation) = 0;
  // Maps the quadrilateral `from` of `src` onto `to` (corners as pixel edges, so the identity
  // quad is exact). `keep` 1 draws over `dst`, which keeps its size and the pixels outside `to`,
  // with a smooth outline; `keep` 0 replaces `dst` by a picture of its size with `outside` around
  // the quad. It filters where it shrinks, draws nothing from behind the horizon, and costs only
  // the area it draws. Corners may lie anywhere.
  virtual void perspective(Handle src, Handle dst, int keep, Colour outside, Quad from,
                           Quad to) = 0;
  // Crops a 4-channel image in place to the box of its non-transparent pixels, widened by
  // `margin` pixels as far as the picture goes. A wholly transparent picture stays as it is.
  virtual void autocrop(Handle src, Handle dst, double margin) = 0;
};

}  // namespace efx
