// Mirrors and perspective layouts: the photo beside its mirror image, the square crop on one
// quad, in a tunnel of nested walls and on a cube, and the photo turned like a panel over its
// reflection on the floor.
#include <algorithm>
#include <cmath>

#include "efx/frame/asset.hpp"
#include "efx/frame/picture_frame.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// One side of the mirror: a strip half the picture wide (or high), placed by `center` (-1..1),
// beside its own mirror image, the two meeting at the middle. `flipped` is the picture mirrored
// across the same axis. The halves are whole pixels, so that no line is left between them.
void mirror_half(Run& run, Handle picture, Handle flipped, Handle out, double center, bool across) {
  const Size size = run.size_of(picture);
  const double n = across ? size.w : size.h;
  const double p = center > 0 ? center : 1 + center;
  const double first = std::floor(n / 2), second = n - first;
  // The strip's first column (or row), kept so that strip and mirror lie within the picture.
  const double start = center > 0 ? std::clamp(std::round(n / 2 * p), second - first, n - first)
                                  : std::clamp(std::round(n / 2 * p), 0.0, n - second);
  auto part = [&](Handle from, double at, double length, double to) {
    run.layer.copyTo(from, out, across ? Rect{at, 0, length, size.h} : Rect{0, at, size.w, length},
                     across ? Point{to, 0} : Point{0, to});
  };
  if (center > 0) {
    // The strip, then the mirror image of what lies beyond its far edge.
    part(picture, start, first, 0);
    part(flipped, n - start - first, second, first);
  } else {
    part(flipped, n - start - first, first, 0);
    part(picture, start, second, first);
  }
}

void mirror(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image flipped = run.create(frame);
    Image out = run.create(frame);
    phase.next(0.80);
    const bool across = run.is_one("mirrorh");
    if (across) {
      layer.flip(photo, flipped, 1);
      mirror_half(run, photo, flipped, out, run.number("centerh"), true);
    }
    if (run.is_one("mirrorv")) {
      // Both: the horizontally mirrored picture is mirrored again, four ways symmetric.
      Image source = across ? run.clone(out) : run.clone(photo);
      layer.flip(source, flipped, 0);
      mirror_half(run, source, flipped, out, run.number("centerv"), false);
    }
    keep_person(run, photo, out);
    phase.next(0.10);
    layer.save_image(out, "result");
  });
}

// The photo stood up like a panel turned away, over its reflection on a floor of one colour.
struct PanelLook {
  bool dither = true;  // dither the photo first when `thresh` is set
  double gap = 10;     // rows of floor between the photo and its reflection
  bool fade = true;    // the reflection fades out, else it has the opacity `alpha`
  bool shadow = true;  // a soft grey wedge in front of the near edge
  double taper = 35;   // the far edge is this much shorter at the top and at the bottom
};

void turned_panel(Run& run, const PanelLook& look) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    const double w = frame.w, h = frame.h;
    const double share = run.number("shadow_height");
    const double left = run.number("left");
    const Colour floor = run.colour("b0", "g0", "r0");
    Image dithered;
    Handle panel = photo;
    if (look.dither && run.is_set("thresh")) {
      dithered = run.clone(photo);
      layer.dither(photo, dithered, run.number("thresh"));
      panel = dithered;
    }
    const double reflection_h = h * share;
    const Size flat_size{w, h * (1 + share) + look.gap};
    Image flat = run.create(flat_size);
    layer.fill(flat, floor);
    phase.next(0.80);
    // The photo's bottom rows upside down, fading or at one opacity, on the floor colour.
    Image reflection = run.create({w, reflection_h});
    layer.copyTo(panel, reflection, {0, h * (1 - share), w, reflection_h}, {0, 0});
    layer.flip(reflection, reflection, 0);
    layer.convert_rgb_to_rgba(reflection, reflection);
    layer.convert_to_float(reflection, reflection, 1);
    if (look.fade) {
      layer.fill_channel_gradient(reflection, 3, 255, 0);
    } else {
      layer.fill_channel(reflection, 3, run.number("alpha"));
    }
    Image floor_strip = run.create({w, reflection_h});
    layer.fill(floor_strip, floor);
    layer.alpha_blend(reflection, floor_strip, floor_strip);
    layer.copyTo(panel, flat, {0, 0, w, h}, {0, 0});
    layer.copyTo(floor_strip, flat, {0, 0, w, reflection_h}, {0, h + look.gap});
    Image out = run.create(flat_size);
    layer.fill(out, floor);
    if (look.shadow) {
      layer.draw_triangle(out, {0, h - 35}, {w * left, h - 35}, {w * left, h}, Colour::grey(188));
      layer.blur(out, out, 3);
    }
    // The photo's band goes to a quad whose far edge is shorter; the gap and the reflection
    // below follow the same plane. Vertical lines stay vertical, so along each the map is
    // affine, and the flat canvas's bottom corners land at these heights.
    const double t = look.taper;
    const double below = flat_size.h;
    const Quad turned{{w * left, 0}, {w, t}, {w * left, below}, {w, t + below * (h - 2 * t) / h}};
    // The outside colour goes red first here; with keep 1 it is never drawn.
    layer.perspective(flat, out, 1, run.colour("r0", "g0", "b0"), whole(flat_size), turned);
    phase.next(0.10);
    store_layout(run, out, frame);
  });
}

void reflect3d(Run& run) {
  turned_panel(run, {});
}

void persp408(Run& run) {
  turned_panel(run, {.dither = false, .gap = 2, .fade = false, .shadow = false, .taper = 10});
}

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
      throw Error("parameter 'stretch' must be above 1, each level is 1/stretch of the last");
    }
    const int steps = whole_count(run.number("steps"));
    if (steps < 1) {
      throw Error("parameter 'steps' must be at least 1");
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
  table.add("mirror", mirror);
  table.add("reflect3d", reflect3d);
  table.add("persp408", persp408);
  table.add("persp", persp);
  table.add("persp1454", persp1454);
  table.add("cube", cube);
}

}  // namespace efx
