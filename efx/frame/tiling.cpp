#include "efx/frame/tiling.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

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

// The scratch images of one call: made once for each size a tile takes (the whole tile, and the
// tiles clipped at the picture's right and bottom edges, which are handed over at their clipped
// size so that the worker meets the picture's edge where a filter of the whole picture meets it)
// and reused for every tile of that size.
class Scratch {
 public:
  Scratch(Run& run, Handle source, TileOutput output)
      : run_(run), source_(source), output_(output) {}

  struct Images {
    Size size;
    Image tile;
    Image out;  // empty when the worker works in place
    Image mask;
    Handle destination() const { return out.handle().id != 0 ? out.handle() : tile.handle(); }
  };

  // The images for `area` of the source, the tile refreshed from it and the destination tile
  // prepared.
  Images& load(Rect area) {
    ImageLayer& layer = run_.layer;
    Images& images = of_size({area.w, area.h});
    // Cut afresh, not copied into the tile: a worker in place may have left the tile of another
    // kind (grey, float), which a copy would keep, and the next tile would not be the source's.
    layer.trim(source_, images.tile, area);
    switch (output_.start) {
      case TileStart::in_place:
        break;
      case TileStart::copy:
        layer.copyTo(images.tile, images.out, {0, 0, area.w, area.h}, {0, 0});
        break;
      case TileStart::black:
        layer.fill(images.out, kBlack);
        break;
      case TileStart::colour:
        layer.fill(images.out, output_.colour);
        break;
    }
    return images;
  }

 private:
  Images& of_size(Size size) {
    for (Images& images : made_) {
      if (images.size.w == size.w && images.size.h == size.h) {
        return images;
      }
    }
    ImageLayer& layer = run_.layer;
    Images& images = made_.emplace_back();
    images.size = size;
    images.tile = run_.clone(source_);
    layer.trim(images.tile, images.tile, {0, 0, size.w, size.h});
    if (output_.start != TileStart::in_place) {
      images.out = run_.clone(images.tile);
      layer.fill(images.out, kBlack);
    }
    images.mask = run_.create(size);
    layer.convert_rgb_to_bw(images.mask, images.mask);
    return images;
  }

  Run& run_;
  Handle source_;
  TileOutput output_;
  std::deque<Images> made_;  // at most four sizes; a deque keeps references to them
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
  Scratch scratch(run, source, output);
  each_tile(run, layout, size, [&](int i, int j, Rect area) {
    Scope work(layer, 0.9);
    Scratch::Images& images = scratch.load(area);
    {
      const TileOpen open(layer, {source, size, {area.x, area.y}, images.size});
      worker(images.tile, images.destination());
    }
    work.next(0.1);
    feather_mask(layer, images.mask, layout, i, j);
    layer.blendTo(images.destination(), result, images.mask, area);
  });
}

void zendra_split_fun(Run& run, const PairedTileWorker& worker, Handle source, Size size,
                      TileOutput output, Handle result, Grid grid, Handle reference) {
  ImageLayer& layer = run.layer;
  layer.fill(result, kBlack);
  const Layout layout = zendra_layout(size, grid);
  Scratch scratch(run, source, output);
  Scratch references(run, reference, {});
  each_tile(run, layout, size, [&](int i, int j, Rect area) {
    Scratch::Images& images = scratch.load(area);
    const Handle reference_tile = references.load(area).tile;
    {
      Scope work(layer, 1.0);
      const TileOpen open(layer, {source, size, {area.x, area.y}, images.size});
      worker(images.tile, images.destination(), reference_tile);
    }
    feather_mask(layer, images.mask, layout, i, j);
    layer.blendTo(images.destination(), result, images.mask, area);
  });
}

}  // namespace efx
