// Steps that the layouts share: the square crop, the store of a layout picture, and the
// tiled-rotation recipe.
#pragma once

#include <string_view>

#include "efx/frame/run.hpp"

namespace efx {

// Cuts `img` in place to the square of side min(w, h), placed along the long side by `offset`:
// -1 the left or top end, 0 the middle, 1 the right or bottom end. Returns the side.
double square_crop(Run& run, Handle img, double offset);

// The quad, or an `efx::Error` when its corners enclose no area.
Quad quad_with_area(const Quad& quad, std::string_view what);

// The quad of a whole picture of `size`.
constexpr Quad whole(Size size) {
  return {{0, 0}, {size.w, 0}, {0, size.h}, {size.w, size.h}};
}

// Brings a video frame's picture back to the input frame's size (a centred cover-resize and crop)
// when `frames` is above 1, then stores it in "result".
void store_layout(Run& run, Handle picture, Size frame);

// The tiled-rotation recipe: a canvas of `canvas_scale` times the picture filled with cells of
// `cell_scale` times it (mirrored by `mirror`), turned by -`angle` about its centre when
// 0 < `angle` < 360, and cut to a window.
class TiledRotation {
 public:
  // Creates the cell for a picture of `picture`.
  TiledRotation(Run& run, Size picture, double cell_scale, double canvas_scale);
  // Lays the cells of `picture`, turns the canvas (resampled by `filter`) and returns the
  // `window` of it.
  Image lay_and_turn(Handle picture, TurnFilter filter, Rect window);

 private:
  Run& run_;
  Size cell_size_, canvas_size_;
  Image cell_;
};

}  // namespace efx
