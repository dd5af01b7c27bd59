// What the stroke, texture and region filters share: the dab settings read from the parameter
// set, and a standard frame whose worker is made anew in every pass.
#pragma once

#include <functional>

#include "efx/frame/run.hpp"
#include "efx/frame/standard_frame.hpp"

namespace efx {

// `orient` ("Value", "Radius", "Radial", "Flowing", "Hue" or "Adaptive"; any other text is an
// error, so a code left over from an earlier run is never used), `path`, `preset` ("Round",
// "Flat", "Bristle", "Dry", "Chalk" or "Knife"), `size` and `density`.
ImpressionistSettings impressionist_settings(const Run& run);

// When `count` is above 0: the picture to float (0..255), `count` passes of structure-following
// smoothing (3, 1, 2), and back to 8 bits. A count between 0 and 1 converts with no pass.
void smoothing_passes(Run& run, Handle img, double count);

// When `iterations` is above 0: `deblur(img, img, amplitude, iterations, 20, 0.1)`.
void deblur_step(Run& run, Handle img, double amplitude, double iterations);

// The dreamy smoother, which the contour engraving also ends with: half the scope an anisotropic
// blur of `source` into `result` of strength `blur_int` (when above 0), half a deblur of
// `deblur_int` steps (when above 0).
void _dream_smooth(Run& run, Handle source, Handle result, double blur_int, double deblur_int,
                   double deblur_thick);

// Makes a pass's worker once the photo is loaded, from what the pass loads beside it (a texture
// for this frame, the photo's mean colour).
using PassWorker = std::function<Worker(Handle photo)>;

// The standard frame in its two-phase layout, the worker made by `prepare` in every pass: an
// empty scope of 0.10, then one of 0.90 for loading, work and store.
void prepared_frame(Run& run, const PassWorker& prepare, FrameOptions options);

}  // namespace efx
