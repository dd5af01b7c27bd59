// The painting workers: repeated structure-following smoothing with local contrast
// normalisation, which the numbered combos reuse.
#pragma once

#include <array>

#include "efx/frame/run.hpp"

namespace efx {

struct PaintingSettings {
  double rho = 0, sigma = 0, dt = 0;  // of each smoothing pass
  double iter = 0;                    // passes
  std::array<double, 7> p{};          // the seven settings of `normalize_local`
};

// The settings `rho`, `sigma`, `dt`, `iter` and `p1` to `p7` of the parameter set.
PaintingSettings painting_settings(const Run& run);

// Paints `result` in place; `source` is not read.
void _painting_filter(Run& run, Handle source, Handle result, const PaintingSettings& settings);

}  // namespace efx
