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
      cell_(run.create(cell_size_)) {}

namespace {

// A length in whole pixels, as the layer rounds sizes.
double whole_pixels(double length) {
  return std::max(1.0, std::round(length));
}

}  // namespace

Image TiledRotation::lay_and_turn(Handle picture, TurnFilter filter, Rect window) {
  ImageLayer& layer = run_.layer;
  layer.resize(picture, cell_, cell_size_);
  const Size cell = cell_.size();
  const Size canvas{whole_pixels(canvas_size_.w), whole_pixels(canvas_size_.h)};
  // Only the part of the canvas that the window can see is laid: a box centred on the canvas,
  // so that turning it about its centre turns it about the canvas centre, that holds the
  // window's corners at any angle. A large canvas is thus never held whole.
  const Point centre{canvas.w / 2, canvas.h / 2};
  double reach = 0;
  for (const Point corner :
       {Point{window.x, window.y}, Point{window.x + window.w, window.y},
        Point{window.x, window.y + window.h}, Point{window.x + window.w, window.y + window.h}}) {
    reach = std::max(reach, std::hypot(corner.x - centre.x, corner.y - centre.y));
  }
  reach += 2;
  const Point inset{std::max(0.0, std::floor(centre.x - reach)),
                    std::max(0.0, std::floor(centre.y - reach))};
  const Rect part{inset.x, inset.y, canvas.w - 2 * inset.x, canvas.h - 2 * inset.y};
  // The tiling repeats every two cells (mirrored copies alternate), so laying it from a corner
  // a whole number of such periods before the part gives the part's own pixels.
  const Point from{std::floor(part.x / (2 * cell.w)) * 2 * cell.w,
                   std::floor(part.y / (2 * cell.h)) * 2 * cell.h};
  const Size laid_size{part.x + part.w - from.x, part.y + part.h - from.y};
  Image laid = run_.create(laid_size);
  layer.tile(cell_, laid, laid_size, static_cast<int>(run_.number("mirror")), 0);
  layer.trim(laid, laid, {part.x - from.x, part.y - from.y, part.w, part.h});
  const double angle = run_.number("angle");
  if (angle > 0 && angle < 360) {
    layer.rotate_in_place(laid, laid, -angle, filter, TurnOutput::kept, kBlack);
  }
  layer.trim(laid, laid, {window.x - part.x, window.y - part.y, window.w, window.h});
  cell_.reset();
  return laid;
}

}  // namespace efx
