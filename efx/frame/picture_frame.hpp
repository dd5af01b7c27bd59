// The photo behind a picture frame, and a texture laid under the photo.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// Puts `photo` behind `frame` (colour with alpha) into `out`, an image of the frame's size. The
// photo is resized in place to cover the frame (times `zoom`) and cropped to the frame's size,
// moved by `offsetx` and `offsety` percent of the overhang (-50..50, 0 centred).
void frame_internal(Run& run, Handle photo, Handle frame, Handle out);

// Lays the texture of slot "res1", drawn at `zoom` / 2.5 of its size and tiled (mirrored with
// `mirror` 1) or cut to the photo's size, times `transparency`, under `source` into `result` in
// the blend mode `mode`.
void _compose(Run& run, Handle source, Handle result, double zoom, double transparency,
              double mirror);

}  // namespace efx
