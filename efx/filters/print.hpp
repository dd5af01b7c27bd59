// The etching shared by the print filters.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// The lines of an engraving, as the effects set them.
struct StompLines {
  double length1 = 0;    // spacing of the lines, pixels
  double length2 = 0;    // smoothing of the tone that steers them, pixels
  double angle = 0;      // degrees
  double displacev = 0;  // bend, pixels
};

// `source` engraved in white lines into `result`, with `source` laid over it in `mode`.
void _etching(Run& run, Handle source, Handle result, const StompLines& lines, BlendMode mode);

}  // namespace efx
