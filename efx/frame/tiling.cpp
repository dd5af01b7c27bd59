#include "efx/frame/tiling.hpp"

#include <algorithm>
#include <cmath>

namespace efx {

Grid grid_of(const Run& run) {
  Grid grid;
  grid.size = run.number_or("split_grid_size", 0);
  if (run.is_set("split_overlap")) {
    grid.overlap = run.number("split_overlap");
  }
  return grid;
}

bool is_tiled(const Run& run) {
  return run.number_or("split_grid_size", 0) > 1;
}

namespace {

constexpr int kLastIndex = 10;  // at most 11 x 11 tiles

struct Layout {
  int n = 0;     // last row and column index
  double o = 0;  // overlap
  Size tile;     // scratch tile size
  Size stride;
};

int last_index(Grid grid) {
  return grid.size > 0 ? std::min(whole_count(grid.size) - 1, kLastIndex) : 0;
}

double overlap_of(Grid grid) {
  return grid.size > 0 ? std::max(0.0, std::floor(grid.overlap.value_or(10))) : 0;
}

// The largest overlap up to `o` with which n + 1 tiles of ceil(extent / n) + o, at a stride of
// ceil(extent / n) - o, still reach the far edge with a stride above 0.
double covering_overlap(double extent, int n, double o) {
  const double c = std::ceil(extent / n);
  o = std::min(o, c - 1);
  if (n > 1) {
    o = std::min(o, std::floor(((n + 1) * c - extent) / (n - 1)));
  }
  return std::max(0.0, o);
}

Layout split_layout(Size size, Grid grid) {
  Layout layout;
  layout.n = std::max(1, last_index(grid));
  const int n = layout.n;
  layout.o = overlap_of(grid);
  layout.o = std::min(covering_overlap(size.w, n, layout.o), covering_overlap(size.h, n, layout.o));
  const double cw = std::ceil(size.w / n);
  const double ch = std::ceil(size.h / n);
  layout.tile = {cw + layout.o, ch + layout.o};
  layout.stride = {cw - layout.o, ch - layout.o};
  return layout;
}

Layout zendra_layout(Size size, Grid grid) {
  Layout layout;
  layout.n = last_index(grid);
  layout.o = overlap_of(grid);
  const double cw = std::ceil(size.w / (layout.n + 1));
  const double ch = std::ceil(size.h / (layout.n + 1));
  layout.tile = {cw + 2 * layout.o, ch + 2 * layout.o};
  layout.stride = {cw, ch};
  return layout;
}

// The clipped rectangle of tile (i, j), empty when it starts at or beyond the edge.
Rect tile_rect(const Layout& layout, Size size, int i, int j) {
  const double x = layout.stride.w * j;
  const double y = layout.stride.h * i;
  const double w = x + layout.tile.w > size.w - 1 ? size.w - x : layout.tile.w;
  const double h = y + layout.tile.h > size.h - 1 ? size.h - y : layout.tile.h;
  return {x, y, w, h};
}

// White, with ramps to black over the 2 o pixels that the tile shares with each neighbour, so
// that neighbouring masks are complementary. Where bands cross they multiply, so the four masks
// of a corner still add up to white and each reaches black only at its own tile's edge.
void feather_mask(ImageLayer& layer, Handle mask, const Layout& layout, int i, int j) {
  const double band = 2 * layout.o;
  const Size t = layout.tile;
  layer.fill(mask, kWhite);
  if (band <= 0) {
    return;
  }
  const bool first_row = i == 0;
  const bool last_row = i == layout.n && !first_row;
  if (!last_row) {
    layer.fill_gradient_rect(mask, kWhite, kBlack, 0, {0, t.h - band, t.w, band});
  }
  if (!first_row) {
    layer.fill_gradient_rect(mask, kBlack, kWhite, 0, {0, 0, t.w, band});
  }
  const bool first_column = j == 0;
  const bool last_column = j == layout.n && !first_column;
  if (!last_column) {
    layer.fill_gradient_rect(mask, kWhite, kBlack, 90, {t.w - band, 0, band, t.h});
  }
  if (!first_column) {
    layer.fill_gradient_rect(mask, kBlack, kWhite, 90, {0, 0, band, t.h});
  }
}

// The `area` of `source` (of `size`) into the corner of `tile` (of `tile_size`). Where the tile
// reaches past the picture's edge it holds the picture mirrored there, as a filter of the whole
// picture sees it, rather than what the tile before it left.
void cut_tile(ImageLayer& layer, Handle source, Size size, Size tile_size, Rect area, Handle tile) {
  const double right = std::max(0.0, tile_size.w - area.w);
  const double bottom = std::max(0.0, tile_size.h - area.h);
  if (right == 0 && bottom == 0) {
    layer.copyTo(source, tile, area, {0, 0});
    return;
  }
  // The piece reaches back far enough for its mirror image to be the picture's.
  const double x = std::max(0.0, std::min(area.x, size.w - right));
  const double y = std::max(0.0, std::min(area.y, size.h - bottom));
  const Rect piece{x, y, size.w - x, size.h - y};
  layer.copyMakeBorder(
      source, tile, piece, {x - area.x, y - area.y, piece.w + right, piece.h + bottom},
      {.top = 0, .bottom = bottom, .left = 0, .right = right}, BorderRule::reflect);
}

// The scratch images of one call, made once and reused for every tile.
struct Scratch {
  Image tile;
  Image out;  // empty when the worker works in place
  Image mask;

  Scratch(Run& run, Handle source, Size tile_size, TileOutput output) {
    ImageLayer& layer = run.layer;
    tile = run.clone(source);
    layer.trim(tile, tile, {0, 0, tile_size.w, tile_size.h});
    if (output.start != TileStart::in_place) {
      out = run.clone(tile);
      layer.fill(out, kBlack);
    }
    mask = run.create(tile_size);
    layer.convert_rgb_to_bw(mask, mask);
  }

  Handle destination() const { return out.handle().id != 0 ? out.handle() : tile.handle(); }

  // Refreshes the tile from the source and prepares the destination tile.
  void load(ImageLayer& layer, Handle source, Size size, Size tile_size, Rect area,
            TileOutput output) {
    cut_tile(layer, source, size, tile_size, area, tile);
    switch (output.start) {
      case TileStart::in_place:
        break;
      case TileStart::copy:
        layer.copyTo(tile, out, {0, 0, layer.get_w(tile), layer.get_h(tile)}, {0, 0});
        break;
      case TileStart::black:
        layer.fill(out, kBlack);
        break;
      case TileStart::colour:
        layer.fill(out, output.colour);
        break;
    }
  }
};

// Tells the layer where the tile lies while the worker runs on it, also when the worker throws.
class TileOpen {
 public:
  TileOpen(ImageLayer& layer, const TilePlace& place) : layer_(layer) { layer_.begin_tile(place); }
  ~TileOpen() { layer_.end_tile(); }
  TileOpen(const TileOpen&) = delete;
  TileOpen& operator=(const TileOpen&) = delete;

 private:
  ImageLayer& layer_;
};

template <class Body>
void each_tile(Run& run, const Layout& layout, Size size, const Body& body) {
  Scope all(run.layer, 1.0);
  const double weight = 1.0 / ((layout.n + 1.0) * (layout.n + 1.0));
  for (int i = 0; i <= layout.n; ++i) {
    for (int j = 0; j <= layout.n; ++j) {
      Scope tile_scope(run.layer, weight);
      Scope step(run.layer, 0.1);
      const Rect area = tile_rect(layout, size, i, j);
      step.next(0.9);
      if (area.w > 0 && area.h > 0) {
        body(i, j, area);
      }
    }
  }
}

}  // namespace

void split_fun(Run& run, const TileWorker& worker, Handle source, Size size, TileOutput output,
               Handle result, Grid grid) {
  ImageLayer& layer = run.layer;
  layer.fill(result, kBlack);
  const Layout layout = split_layout(size, grid);
  Scratch scratch(run, source, layout.tile, output);
  each_tile(run, layout, size, [&](int i, int j, Rect area) {
    Scope work(layer, 0.9);
    scratch.load(layer, source, size, layout.tile, area, output);
    {
      const TileOpen open(layer, {source, size, {area.x, area.y}, layout.tile});
      worker(scratch.tile, scratch.destination());
    }
    work.next(0.1);
    feather_mask(layer, scratch.mask, layout, i, j);
    layer.blendTo(scratch.destination(), result, scratch.mask, area);
  });
}

void zendra_split_fun(Run& run, const PairedTileWorker& worker, Handle source, Size size,
                      TileOutput output, Handle result, Grid grid, Handle reference) {
  ImageLayer& layer = run.layer;
  layer.fill(result, kBlack);
  const Layout layout = zendra_layout(size, grid);
  Scratch scratch(run, source, layout.tile, output);
  Image reference_tile = run.clone(reference);
  layer.trim(reference_tile, reference_tile, {0, 0, layout.tile.w, layout.tile.h});
  each_tile(run, layout, size, [&](int i, int j, Rect area) {
    scratch.load(layer, source, size, layout.tile, area, output);
    cut_tile(layer, reference, size, layout.tile, area, reference_tile);
    {
      Scope work(layer, 1.0);
      const TileOpen open(layer, {source, size, {area.x, area.y}, layout.tile});
      worker(scratch.tile, scratch.destination(), reference_tile);
    }
    feather_mask(layer, scratch.mask, layout, i, j);
    layer.blendTo(scratch.destination(), result, scratch.mask, area);
  });
}

}  // namespace efx
