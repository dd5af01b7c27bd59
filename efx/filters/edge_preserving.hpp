// The edge-preserving workers that other families build on.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// The library's wash smoother: `iters` passes (2 by default) of `wash` with spatial sigma
// `intensity` and range sigma 0.16, the first from `source` into `result`, the others on
// `result` in place. Progress: an empty scope of 0.10, then 0.90 shared evenly by the passes.
// With no pass, `result` stays as it was.
void newbilateral(Run& run, Handle source, Handle result, double intensity, double iters = 2);

// Detail enhancement of `source` into `result` (the two may be one image).
void _details(Run& run, Handle source, Handle result, double sigma_s, double sigma_r);

}  // namespace efx
