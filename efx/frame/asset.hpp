// Loading the photo for an effect and storing its output.
#pragma once

#include <string_view>

#include "efx/frame/run.hpp"

namespace efx {

// A slot's image: a working copy that the effect owns and may change, and the loaded image,
// which stays the host's.
struct Asset {
  Image copy;
  Handle loaded;
};

// Loads a slot: "userPhotoMask" as one channel, any other slot in colour.
Asset load_asset(Run& run, std::string_view slot);

// The store of the standard frame: outside the person mask the photo `source_orig` comes back
// (when `userPhotoHasMask` is 1), a video frame is brought back to the photo's size, and the
// result is stored in `slot`; it is released when `cache_disabled` is 0.
void save_asset(Run& run, Handle source_orig, Image& result, std::string_view slot = "result");

// The store of the plain frame: as `save_asset` into "result", and the output is released.
void store_result(Run& run, Handle photo, Image output);

// Confines a change to the person: where "userPhotoMask" is black, `photo` comes back into
// `output`. Does nothing unless `userPhotoHasMask` is 1.
void keep_person(Run& run, Handle photo, Handle output);

// Brings `img` to exactly `size` in place: a cover-resize that keeps the aspect, then a crop,
// centred (alignment 1), from the top-left corner (0) or from the bottom-right (any other).
void resize_and_crop(Run& run, Handle img, Size size, int alignment = 1);

}  // namespace efx
