// The frame of the whole-photo filters that have no worker: per pass the photo is loaded as a
// working copy beside the loaded photo, the effect's own steps change the copy, and the finish
// puts the photo back outside the person, brings a video frame back to the photo's size and
// stores the copy.
#pragma once

#include <functional>

#include "efx/frame/asset.hpp"

namespace efx {

// How the finish lays out its progress.
enum class Finish {
  three_scopes,  // mask, crop and store in a scope of 0.1 each
  one_scope,     // all three in one scope of 0.1
  store_only,    // a scope of 0.1 around the store alone: the whole photo changes, at its size
};

// Runs `steps(photo, copy)` in each pass of the frame loop, then the finish.
void filter_frame(Run& run, Finish finish, const std::function<void(Asset& photo)>& steps);

}  // namespace efx
