// Before-and-after layouts of a stylised picture, and the store of a picture laid out anew.
#pragma once

#include <optional>
#include <string_view>

#include "efx/frame/run.hpp"

namespace efx {

enum class BeforeAfter { none, inset, split, juxtapose };

// Draws a comparison of `source` (the picture before) into `dest` (the picture after, of the
// same size): "inset" a framed thumbnail of the before picture in the bottom-left corner,
// "split" the before picture over the left part, "juxtapose" both side by side (or stacked for
// a landscape picture) on a larger `dest`. "off" and any other name draw nothing and change
// nothing. `intensity` (0.05..0.95) sizes the before part; above 0.5 the two pictures trade
// places. A `style` picture, when given, is shown as a further thumbnail; it is cut to cover.
// Returns the layout drawn.
BeforeAfter before_and_after(Run& run, Handle source, Handle dest, std::optional<Handle> style,
                             std::string_view layout, double intensity);

// The store of a picture laid out anew (larger than the photo, its parts placed afresh): the
// person mask has no place in it, so only a video frame is brought back to `photo`'s size.
void save_laid_out(Run& run, Handle photo, Image& result);

}  // namespace efx
