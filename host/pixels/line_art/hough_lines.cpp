#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/line_art/line_art.hpp"

namespace host::pixels {

cv::Mat hough_sketch(const cv::Mat& src, const cv::Mat& canvas, const HoughLines& lines) {
  // Found at a working size of at most 1024 pixels, smoothed by a share of it, so that a photo
  // gives the same lines at any size; the edge thresholds count on a 512-pixel picture.
  const double side = std::max(src.cols, src.rows);
  const double to_work = std::min(1.0, 1024 / side);
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_8U, 255.0 / unit_of(src));
  if (to_work < 1) {
    grey = scaled(grey, to_work, cv::INTER_AREA);
  }
  const double work_side = std::max(grey.cols, grey.rows);
  cv::GaussianBlur(grey, grey, cv::Size(), std::max(0.8, work_side / 600));
  const double per_reference = std::max(1.0, work_side / 512);
  // Segments fitted to the edge chains (Lee's fast line detector): each follows one edge, where
  // a vote over the whole picture would join unrelated edge pixels into a line. Segments shorter
  // than 1.5 percent of the longer side are dropped.
  // The detector takes thresholds above 0, and finds nothing in a picture of a few pixels.
  const auto detector = cv::ximgproc::createFastLineDetector(
      std::max(6, static_cast<int>(work_side * 0.015)), 1.414,
      std::clamp(lines.low, 0.01, 1000.0) / per_reference,
      std::clamp(lines.high, 0.01, 1000.0) / per_reference, 3, true);
  std::vector<cv::Vec4f> found;
  if (std::min(grey.cols, grey.rows) >= 8) {
    detector->detect(grey, found);
  }
  cv::Mat out = canvas.clone();
  const double sx = static_cast<double>(out.cols) / grey.cols;
  const double sy = static_cast<double>(out.rows) / grey.rows;
  const int thickness = std::clamp(static_cast<int>(std::lround(lines.thickness)), 1, 50);
  cv::Scalar colour = lines.colour;
  if (out.depth() != CV_8U) {
    colour *= 1.0 / 255;
  }
  colour[3] = unit_of(out);
  for (const cv::Vec4f& l : found) {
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
