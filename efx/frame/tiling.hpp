// The tiled runners: a worker run tile by tile over a large photo, the tiles laid into the
// result through masks feathered where neighbours overlap.
#pragma once

#include <functional>
#include <optional>

#include "efx/frame/run.hpp"

namespace efx {

// Tiles per side and the overlap margin, as the host sets them.
struct Grid {
  double size = 0;                // tiles per side; at most 11 are used
  std::optional<double> overlap;  // pixels; 10 when unset
};

// `split_grid_size` and `split_overlap` of the parameter set.
Grid grid_of(const Run& run);
// Whether the standard frame takes its tiled path: `split_grid_size` set and above 1.
bool is_tiled(const Run& run);

// What a worker's destination tile holds before it runs.
enum class TileStart {
  in_place,  // the source tile itself: the worker reads and writes one image
  copy,      // a separate image holding a copy of the source tile
  black,     // a separate black image
  colour,    // a separate image filled with `TileOutput::colour`
};

struct TileOutput {
  TileStart start = TileStart::in_place;
  Colour colour;
};

using TileWorker = std::function<void(Handle tile, Handle out)>;
using PairedTileWorker = std::function<void(Handle tile, Handle out, Handle reference_tile)>;

// Runs `worker` over the grid laid on the `size` of `source`: the grid divides the photo among
// `grid - 1` columns and rows, so the last ones reach past its edge and are clipped (the worker
// is handed such a tile at its clipped size, as it lies in the photo). Where the
// overlap would leave the far edge uncovered, or the stride empty, it is lowered just enough.
// `result` is cleared to black and receives the tiles.
void split_fun(Run& run, const TileWorker& worker, Handle source, Size size, TileOutput output,
               Handle result, Grid grid);

// As `split_fun`, with the photo divided evenly among `grid` tiles per side, neighbours sharing
// twice the overlap, and a second image `reference` cut into the same tiles for the worker.
void zendra_split_fun(Run& run, const PairedTileWorker& worker, Handle source, Size size,
                      TileOutput output, Handle result, Grid grid, Handle reference);

}  // namespace efx
