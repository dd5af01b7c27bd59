// What the brush-painting filters share: the dab settings read from the parameter set.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// `orient` ("Value", "Radius", "Radial", "Flowing", "Hue" or "Adaptive"; any other text is an
// error, so a code left over from an earlier run is never used), `path`, `preset` ("Round",
// "Flat", "Bristle", "Dry", "Chalk" or "Knife"), `size` and `density`.
ImpressionistSettings impressionist_settings(const Run& run);

}  // namespace efx
