/*
 * Paints and recolours pictures through OpenCV. The gradient and the channel product return new
 * pictures, while the disc and the table band write into the one passed in; no state is shared
 * between calls.
 */
#include "host/pixels/drawing.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace host::pixels {

cv::Mat linear_gradient(const cv::Mat& like, const cv::Scalar& first, const cv::Scalar& second,
                        double angle) {
  // The ramp's direction: 0 degrees points down, 90 to the right.
  const double a = angle * CV_PI / 180;
  const double dx = std::sin(a), dy = std::cos(a);
  const int w = like.cols, h = like.rows;
  // Positions along the direction, from the first corner it meets to the last.
  const double p0 = std::min(0.0, dx * (w - 1)) + std::min(0.0, dy * (h - 1));
  const double p1 = std::max(0.0, dx * (w - 1)) + std::max(0.0, dy * (h - 1));
  const double span = std::max(1e-9, p1 - p0);
  cv::Mat ramp(like.size(), CV_32FC4);
  for (int y = 0; y < h; ++y) {
    auto* row = ramp.ptr<cv::Vec4f>(y);
    for (int x = 0; x < w; ++x) {
      // At 270 degrees dx is -1 and p0 is -(w - 1), so the right edge gets t = 0 and the left edge
      // 1. A single pixel has no span and takes `first`.
      const double t = (p1 - p0) < 1e-9 ? 0 : (dx * x + dy * y - p0) / span;
      for (int c = 0; c < 4; ++c) {
        row[x][c] = static_cast<float>(first[c] + (second[c] - first[c]) * t);
      }
    }
  }
  std::vector<cv::Mat> planes;
  cv::split(ramp, planes);
  planes.resize(static_cast<std::size_t>(std::min(4, std::max(1, like.channels()))));
  // The blue plane alone is no brightness, so one channel takes the weighted grey of the whole
  // ramp.
  if (like.channels() == 1) {
    planes[0] = cv::Mat();
    cv::cvtColor(ramp, planes[0], cv::COLOR_BGRA2GRAY);
  }
  cv::Mat out;
  cv::merge(planes, out);
  // The colours come on the 0..255 scale; other depths than 8-bit get them as 0..1.
  const double scale = like.depth() == CV_8U ? 1.0 : 1.0 / 255;
  out.convertTo(out, like.depth(), scale);
  return out;
}

void disc(cv::Mat& img, cv::Point2d centre, double radius, const cv::Scalar& colour) {
  // Eight fractional bits keep subpixel positions: 10.5 becomes 2688.
  constexpr int kShift = 8;
  cv::circle(img, cv::Point(cvRound(centre.x * 256), cvRound(centre.y * 256)),
             cvRound(std::max(0.0, radius) * 256), colour, cv::FILLED,
             img.depth() == CV_8U ? cv::LINE_AA : cv::LINE_8, kShift);
}

void set_table_band(cv::Mat& table, const cv::Scalar& colour, int first, int last, double feather) {
  const int n = static_cast<int>(table.total());
  // A one-row view of the same entries, so writes reach `table` whether it is a row or a column.
  cv::Mat flat = table.reshape(0, 1);
  auto put = [&](int i, double share) {
    if (i < 0 || i >= n) {
      return;
    }
    auto& px = flat.at<cv::Vec3b>(0, i);
    for (int c = 0; c < 3; ++c) {
      px[c] = cv::saturate_cast<uchar>(px[c] + (colour[c] - px[c]) * share);
    }
  };
  for (int i = std::max(0, first); i <= std::min(n - 1, last); ++i) {
    put(i, 1);
  }
  const int ramp = static_cast<int>(std::floor(std::max(0.0, feather)));
  for (int k = 1; k <= ramp; ++k) {
    // A feather of 3 gives shares 0.75, 0.5 and 0.25 going down from `first`; `put` drops indices
    // below 0.
    put(first - k, 1 - static_cast<double>(k) / (ramp + 1));
  }
}

cv::Mat channel_times(const cv::Mat& img, int channel, const cv::Mat& factor) {
  cv::Mat out = img.clone();
  std::vector<cv::Mat> planes;
  cv::split(out, planes);
  // The product is not divided by 255: a factor of 1 keeps the value, and results above 255
  // saturate.
  cv::multiply(planes[static_cast<std::size_t>(channel)], factor,
               planes[static_cast<std::size_t>(channel)]);
  cv::merge(planes, out);
  return out;
}

}  // namespace host::pixels
