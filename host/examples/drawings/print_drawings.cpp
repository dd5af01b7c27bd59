// Drawings for the print and displacement filters: a reeded-glass screen and a wave map.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"

namespace host {

namespace {

// Reeded glass, 900 x 700: vertical ribs whose grey ramps across each rib, so that a
// displacement through it repeats slices of the picture side by side, on a faint ripple.
cv::Mat reeded_glass(const DrawContext&) {
  cv::Mat glass(700, 900, CV_8UC3);
  for (int y = 0; y < glass.rows; ++y) {
    for (int x = 0; x < glass.cols; ++x) {
      const double rib = std::fmod(x + 3 * std::sin(y / 40.0), 18.0) / 18.0;
      const double v = 128 + 110 * std::sin((rib - 0.5) * CV_PI);
      glass.at<cv::Vec3b>(y, x) = cv::Vec3b::all(cv::saturate_cast<uchar>(v));
    }
  }
  return glass;
}

// A wave map of the photo's size: two crossed, slanted swells of grey about the neutral 128.
cv::Mat wave_map(const DrawContext& context) {
  const cv::Size size = context.photo;
  cv::Mat map(size, CV_8UC3);
  const double scale = 2 * CV_PI / std::max(40.0, std::max(size.width, size.height) / 5.0);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const double v = 128 + 30 * std::sin((x + 0.6 * y) * scale) +
                       20 * std::sin((y - 0.3 * x) * scale * 1.7 + 1.0);
      map.at<cv::Vec3b>(y, x) = cv::Vec3b::all(cv::saturate_cast<uchar>(v));
    }
  }
  return map;
}

}  // namespace

void add_print_drawings(Drawings& drawings) {
  drawings.add("reeded_glass", reeded_glass);
  drawings.add("wave_map", wave_map);
}

}  // namespace host
