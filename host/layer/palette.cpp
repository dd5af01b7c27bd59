/*
 * Recolours one picture with the palette taken from another and stores the result under the
 * destination handle.
 */
#include "host/layer/palette.hpp"

#include "host/pixels/palette.hpp"

namespace host {

using efx::Handle;

void CvPalette::index_colors(Handle src, Handle dst, Handle palette) {
  put(dst, pixels::nearest_colours(read(src), pixels::palette_of(read(palette))));
}

}  // namespace host
