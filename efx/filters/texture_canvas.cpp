/*
 * Fits a texture to a picture's size by one trim or by tiling; equal width or height already means
 * tiling.
 */
#include "efx/filters/texture_canvas.hpp"

namespace efx {

Image fit_texture(Run& run, Handle texture, Size size) {
  Image canvas = run.create(size);
  const Size own = run.size_of(texture);
  if (size.w < own.w && size.h < own.h) {
    run.layer.trim(texture, canvas, {0, 0, size.w, size.h});
  } else {
    run.layer.tile(texture, canvas, size, 1, 0);
  }
  return canvas;
}

}  // namespace efx
