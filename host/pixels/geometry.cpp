#include "host/pixels/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/blend.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

cv::Matx33d homography(const Corners& from, const Corners& to) {
  std::vector<cv::Point2f> a, b;
  for (int i = 0; i < 4; ++i) {
    a.emplace_back(static_cast<float>(from[i].x), static_cast<float>(from[i].y));
    b.emplace_back(static_cast<float>(to[i].x), static_cast<float>(to[i].y));
  }
  // Corner order top-left, top-right, bottom-left, bottom-right is not a polygon order, but a
  // homography only needs the correspondences.
  cv::Mat h = cv::getPerspectiveTransform(a, b, cv::DECOMP_SVD);
  return cv::Matx33d(h);
}

double quad_area(const Corners& q) {
  // Polygon order: tl, tr, br, bl.
  const cv::Point2d p[4] = {q[0], q[1], q[3], q[2]};
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    area += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
  }
  return std::abs(area) / 2;
}

}  // namespace

void warp_onto(const cv::Mat& src, cv::Mat& dst, const Corners& from, const Corners& to) {
  // The box of the quad within dst.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& p : to) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Bounded both ways, so that a quad far off the picture still gives a box in whole pixels.
  constexpr double kFar = 1e6;
  const cv::Rect box =
      cv::Rect(cv::Point(static_cast<int>(std::floor(std::clamp(x0, -kFar, kFar))),
                         static_cast<int>(std::floor(std::clamp(y0, -kFar, kFar)))),
               cv::Point(static_cast<int>(std::ceil(std::clamp(x1, -kFar, kFar))),
                         static_cast<int>(std::ceil(std::clamp(y1, -kFar, kFar))))) &
      cv::Rect(0, 0, dst.cols, dst.rows);
  if (box.empty() || src.empty()) {
    return;
  }
  // Filter where the map shrinks: work from a source shrunk to about the drawn size.
  cv::Mat source = src;
  double shrink = 1;
  const double ratio = quad_area(to) / std::max(1.0, quad_area(from));
  if (ratio < 0.25) {
    shrink = std::max(std::sqrt(ratio) * 1.5, 1.0 / std::min(src.cols, src.rows));
    source = scaled(src, shrink, cv::INTER_AREA);
    shrink = static_cast<double>(source.cols) / src.cols;
  }
  const cv::Matx33d inverse = homography(from, to).inv();
  // Maps from dst pixel centres to source pixel centres, with corners as pixel edges.
  cv::Mat map_x(box.size(), CV_32FC1), map_y(box.size(), CV_32FC1);
  cv::parallel_for_(cv::Range(0, box.height), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* mx = map_x.ptr<float>(y);
      float* my = map_y.ptr<float>(y);
      const double py = box.y + y + 0.5;
      for (int x = 0; x < box.width; ++x) {
        const double px = box.x + x + 0.5;
        const double w = inverse(2, 0) * px + inverse(2, 1) * py + inverse(2, 2);
        if (w <= 1e-12) {  // behind the horizon
          mx[x] = -10;
          my[x] = -10;
          continue;
        }
        const double u = (inverse(0, 0) * px + inverse(0, 1) * py + inverse(0, 2)) / w;
        const double v = (inverse(1, 0) * px + inverse(1, 1) * py + inverse(1, 2)) / w;
        mx[x] = static_cast<float>(std::clamp(u * shrink - 0.5, -10.0, 1e7));
        my[x] = static_cast<float>(std::clamp(v * shrink - 0.5, -10.0, 1e7));
      }
    }
  });
  cv::Mat drawn, coverage;
  cv::remap(source, drawn, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  // Coverage: 1 inside the source, ramping to 0 over the pixel at its edge.
  const cv::Mat ones(source.size(), CV_8UC1, cv::Scalar(255));
  cv::remap(ones, coverage, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
  cv::Mat area = dst(box);
  mix(area, drawn, coverage).copyTo(area);
}

cv::Rect visible_box(const cv::Mat& img, int margin) {
  cv::Mat alpha;
  if (img.channels() == 4) {
    cv::extractChannel(img, alpha, 3);
  } else if (img.channels() == 1) {
    alpha = img;
  } else {
    cv::cvtColor(img, alpha, cv::COLOR_BGR2GRAY);
  }
  cv::Mat visible = alpha > 0;
  const cv::Rect box = cv::boundingRect(visible);
  if (box.empty()) {
    return {0, 0, img.cols, img.rows};
  }
  const cv::Rect widened(box.x - margin, box.y - margin, box.width + 2 * margin,
                         box.height + 2 * margin);
  const cv::Rect out = widened & cv::Rect(0, 0, img.cols, img.rows);
  return out.empty() ? box : out;
}

cv::Mat repeat_tiles(const cv::Mat& src, cv::Size size, bool mirror, bool ring_only,
                     const cv::Mat& under) {
  cv::Mat out = ring_only && under.size() == size ? under.clone()
                                                  : cv::Mat(size, src.type(), cv::Scalar::all(0));
  const int columns = (size.width + src.cols - 1) / src.cols;
  const int rows = (size.height + src.rows - 1) / src.rows;
  cv::Mat flipped[4] = {src, {}, {}, {}};
  if (mirror) {
    cv::flip(src, flipped[1], 1);
    cv::flip(src, flipped[2], 0);
    cv::flip(src, flipped[3], -1);
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if (ring_only && r > 0 && c > 0 && r < rows - 1 && c < columns - 1) {
        continue;
      }
      const cv::Mat& cell = mirror ? flipped[(c % 2) + 2 * (r % 2)] : src;
      const cv::Rect at = cv::Rect(c * src.cols, r * src.rows, src.cols, src.rows) &
                          cv::Rect(0, 0, size.width, size.height);
      cell(cv::Rect(0, 0, at.width, at.height)).copyTo(out(at));
    }
  }
  return out;
}

}  // namespace host::pixels
