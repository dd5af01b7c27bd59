// The host-driven tiling for the style network: one tile cut out per call, alternate tiles
// mirrored, and the processed tiles stitched back with cross-faded seams.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "efx/frame/table.hpp"

namespace efx {

namespace {

// A number as the host wrote it: whole numbers without decimals.
std::string shown(double v) {
  return v == std::floor(v) && std::abs(v) < 1e15 ? std::to_string(static_cast<long long>(v))
                                                  : std::to_string(v);
}

// The grid of `split_grid` x `split_grid` tiles laid on a photo, neighbours sharing `overlap`.
struct TileGrid {
  int g = 2;
  double o = 0;
  Size base;  // floor(W / g) x floor(H / g)

  // Tile (i, j): column i, row j. Each reaches `o` into its right and lower neighbours, except
  // in the last column and row.
  Rect tile(int i, int j) const {
    return {base.w * i, base.h * j, base.w + (i < g - 1 ? o : 0), base.h + (j < g - 1 ? o : 0)};
  }
  Size joined() const { return {base.w * g, base.h * g}; }
  // Where tile (i, j) stands when the tiles are listed row by row.
  std::size_t index(int i, int j) const {
    return static_cast<std::size_t>(j) * static_cast<std::size_t>(g) + static_cast<std::size_t>(i);
  }
};

TileGrid grid_for(Run& run, Size photo) {
  const double grid = run.number("split_grid");
  if (grid < 2 || grid > 64) {
    throw Error("'split_grid' is " + shown(grid) + ": a grid has 2 to 64 tiles a side");
  }
  TileGrid tiles;
  tiles.g = whole_count(grid);
  tiles.o = std::floor(run.number("split_overlap"));
  tiles.base = {std::floor(photo.w / tiles.g), std::floor(photo.h / tiles.g)};
  if (tiles.base.w < 1 || tiles.base.h < 1) {
    throw Error("a photo of " + std::to_string(static_cast<int>(photo.w)) + " x " +
                std::to_string(static_cast<int>(photo.h)) + " is too small for a grid of " +
                std::to_string(tiles.g));
  }
  if (tiles.o < 0 || tiles.o > tiles.base.w || tiles.o > tiles.base.h) {
    throw Error("'split_overlap' of " + shown(tiles.o) +
                " pixels must lie between 0 and the tile size");
  }
  return tiles;
}

// Odd columns are mirrored left-right, odd rows upside down; mirroring again undoes it.
void mirror(Run& run, Handle tile, int i, int j) {
  if (i % 2 == 1) {
    run.layer.flip(tile, tile, 1);
  }
  if (j % 2 == 1) {
    run.layer.flip(tile, tile, 0);
  }
}

std::string slot_of(int i, int j) {
  return "userPhotoSrc" + std::to_string(i) + "_" + std::to_string(j);
}

void split(Run& run) {
  const Handle photo = run.layer.load_image("userPhotoSrc");
  const TileGrid tiles = grid_for(run, run.size_of(photo));
  const double i = run.number("i");
  const double j = run.number("j");
  if (i < 0 || j < 0 || i >= tiles.g || j >= tiles.g || i != std::floor(i) || j != std::floor(j)) {
    throw Error("tile (" + shown(i) + ", " + shown(j) + ") is outside the grid of " +
                std::to_string(tiles.g) + " x " + std::to_string(tiles.g));
  }
  const Rect area = tiles.tile(static_cast<int>(i), static_cast<int>(j));
  Image tile = run.create({area.w, area.h});
  run.layer.copyTo(photo, tile, area, {0, 0});
  mirror(run, tile, static_cast<int>(i), static_cast<int>(j));
  run.layer.save_image(tile, "result");
}

// The seam mask of tile (i, j) at `size`: white, with ramps over the `o` pixels it shares with
// each neighbour, rows first (top before bottom, left before right); where they cross in the
// corners the ramps multiply.
void seam_mask(Run& run, Handle mask, Size size, const TileGrid& tiles, int i, int j) {
  ImageLayer& layer = run.layer;
  const double o = tiles.o;
  layer.fill(mask, kWhite);
  if (tiles.g < 2 || o <= 0) {
    return;
  }
  if (j > 0) {
    layer.fill_gradient_rect(mask, kBlack, kWhite, 0, {0, 0, size.w, o});
  }
  if (j < tiles.g - 1) {
    layer.fill_gradient_rect(mask, kWhite, kBlack, 0, {0, size.h - o, size.w, o});
  }
  if (i > 0) {
    layer.fill_gradient_rect(mask, kBlack, kWhite, 90, {0, 0, o, size.h});
  }
  if (i < tiles.g - 1) {
    layer.fill_gradient_rect(mask, kWhite, kBlack, 90, {size.w - o, 0, o, size.h});
  }
}

// Lays processed tiles, row by row, into one picture. `tile_of(i, j)` gives the tile, mirrored
// as it was cut, which this may change.
template <class TileOf>
Image stitched(Run& run, const TileGrid& tiles, const TileOf& tile_of) {
  ImageLayer& layer = run.layer;
  Image canvas = run.create(tiles.joined());
  for (int j = 0; j < tiles.g; ++j) {
    for (int i = 0; i < tiles.g; ++i) {
      Image tile = tile_of(i, j);
      const Size size = tile.size();
      const Rect cut = tiles.tile(i, j);
      if (size.w != cut.w || size.h != cut.h) {
        throw Error("tile (" + std::to_string(i) + ", " + std::to_string(j) + ") is " +
                    std::to_string(static_cast<int>(size.w)) + " x " +
                    std::to_string(static_cast<int>(size.h)) + ", not the " +
                    std::to_string(static_cast<int>(cut.w)) + " x " +
                    std::to_string(static_cast<int>(cut.h)) + " it was cut at");
      }
      Image mask = run.create(size);
      seam_mask(run, mask, size, tiles, i, j);
      mirror(run, tile, i, j);
      layer.blendTo(tile, canvas, mask, {cut.x, cut.y, size.w, size.h});
    }
  }
  return canvas;
}

void join(Run& run) {
  // The photo is no longer needed: the grid is laid on the joined size the tiles give.
  const double g = run.number("split_grid");
  const std::string first = slot_of(0, 0);
  const Handle corner = run.layer.load_image(first);
  const double o = std::floor(run.number("split_overlap"));
  const Size corner_size = run.size_of(corner);
  const TileGrid tiles = grid_for(run, {(corner_size.w - (g >= 2 ? o : 0)) * whole_count(g),
                                        (corner_size.h - (g >= 2 ? o : 0)) * whole_count(g)});
  Image canvas = stitched(run, tiles, [&](int i, int j) {
    const std::string slot = slot_of(i, j);
    try {
      return run.clone(run.layer.load_image(slot));
    } catch (const Error&) {
      throw Error("tile (" + std::to_string(i) + ", " + std::to_string(j) + ") is missing: slot '" +
                  slot + "' is not provided");
    }
  });
  run.layer.save_image(canvas, "result");
}

void testjoinsplit(Run& run) {
  run.set("split_grid", 7.0);
  run.set("split_overlap", 20.0);
  const Handle photo = run.layer.load_image("userPhotoSrc");
  // On a photo too small for 20 pixels of overlap the overlap shrinks to the tiles.
  const Size size = run.size_of(photo);
  TileGrid tiles{.g = 7, .o = 20, .base = {std::floor(size.w / 7), std::floor(size.h / 7)}};
  if (tiles.base.w < 1 || tiles.base.h < 1) {
    throw Error("the photo is too small for a grid of 7 x 7 tiles");
  }
  tiles.o = std::min({tiles.o, tiles.base.w, tiles.base.h});
  std::vector<Image> cut;
  for (int j = 0; j < tiles.g; ++j) {
    for (int i = 0; i < tiles.g; ++i) {
      const Rect area = tiles.tile(i, j);
      Image tile = run.create({area.w, area.h});
      run.layer.copyTo(photo, tile, area, {0, 0});
      mirror(run, tile, i, j);
      cut.push_back(std::move(tile));
    }
  }
  Image canvas =
      stitched(run, tiles, [&](int i, int j) { return run.clone(cut[tiles.index(i, j)]); });
  run.layer.save_image(canvas, "result");
}

}  // namespace

void add_split_join_effects(EffectTable& table) {
  table.add("split", split, Calls::once);
  table.add("join", join, Calls::once);
  table.add("testjoinsplit", testjoinsplit, Calls::once);
}

}  // namespace efx
