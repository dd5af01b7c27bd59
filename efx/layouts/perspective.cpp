// Perspective layouts of the square crop: one quad on a coloured ground, a tunnel of nested
// walls, and the three visible faces of a cube.
#include "efx/frame/picture_frame.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// The photo of this frame, a clone of it cut to the square by `offset`, and its side.
struct SquareCut {
  Handle photo;
  Size frame;
  Image square;
  double side;
};

SquareCut cut_square(Run& run, Handle picture) {
  SquareCut cut{picture, run.size_of(picture), run.clone(picture), 0};
  cut.side = square_crop(run, cut.square, run.number("offset"));
  return cut;
}

// Corners as fractions of `side`.
Quad scaled(const Quad& fractions, double side) {
  auto at = [side](Point p) { return Point{p.x * side, p.y * side}; };
  return {at(fractions.tl), at(fractions.tr), at(fractions.bl), at(fractions.br)};
}

void persp(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    SquareCut cut = cut_square(run, layer.load_image("userPhotoSrc"));
    const Size square{cut.side, cut.side};
    Image out = run.create(square);
    const Quad to = quad_with_area(scaled({{run.number("dx0"), run.number("dy0")},
                                           {run.number("dx1"), run.number("dy1")},
                                           {run.number("dx2"), run.number("dy2")},
                                           {run.number("dx3"), run.number("dy3")}},
                                          cut.side),
                                   "persp");
    phase.next(0.80);
    layer.perspective(cut.square, out, 0, run.colour("b0", "g0", "r0"), whole(square), to);
    phase.next(0.10);
    store_layout(run, out, cut.frame);
  });
}

// The opening of a tunnel level of side `opening` within the square of `side`, moved by
// `offsetx` and `offsety` (-1..1) of the free room on each side.
Rect tunnel_opening(double side, double opening, Point offset) {
  const double free = (side - opening) / 2;
  return {free + free * offset.x, free + free * offset.y, opening, opening};
}

void persp1454(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const double stretch = run.number("stretch");
    if (!(stretch > 1)) {
      throw Error("persp1454: 'stretch' must be above 1, each level is 1/stretch of the last");
    }
    const int steps = whole_count(run.number("steps"));
    if (steps < 1) {
      throw Error("persp1454: 'steps' must be at least 1");
    }
    const Point offset{run.number("offsetx"), run.number("offsety")};
    SquareCut cut = cut_square(run, layer.load_image("userPhotoSrc"));
    const double s = cut.side;
    // The walls are drawn over the square itself, so that the smooth outlines where walls meet,
    // and the edges of each shrunk opening, blend into the picture rather than into black.
    Image walls = run.clone(cut.square);
    phase.next(0.80);
    Rect o = tunnel_opening(s, s / stretch, offset);
    const Quad square = whole({s, s});
    // The bottom and right walls reach 2 pixels into the opening, under the next level's edge.
    const Quad faces[] = {
        {{0, 0}, {o.x, o.y}, {0, s}, {o.x, o.y + o.h}},
        {{0, 0}, {s, 0}, {o.x, o.y}, {o.x + o.w, o.y}},
        {{o.x, o.y + o.h - 2}, {o.x + o.w, o.y + o.h - 2}, {0, s}, {s, s}},
        {{o.x + o.w - 2, o.y}, {s, 0}, {o.x + o.w - 2, o.y + o.h}, {s, s}},
    };
    for (const Quad& face : faces) {
      layer.perspective(cut.square, walls, 1, kBlack, square, face);
    }
    Image tunnel = run.clone(walls);
    // Each level, shrunk from the last, fills the opening of the one before.
    for (int level = 2; level <= steps; ++level) {
      if (o.w > 1 && o.h > 1) {
        layer.resize(walls, walls, {o.w, o.h});
        layer.copyTo(walls, tunnel, {0, 0, o.w, o.h}, {o.x, o.y});
        o = tunnel_opening(s, o.w / stretch, offset);
      }
    }
    if (o.w > 1 && o.h > 1) {
      layer.resize(cut.square, walls, {o.w, o.h});
      layer.copyTo(walls, tunnel, {0, 0, o.w, o.h}, {o.x, o.y});
    }
    phase.next(0.10);
    store_layout(run, tunnel, cut.frame);
  });
}

// The cube's three faces as fractions of the square's side, drawn in this order.
constexpr Quad kCubeFaces[] = {
    {{0.12, 0.41}, {0.39, 0.05}, {0.176, 0.815}, {0.538, 0.461}},
    {{0.536, 0.45}, {0.946, 0.605}, {0.175, 0.815}, {0.588, 0.869}},
    {{0.389, 0.05}, {0.746, 0.25}, {0.536, 0.462}, {0.946, 0.609}},
};

void cube(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image input = run.clone(photo);
    if (run.is_set("frame_first")) {
      const Handle picture_frame = layer.load_image_alpha("res1");
      Image framed = run.create(run.size_of(picture_frame));
      frame_internal(run, input, picture_frame, framed);
      input = std::move(framed);
    }
    const double s = square_crop(run, input, run.number("offset"));
    Image out = run.create({s, s});
    layer.fill(out, run.colour("b0", "g0", "r0"));
    phase.next(0.80);
    for (const Quad& face : kCubeFaces) {
      layer.perspective(input, out, 1, kBlack, whole({s, s}), scaled(face, s));
    }
    phase.next(0.10);
    store_layout(run, out, frame);
  });
}

}  // namespace

void add_perspective_effects(EffectTable& table) {
  table.add("persp", persp);
  table.add("persp1454", persp1454);
  table.add("cube", cube);
}

}  // namespace efx
