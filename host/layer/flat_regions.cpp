#include "host/layer/flat_regions.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/kinds.hpp"
#include "host/pixels/regions/regions.hpp"

namespace host {

using efx::Handle;

namespace {

cv::Scalar scalar_of(efx::Colour c) {
  return {finite(c.b, "a colour"), finite(c.g, "a colour"), finite(c.r, "a colour")};
}

int whole_in(double value, int least, int most, const char* what) {
  return static_cast<int>(std::clamp(std::round(finite(value, what)), static_cast<double>(least),
                                     static_cast<double>(most)));
}

}  // namespace

void CvFlatRegions::segment(Handle src, Handle dst, double thresh, double colors, int otsu,
                            efx::Colour colour) {
  put(dst, pixels::colour_regions(read(src), whole_in(colors, 2, 64, "a colour count"),
                                  finite(thresh, "a threshold"), otsu == 1, scalar_of(colour)));
}

void CvFlatRegions::boxes(Handle src, Handle dst, double thresh, double colors, int drawcont,
                          double gap, double thickness, efx::Colour line, int otsu) {
  pixels::BoxSettings settings;
  settings.calm = std::max(0.0, finite(thresh, "a threshold"));
  settings.levels = whole_in(colors, 2, 256, "a colour count");
  settings.outline = drawcont == 1;
  settings.gap = std::clamp(finite(gap, "a gap"), 0.0, 20.0);
  settings.thickness = std::clamp(finite(thickness, "a thickness"), 0.5, 10.0);
  settings.line = scalar_of(line);
  settings.otsu_splits = otsu == 1;
  const cv::Mat picture = read(src);
  const cv::Mat& current = read(dst);
  cv::Mat canvas = pixels::as_kind(current, 3, CV_8U).clone();
  pixels::draw_boxes(picture, canvas, settings);
  put(dst, pixels::like(canvas, current));
}

void CvFlatRegions::cartoonize(Handle src, Handle dst, double line_size, double shadow_intensity) {
  put(dst, pixels::cartoon(read(src), std::clamp(finite(line_size, "a line size"), 0.0, 10.0),
                           finite(shadow_intensity, "a shadow intensity")));
}

void CvDisplacement::displacement(Handle src, Handle map, Handle dst, double amount_x,
                                  double amount_y) {
  put(dst, pixels::displaced(read(src), read(map), finite(amount_x, "an amount"),
                             finite(amount_y, "an amount")));
}

}  // namespace host
