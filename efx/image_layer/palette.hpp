// Palette: pictures in the colours of another picture.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class PaletteOps {
 public:
  virtual ~PaletteOps() = default;

  // Every pixel of the 8-bit colour picture takes the nearest colour (in CIE Lab) of the palette
  // picture `palette`: its distinct colours, or, when it has more than 256, 256 colours found by
  // median cut. Into `dst`, 8-bit colour of `src`'s size.
  virtual void index_colors(Handle src, Handle dst, Handle palette) = 0;
};

}  // namespace efx
