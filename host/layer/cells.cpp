#include "host/layer/cells.hpp"

#include "host/pixels/cells/glass.hpp"

namespace host {

using efx::Handle;

void CvCells::stained_glass(Handle src, Handle dst, double edges, int enable_shading) {
  put(dst, pixels::leaded_glass(read(src), finite(edges, "a detail"), enable_shading == 1));
}

void CvCells::polygonal(Handle src, Handle dst, double edges, int enable_shading) {
  const double detail = finite(edges, "a detail");
  // The facets span the whole picture's lines, in a tile too.
  put(dst, through_whole(read(src), whole_key("polygonal", {detail, double(enable_shading)}),
                         [&](const cv::Mat& picture) {
                           return pixels::facets(picture, detail, enable_shading == 1);
                         }));
}

void CvCells::mosaic2(Handle src, Handle dst) {
  put(dst, pixels::tesserae(read(src)));
}

}  // namespace host
