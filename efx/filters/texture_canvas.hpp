// A texture fitted to a picture's size, as the texture filters lay it under their work.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// A new image of `size` holding `texture`: cut from its top-left corner when the texture is
// larger in both directions, otherwise repeated from that corner with every other repeat
// mirrored, so that no seam shows.
Image fit_texture(Run& run, Handle texture, Size size);

}  // namespace efx
