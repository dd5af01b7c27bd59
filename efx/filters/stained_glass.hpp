// The stained-glass worker that other families build on.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// Stained glass of `result`, in place: the caller passes a copy of the picture to be turned to
// glass (`source` is not read). `edges` is the detail, panes across the longer side;
// `enable_shading` 1 bevels the panes.
void _internal_stained_glass(Run& run, Handle source, Handle result, double edges,
                             double enable_shading);

}  // namespace efx
