/*
 * Unrolls a picture around its centre, draws such a polar picture back, and rolls pictures along
 * an axis. Both transforms go from output to source: for each output pixel `fill_maps` stores the
 * position to read, and `cv::remap` interpolates there. A pixel's centre is at its index plus 0.5,
 * so positions gain 0.5 on the way in and lose it before the remap.
 */
#include "host/pixels/layouts/polar.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/blend.hpp"

namespace host::pixels {

namespace {

constexpr double kTurn = 2 * CV_PI;

// Per-pixel source positions for `cv::remap`, filled row by row on all cores.
template <class Position>
void fill_maps(cv::Mat& map_x, cv::Mat& map_y, const Position& position) {
  cv::parallel_for_(cv::Range(0, map_x.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* mx = map_x.ptr<float>(y);
      float* my = map_y.ptr<float>(y);
      for (int x = 0; x < map_x.cols; ++x) {
        const cv::Point2f p = position(x, y);
        mx[x] = p.x;
        my[x] = p.y;
      }
    }
  });
}

}  // namespace

cv::Mat to_polar(const cv::Mat& src, cv::Size size) {
  cv::Mat map_x(size, CV_32F), map_y(size, CV_32F);
  const double cx = src.cols / 2.0, cy = src.rows / 2.0;
  // Half the width even for a wide picture, where the circle leaves the source above and below and
  // the replicated border fills in.
  const double max_radius = src.cols / 2.0;
  fill_maps(map_x, map_y, [&](int x, int y) {
    const double rho = (x + 0.5) / size.width * max_radius;
    const double phi = (y + 0.5) / size.height * kTurn;
    // Pixel centres sit half a pixel in from the edges.
    return cv::Point2f(static_cast<float>(cx + rho * std::cos(phi) - 0.5),
                       static_cast<float>(cy + rho * std::sin(phi) - 0.5));
  });
  cv::Mat out;
  cv::remap(src, out, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

void from_polar(const cv::Mat& polar, cv::Mat& dst, bool keep_outside) {
  // One wrapped row above and below, so that the angle interpolates across the seam.
  cv::Mat padded;
  cv::copyMakeBorder(polar, padded, 1, 1, 0, 0, cv::BORDER_WRAP);
  const double cx = dst.cols / 2.0, cy = dst.rows / 2.0;
  const double radius = std::min(dst.cols, dst.rows) / 2.0;
  const int wp = polar.cols, hp = polar.rows;
  cv::Mat map_x(dst.size(), CV_32F), map_y(dst.size(), CV_32F);
  fill_maps(map_x, map_y, [&](int x, int y) {
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    double phi = std::atan2(dy, dx);
    // `atan2` gives -pi..pi; the rows of the polar picture count 0 to a whole turn.
    if (phi < 0) {
      phi += kTurn;
    }
    const double r = std::sqrt(dx * dx + dy * dy);
    // The added 1 skips the wrapped row on top. With an angle near 0 the row is 0.5, halfway
    // between the polar picture's last row and its first.
    return cv::Point2f(static_cast<float>(r / radius * wp - 0.5),
                       static_cast<float>(phi / kTurn * hp - 0.5 + 1));
  });
  cv::Mat drawn;
  cv::remap(padded, drawn, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  if (!keep_outside) {
    dst = drawn;
    return;
  }
  // Coverage of each pixel by the disc, over one pixel at the rim.
  cv::Mat cover(dst.size(), CV_8U);
  cv::parallel_for_(cv::Range(0, dst.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      uchar* c = cover.ptr<uchar>(y);
      for (int x = 0; x < dst.cols; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        // A centre exactly on the rim gives 0.5, stored as 128; half a pixel further in or out
        // gives 255 or 0.
        const double inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5, 0.0, 1.0);
        c[x] = static_cast<uchar>(std::lround(inside * 255));
      }
    }
  });
  dst = mix(dst, drawn, cover);
}

cv::Mat rolled(const cv::Mat& src, int amount, bool horizontal) {
  const int n = horizontal ? src.cols : src.rows;
  // `%` keeps the sign of `amount`, so n is added and the remainder taken again: -3 with n = 10
  // becomes 7.
  const int shift = ((amount % n) + n) % n;
  if (shift == 0) {
    return src.clone();
  }
  cv::Mat out(src.size(), src.type());
  if (horizontal) {
    // The target ranges already have the right size and type, so `copyTo` writes into `out` itself
    // instead of allocating.
    src.colRange(0, n - shift).copyTo(out.colRange(shift, n));
    src.colRange(n - shift, n).copyTo(out.colRange(0, shift));
  } else {
    src.rowRange(0, n - shift).copyTo(out.rowRange(shift, n));
    src.rowRange(n - shift, n).copyTo(out.rowRange(0, shift));
  }
  return out;
}

}  // namespace host::pixels
