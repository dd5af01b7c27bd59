#include "host/layer/cells.hpp"

#include <string>

#include "host/pixels/cells/glass.hpp"

namespace host {

using efx::Handle;

void CvCells::stained_glass(Handle src, Handle dst, double edges, int enable_shading) {
  const double across = finite(edges, "a detail");
  const bool shaded = enable_shading == 1;
  // A pane's flood can be settled by the picture a pane away, beyond a tile's overlap: a tile
  // as it was cut takes its panes from the whole picture's.
  const std::string key = "stained_glass " + std::to_string(across) + " " + std::to_string(shaded);
  put(dst, through_whole(read(src), key, [&](const cv::Mat& picture) {
        const Place place = place_of(picture);
        return pixels::leaded_glass(picture, across, shaded, {place.origin, place.picture});
      }));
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
  const cv::Mat& picture = read(src);
  const Place place = place_of(picture);
  const cv::Mat* whole = whole_of(picture);
  put(dst, pixels::tesserae(picture, {place.origin, place.picture},
                            whole != nullptr ? *whole : cv::Mat()));
}

}  // namespace host
