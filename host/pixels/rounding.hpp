// Rounding in pixel loops.
#pragma once

namespace host::pixels {

// The nearest whole number to `v`, which is never negative (a place in the picture, a level, a
// grid cell), halves going up. Truncating v + 0.5 agrees with std::lround on such values, but for
// one a hair below a half that the addition carries up, and costs less in inner loops.
inline int round_non_negative(float v) {
  return static_cast<int>(v + 0.5f);  // NOLINT(bugprone-incorrect-roundings): v is not negative
}

}  // namespace host::pixels
