// The shapes an effect's run takes: the frame loop for video, and the standard frame that loads
// the photo, runs a worker on it (tile by tile when the host asks) and stores the result.
#pragma once

#include <functional>
#include <optional>

#include "efx/frame/asset.hpp"
#include "efx/frame/tiling.hpp"

namespace efx {

// Runs `pass` once per frame: an outer scope of 1.0, an unset `frames` stored as 1, and a scope
// of 1/`frames` around each pass.
void frame_loop(Run& run, const std::function<void()>& pass);

// A worker: reads `source`, writes its output into `result`. In the tiled path both are tiles.
using Worker = std::function<void(Handle source, Handle result)>;

// What the whole-photo path hands the worker as its result.
enum class ResultImage { working_copy, black };

struct FrameOptions {
  ResultImage result = ResultImage::working_copy;
  // Set for an effect with a tiled path: what each destination tile holds before the worker.
  std::optional<TileOutput> tiles;
  // Three-phase layout only: the first scope stays empty and the photo loads in the work scope.
  bool load_in_work_phase = false;
  // Three-phase layout only: the photo loads in the frame's own scope, before the work scope.
  bool load_in_frame_scope = false;
};

// Scopes of 0.10 (load), 0.80 (work) and 0.10 (store) in each pass.
void three_phase_frame(Run& run, const Worker& worker, FrameOptions options = {});
// An empty scope of 0.10, then one of 0.90 for loading, work and store.
void two_phase_frame(Run& run, const Worker& worker, FrameOptions options = {});

// The same two scopes a frame for an effect that works and stores in its own way: `pass` gets
// the photo as `load_asset` loads it, inside the 0.90.
void two_phase_loop(Run& run, const std::function<void(Asset& photo)>& pass);
// One frame's pass of `two_phase_loop`, for an effect called once whatever `frames` holds.
void two_phase_pass(Run& run, const std::function<void(Asset& photo)>& pass);

}  // namespace efx
