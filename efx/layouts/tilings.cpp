// Tilings of the photo: grids of small copies, mirrored and warped tilings, a turned tiling and
// cells turned one by one.
#include <algorithm>
#include <cmath>
#include <string>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// An n x n grid of whole cells within the photo.
struct CellGrid {
  double n;
  Size cell;
  Size grid;
};

CellGrid cell_grid(std::string_view effect, double n, Size photo) {
  if (!(n >= 1)) {
    throw Error(std::string(effect) + ": the grid has fewer than one cell per side; keep 'size' " +
                "lower");
  }
  const Size cell{std::max(1.0, std::floor(photo.w / n)), std::max(1.0, std::floor(photo.h / n))};
  return {n, cell, {cell.w * n, cell.h * n}};
}

void tiled_border(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size frame = run.size_of(photo.loaded);
    Image cell = run.clone(photo.loaded);
    phase.next(0.80);
    const CellGrid g = cell_grid("tiled_border", 12 - run.number("size"), frame);
    layer.resize(photo.loaded, cell, g.cell);
    layer.trim(photo.copy, photo.copy, {0, 0, g.grid.w, g.grid.h});
    // Only the outer ring of cells: the photo shows in the middle.
    layer.tile(cell, photo.copy, g.grid, 0, 1);
    phase.next(0.10);
    store_layout(run, photo.copy, frame);
  });
}

void array(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size frame = run.size_of(photo.loaded);
    phase.next(0.80);
    const CellGrid g = cell_grid("array", 11 - run.number("size"), frame);
    const Size half{g.cell.w / 2, g.cell.h / 2};
    // A plain cell and one whose square edges fade out.
    Image faded = run.create(g.cell);
    layer.resize(photo.loaded, faded, g.cell);
    Image plain = run.clone(faded);
    layer.convert_rgb_to_rgba(faded, faded);
    layer.convert_to_float(faded, faded, 1);
    layer.mask_square(faded, faded, run.number("fade"));
    // The faded grid, half a cell larger each way; cut from it, moved left by half a cell.
    const Size larger{g.grid.w + half.w, g.grid.h + half.h};
    Image grid = run.create(larger);
    layer.tile(faded, grid, larger, 0, 0);
    Image faded_layer = run.create(g.grid);
    layer.trim(grid, faded_layer, {half.w, 0, g.grid.w, g.grid.h});
    // The plain grid, moved up by half a cell, under it.
    layer.tile(plain, grid, {g.grid.w, g.grid.h + half.h}, 0, 0);
    layer.trim(grid, photo.copy, {0, half.h, g.grid.w, g.grid.h});
    layer.alpha_blend(faded_layer, photo.copy, photo.copy);
    phase.next(0.10);
    store_layout(run, photo.copy, frame);
  });
}

void tile228(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    const double zoom = run.number("zoom");
    // Only as much of the tiling as the window cut from it: the cells lie from the top-left
    // corner whatever the canvas's size.
    const Size canvas_size{frame.w, frame.h / 3 + frame.h};
    Image canvas = run.create(canvas_size);
    const Size cell_size{frame.w * zoom, frame.h * zoom};
    Image cell = run.create(cell_size);
    phase.next(0.80);
    layer.resize(photo, cell, cell_size);
    layer.tile(cell, canvas, canvas_size, 1, 0);
    layer.trim(canvas, canvas, {0, frame.h / 3, frame.w, frame.h});
    keep_person(run, photo, canvas);
    phase.next(0.10);
    store_layout(run, canvas, frame);
  });
}

// The part of a `canvas` (its size) that a projective map of the canvas onto `to` draws into
// `window`: the box of the window's corners mapped back, widened by `margin` pixels and kept
// within the canvas. Where the horizon crosses the window the whole canvas is needed.
Rect canvas_behind(Quad to, Size canvas, Rect window, double margin) {
  // The map of the unit square onto `to` (Heckbert's closed form), then its inverse.
  const double sx = to.tl.x - to.tr.x + to.br.x - to.bl.x;
  const double sy = to.tl.y - to.tr.y + to.br.y - to.bl.y;
  const double dx1 = to.tr.x - to.br.x, dx2 = to.bl.x - to.br.x;
  const double dy1 = to.tr.y - to.br.y, dy2 = to.bl.y - to.br.y;
  const double det = dx1 * dy2 - dx2 * dy1;
  const Rect all{0, 0, canvas.w, canvas.h};
  if (det == 0) {
    return all;
  }
  const double g = (sx * dy2 - dx2 * sy) / det;
  const double h = (dx1 * sy - sx * dy1) / det;
  const double m[3][3] = {
      {to.tr.x - to.tl.x + g * to.tr.x, to.bl.x - to.tl.x + h * to.bl.x, to.tl.x},
      {to.tr.y - to.tl.y + g * to.tr.y, to.bl.y - to.tl.y + h * to.bl.y, to.tl.y},
      {g, h, 1}};
  // The adjugate is the inverse up to a factor, which the division by w takes out; its sign
  // is kept so that w > 0 stays in front of the horizon.
  const double inv[3][3] = {
      {m[1][1] * m[2][2] - m[1][2] * m[2][1], m[0][2] * m[2][1] - m[0][1] * m[2][2],
       m[0][1] * m[1][2] - m[0][2] * m[1][1]},
      {m[1][2] * m[2][0] - m[1][0] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
       m[0][2] * m[1][0] - m[0][0] * m[1][2]},
      {m[1][0] * m[2][1] - m[1][1] * m[2][0], m[0][1] * m[2][0] - m[0][0] * m[2][1],
       m[0][0] * m[1][1] - m[0][1] * m[1][0]}};
  const double sign = m[0][0] * inv[0][0] + m[0][1] * inv[1][0] + m[0][2] * inv[2][0] > 0 ? 1 : -1;
  double x0 = canvas.w, y0 = canvas.h, x1 = 0, y1 = 0;
  for (const Point p :
       {Point{window.x, window.y}, Point{window.x + window.w, window.y},
        Point{window.x, window.y + window.h}, Point{window.x + window.w, window.y + window.h}}) {
    const double w = sign * (inv[2][0] * p.x + inv[2][1] * p.y + inv[2][2]);
    if (!(w > 1e-12)) {
      return all;
    }
    const double u = sign * (inv[0][0] * p.x + inv[0][1] * p.y + inv[0][2]) / w;
    const double v = sign * (inv[1][0] * p.x + inv[1][1] * p.y + inv[1][2]) / w;
    x0 = std::min(x0, u * canvas.w);
    x1 = std::max(x1, u * canvas.w);
    y0 = std::min(y0, v * canvas.h);
    y1 = std::max(y1, v * canvas.h);
  }
  x0 = std::max(0.0, std::floor(x0 - margin));
  y0 = std::max(0.0, std::floor(y0 - margin));
  x1 = std::min(canvas.w, std::ceil(x1 + margin));
  y1 = std::min(canvas.h, std::ceil(y1 + margin));
  if (x1 <= x0 || y1 <= y0) {
    return {0, 0, 0, 0};
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void warp(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    const double total = run.number("totalsize");
    const double zoom = run.number("zoom");
    const Size canvas_size{frame.w * total, frame.h * total};
    const Size cell_size{frame.w * zoom, frame.h * zoom};
    Image cell = run.create(cell_size);
    phase.next(0.80);
    layer.resize(photo, cell, cell_size);
    const int mirror = static_cast<int>(run.number("mirror"));
    auto corner = [&](std::string_view x, std::string_view y) {
      return Point{frame.w * run.number(x), frame.h * run.number(y)};
    };
    const Quad to = quad_with_area(
        {corner("dx0", "dy0"), corner("dx1", "dy1"), corner("dx2", "dy2"), corner("dx3", "dy3")},
        "warp");
    // The warped canvas is drawn straight into the photo-sized window cut from it, black
    // outside the quad: the same pixels, at the cost of the window alone.
    const Point window{frame.w * run.number("trx0"), frame.h * run.number("try0")};
    auto moved = [&](Point p) { return Point{p.x - window.x, p.y - window.y}; };
    const Quad onto{moved(to.tl), moved(to.tr), moved(to.bl), moved(to.br)};
    // Of the canvas only the part behind the window is laid, from a corner where the pattern
    // starts again (every other cell when mirrored), so that it holds the canvas's own pixels.
    // The margin keeps the part's edges, which the warp smooths, outside the window.
    const Size whole_size{std::round(canvas_size.w), std::round(canvas_size.h)};
    // Only a part is laid, but the canvas must still be one a layer could hold.
    if (whole_size.w * whole_size.h > 268435456.0) {  // 2^28 pixels
      throw Error("warp: a canvas of " + std::to_string(static_cast<long long>(whole_size.w)) +
                  " x " + std::to_string(static_cast<long long>(whole_size.h)) +
                  " pixels is beyond 2^28 pixels");
    }
    const Rect behind = canvas_behind(onto, whole_size, {0, 0, frame.w, frame.h}, 4);
    const Size cell_px = run.size_of(cell);
    const double period_x = (mirror == 1 ? 2 : 1) * cell_px.w;
    const double period_y = (mirror == 1 ? 2 : 1) * cell_px.h;
    const Point start{std::floor(behind.x / period_x) * period_x,
                      std::floor(behind.y / period_y) * period_y};
    const Size part_size{std::max(1.0, behind.x + behind.w - start.x),
                         std::max(1.0, behind.y + behind.h - start.y)};
    Image part = run.create(part_size);
    layer.tile(cell, part, part_size, mirror, 0);
    Image out = run.create(frame);
    const Quad canvas_on_part{{-start.x, -start.y},
                              {canvas_size.w - start.x, -start.y},
                              {-start.x, canvas_size.h - start.y},
                              {canvas_size.w - start.x, canvas_size.h - start.y}};
    layer.perspective(part, out, 0, kBlack, canvas_on_part, onto);
    keep_person(run, photo, out);
    phase.next(0.10);
    store_layout(run, out, frame);
  });
}

void tiledrotation(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    TiledRotation recipe(run, frame, run.number("zoom"), 2 * run.number("totalsize"));
    phase.next(0.80);
    Image window = recipe.lay_and_turn(photo, TurnFilter::linear,
                                       {2 * frame.w, 2 * frame.h, frame.w, frame.h});
    keep_person(run, photo, window);
    phase.next(0.10);
    store_layout(run, window, frame);
  });
}

void rotated_tiles(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image turned = run.create(frame);
    phase.next(0.80);
    const double n = std::floor(run.number("size"));
    if (!(n >= 1)) {
      throw Error("rotated_tiles: 'size' must be at least 1 cell per side");
    }
    const double angle = run.number("angle");
    const Colour ground = run.colour("b0", "g0", "r0");
    const Size cell_size{frame.w / n, frame.h / n};
    Image cell = run.create(cell_size);
    // The grid is made once the first turn gives the pitch, large enough for every cell.
    Image grid;
    Size pitch;
    for (double i = 0; i < n; ++i) {
      for (double j = 0; j < n; ++j) {
        layer.copyTo(photo, cell, {j * cell_size.w, i * cell_size.h, cell_size.w, cell_size.h},
                     {0, 0});
        layer.rotate_in_place(cell, turned, angle, TurnFilter::linear, TurnOutput::bounding_box,
                              ground);
        if (grid.handle() == Handle{}) {
          pitch = run.size_of(turned);
          grid = run.create({pitch.w * n, pitch.h * n});
        }
        layer.copyTo(turned, grid, {0, 0, pitch.w, pitch.h}, {j * pitch.w, i * pitch.h});
      }
    }
    // Only a grid of the photo's size lines up with the person mask.
    if (run.size_of(grid).w == frame.w && run.size_of(grid).h == frame.h) {
      keep_person(run, photo, grid);
    }
    phase.next(0.10);
    store_layout(run, grid, frame);
  });
}

}  // namespace

void add_tiling_effects(EffectTable& table) {
  table.add("tiled_border", tiled_border);
  table.add("array", array);
  table.add("tile228", tile228);
  table.add("warp", warp);
  table.add("tiledrotation", tiledrotation);
  table.add("rotated_tiles", rotated_tiles);
}

}  // namespace efx
