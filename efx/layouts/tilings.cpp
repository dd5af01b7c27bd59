// Tilings of the photo: grids of small copies, mirrored and warped tilings, a turned tiling and
// cells turned one by one.
#include <cmath>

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

CellGrid cell_grid(double n, Size photo) {
  if (!(n >= 1)) {
    throw Error("the grid has fewer than one cell per side; keep parameter 'size' lower");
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
    const CellGrid g = cell_grid(12 - run.number("size"), frame);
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
    const CellGrid g = cell_grid(11 - run.number("size"), frame);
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

void warp(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    const double total = run.number("totalsize");
    const double zoom = run.number("zoom");
    const Size canvas_size{frame.w * total, frame.h * total};
    Image canvas = run.create(canvas_size);
    const Size cell_size{frame.w * zoom, frame.h * zoom};
    Image cell = run.create(cell_size);
    phase.next(0.80);
    layer.resize(photo, cell, cell_size);
    layer.tile(cell, canvas, canvas_size, static_cast<int>(run.number("mirror")), 0);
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
    Image out = run.create(frame);
    layer.perspective(canvas, out, 0, kBlack, whole(canvas_size),
                      {moved(to.tl), moved(to.tr), moved(to.bl), moved(to.br)});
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
      throw Error("parameter 'size' must be at least 1 cell per side");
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
