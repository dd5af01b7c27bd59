#include "host/layer/cells.hpp"

#include "host/pixels/cells/glass.hpp"

namespace host {

using efx::Handle;

void CvCells::stained_glass(Handle src, Handle dst, double edges, int enable_shading) {
  put(dst, pixels::leaded_glass(read(src), finite(edges, "a detail"), enable_shading == 1));
}

void CvCells::polygonal(Handle src, Handle dst, double edges, int enable_shading) {
  put(dst, pixels::facets(read(src), finite(edges, "a detail"), enable_shading == 1));
}

void CvCells::mosaic2(Handle src, Handle dst) {
  put(dst, pixels::tesserae(read(src)));
}

}  // namespace host
