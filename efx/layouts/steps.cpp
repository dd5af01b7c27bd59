#include "efx/layouts/steps.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "efx/frame/asset.hpp"

namespace efx {

double square_crop(Run& run, Handle img, double offset) {
  const Size size = run.size_of(img);
  const double side = std::min(size.w, size.h);
  if (size.w > size.h) {
    const double spare = (size.w - size.h) / 2;
    run.layer.trim(img, img, {spare + spare * offset, 0, side, side});
  } else if (size.h > size.w) {
    const double spare = (size.h - size.w) / 2;
    run.layer.trim(img, img, {0, spare + spare * offset, side, side});
  }
  return side;
}

Quad quad_with_area(const Quad& quad, std::string_view what) {
  // Shoelace over the corners in outline order: top-left, top-right, bottom-right, bottom-left.
  const Point outline[4] = {quad.tl, quad.tr, quad.br, quad.bl};
  double twice_area = 0;
  for (int i = 0; i < 4; ++i) {
    const Point& a = outline[i];
    const Point& b = outline[(i + 1) % 4];
    twice_area += a.x * b.y - b.x * a.y;
  }
  if (!(std::abs(twice_area) > 1e-9)) {
    throw Error(std::string(what) + ": the quad's corners enclose no area");
  }
  return quad;
}

void store_layout(Run& run, Handle picture, Size frame) {
  if (run.number("frames") > 1) {
    resize_and_crop(run, picture, frame, 1);
  }
  run.layer.save_image(picture, "result");
}

TiledRotation::TiledRotation(Run& run, Size picture, double cell_scale, double canvas_scale)
    : run_(run),
      cell_size_{picture.w * cell_scale, picture.h * cell_scale},
      canvas_size_{picture.w * canvas_scale, picture.h * canvas_scale},
      canvas_(run.create(canvas_size_)),
      cell_(run.create(cell_size_)) {}

Image TiledRotation::lay_and_turn(Handle picture, TurnFilter filter, Rect window) {
  ImageLayer& layer = run_.layer;
  layer.resize(picture, cell_, cell_size_);
  layer.tile(cell_, canvas_, canvas_size_, static_cast<int>(run_.number("mirror")), 0);
  const double angle = run_.number("angle");
  if (angle > 0 && angle < 360) {
    layer.rotate_in_place(canvas_, canvas_, -angle, filter, TurnOutput::kept, kBlack);
  }
  layer.trim(canvas_, canvas_, window);
  cell_.reset();
  return std::move(canvas_);
}

}  // namespace efx
