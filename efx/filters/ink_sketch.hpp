// The ink-sketch chain that the sketch filters and the pencil-sketch montages share: the length
// of the photo's colours at double size, sharpened into strokes, softened along the forms,
// thresholded and lifted to a floor.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// One sharpening pass on the float picture: a blur of `blur` pixels, then inverse diffusion
// scaled to 8000, clamped to 0..255. Where the photo darkens, strokes turn black.
void sharpening_pass(ImageLayer& layer, Handle picture, double blur);

// The picture stretched over 0..255 in 8 bits and back to a one-channel float.
void stretch_range(ImageLayer& layer, Handle picture);

// Black-and-white at `level`, the black raised to 0.6 of the white and stretched back, in colour.
void threshold_drawing(ImageLayer& layer, Handle picture, double level);

// One pass of anisotropic smoothing that softens the strokes, on the float picture.
void soften(ImageLayer& layer, Handle picture);

// The pencil sketch of a three-channel 8-bit picture, in place, at its size: `strokes` passes of
// sharpening at double size, each stretched over the range, `iter` passes of softening, the
// threshold at `detail`. Three-channel grey, 8-bit. Opens no progress scope.
void pencil_sketch_pass(Run& run, Handle img);

}  // namespace efx
