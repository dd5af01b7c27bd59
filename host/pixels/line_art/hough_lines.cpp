#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/line_art/line_art.hpp"

namespace host::pixels {

cv::Mat hough_sketch(const cv::Mat& src, const cv::Mat& canvas, const HoughLines& lines) {
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_8U, 255.0 / unit_of(src));
  cv::GaussianBlur(grey, grey, {5, 5}, 1.2);
  cv::Mat edges;
  cv::Canny(grey, edges, std::clamp(lines.low, 0.0, 1000.0), std::clamp(lines.high, 0.0, 1000.0));
  // Segments of at least 2.5 percent of the longer side, bridging gaps of 0.6 percent.
  const double side = std::max(src.cols, src.rows);
  std::vector<cv::Vec4i> found;
  cv::HoughLinesP(edges, found, 1, CV_PI / 180, std::max(8, static_cast<int>(side * 0.015)),
                  side * 0.025, side * 0.006);
  cv::Mat out = canvas.clone();
  const double sx = static_cast<double>(out.cols) / src.cols;
  const double sy = static_cast<double>(out.rows) / src.rows;
  const int thickness = std::clamp(static_cast<int>(std::lround(lines.thickness)), 1, 50);
  cv::Scalar colour = lines.colour;
  if (out.depth() != CV_8U) {
    colour *= 1.0 / 255;
  }
  colour[3] = unit_of(out);
  for (const cv::Vec4i& l : found) {
    // Sub-pixel ends: 4 fractional bits.
    const cv::Point a(static_cast<int>(std::lround((l[0] + 0.5) * sx * 16 - 8)),
                      static_cast<int>(std::lround((l[1] + 0.5) * sy * 16 - 8)));
    const cv::Point b(static_cast<int>(std::lround((l[2] + 0.5) * sx * 16 - 8)),
                      static_cast<int>(std::lround((l[3] + 0.5) * sy * 16 - 8)));
    cv::line(out, a, b, colour, thickness, cv::LINE_AA, 4);
  }
  return out;
}

}  // namespace host::pixels
