/*
 * Runs an effect's work once per frame inside nested weighted scopes. The two standard frames
 * share one path: load the photo, pick a result image, run the worker, store. The pass announces
 * each new phase through a callback, and the chosen layout decides whether that opens a scope,
 * moves on to the next one or does nothing.
 */
#include "efx/frame/standard_frame.hpp"

#include <optional>
#include <utility>

#include "efx/frame/asset.hpp"

namespace efx {

void frame_loop(Run& run, const std::function<void()>& pass) {
  Scope all(run.layer, 1.0);
  const int frames = run.frames();
  for (int frame = 0; frame < frames; ++frame) {
    // The division sits inside the loop, so a count of 0 runs no pass and divides nothing; with 4
    // frames each pass weighs 0.25.
    Scope one(run.layer, 1.0 / frames);
    pass();
  }
}

namespace {

enum class Phases { three, two };

// Works on the loaded photo and stores it; `phase` marks where the next scope begins.
void standard_pass(Run& run, const Worker& worker, const FrameOptions& options, Asset& photo,
                   const std::function<void(double)>& phase) {
  phase(0.80);
  Image result;
  if (options.tiles && is_tiled(run)) {
    const Size size = run.size_of(photo.loaded);
    result = run.create(size);
    split_fun(run, worker, photo.loaded, size, *options.tiles, result, grid_of(run));
  } else if (options.result == ResultImage::black) {
    result = run.create(run.size_of(photo.loaded));
    worker(photo.loaded, result);
  } else {
    // Moves the copy out of the asset, so `photo.copy` must not be read after this.
    result = std::move(photo.copy);
    worker(photo.loaded, result);
  }
  phase(0.10);
  save_asset(run, photo.loaded, result);
}

void run_frame(Run& run, const Worker& worker, const FrameOptions& options, Phases phases) {
  frame_loop(run, [&] {
    if (phases == Phases::three) {
      std::optional<Scope> phase;
      if (!options.load_in_frame_scope) {
        phase.emplace(run.layer, 0.10);
      }
      // Loading in the work scope: the first scope stays empty, and the scope that would open
      // after loading is open already.
      bool work_open = options.load_in_work_phase && phase.has_value();
      if (work_open) {
        phase->next(0.80);
      }
      Asset photo = load_asset(run, "userPhotoSrc");
      standard_pass(run, worker, options, photo, [&](double next) {
        // Swallows only the first call, whose 0.80 scope is open already; the exchange clears the
        // flag, so the 0.10 for storing still takes effect.
        if (std::exchange(work_open, false)) {
          return;
        }
        if (phase) {
          phase->next(next);
        } else {
          // Reached first with `load_in_frame_scope`, which also wins when both load options are
          // set.
          phase.emplace(run.layer, next);
        }
      });
    } else {
      // The callback does nothing here because load, work and store share the 0.90 scope.
      two_phase_pass(
          run, [&](Asset& photo) { standard_pass(run, worker, options, photo, [](double) {}); });
    }
  });
}

}  // namespace

void three_phase_frame(Run& run, const Worker& worker, FrameOptions options) {
  run_frame(run, worker, options, Phases::three);
}

void two_phase_frame(Run& run, const Worker& worker, FrameOptions options) {
  run_frame(run, worker, options, Phases::two);
}

void two_phase_pass(Run& run, const std::function<void(Asset& photo)>& pass) {
  { Scope empty(run.layer, 0.10); }
  Scope work(run.layer, 0.90);
  Asset photo = load_asset(run, "userPhotoSrc");
  pass(photo);
}

void two_phase_loop(Run& run, const std::function<void(Asset& photo)>& pass) {
  frame_loop(run, [&] { two_phase_pass(run, pass); });
}

}  // namespace efx
