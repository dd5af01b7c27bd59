/*
 * Warps a circle of a picture by working out, for each target pixel, where in the source to read.
 * The maps cover the circle's bounding box clipped to the picture but hold whole-source
 * coordinates, so reads may reach outside the box. Pixels beyond it keep the initial copy.
 */
#include "host/pixels/warp.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace host::pixels {

cv::Mat liquified(const cv::Mat& src, const efx::Warp& warp) {
  cv::Mat out = src.clone();
  const double r = warp.radius;
  // The negated test also catches a NaN radius; past it, r is at least 1 and can divide.
  if (!(r >= 1) || warp.intensity == 0) {
    return out;
  }
  const cv::Rect box = cv::Rect(cv::Point(static_cast<int>(std::floor(warp.centre.x - r)),
                                          static_cast<int>(std::floor(warp.centre.y - r))),
                                cv::Point(static_cast<int>(std::ceil(warp.centre.x + r)) + 1,
                                          static_cast<int>(std::ceil(warp.centre.y + r)) + 1)) &
                       cv::Rect(0, 0, src.cols, src.rows);
  if (box.empty()) {
    return out;
  }
  cv::Mat map_x(box.size(), CV_32F), map_y(box.size(), CV_32F);
  const double a = warp.angle * CV_PI / 180;
  // A push, capped at the radius; a change of scale, capped so that nothing folds over.
  const double push = std::clamp(warp.intensity, -r, r);
  const double grow = std::clamp(warp.intensity / r, -0.9, 0.9);
  const double turn = warp.intensity / (r / 2);  // radians at the centre
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const double px = box.x + x, py = box.y + y;
      const double dx = px - warp.centre.x, dy = py - warp.centre.y;
      const double d2 = (dx * dx + dy * dy) / (r * r);
      double sx = px, sy = py;
      if (d2 < 1) {
        // Falls from 1 at the centre to 0 at the rim, where its slope is 0 too, so no seam shows;
        // halfway out, d2 is 0.25 and f 0.5625.
        const double f = (1 - d2) * (1 - d2);
        switch (warp.mode) {
          case efx::WarpMode::move:
            sx = px - f * push * std::cos(a);
            sy = py + f * push * std::sin(a);
            break;
          case efx::WarpMode::grow:
          case efx::WarpMode::shrink: {
            // With radius 100 and intensity 50, k at the centre is 0.5 for grow, which reads
            // nearer the centre and so magnifies, and 1.5 for shrink.
            const double k = 1 - f * (warp.mode == efx::WarpMode::grow ? grow : -grow);
            sx = warp.centre.x + dx * k;
            sy = warp.centre.y + dy * k;
            break;
          }
          case efx::WarpMode::swirl: {
            const double t = f * turn * (warp.angle >= 0 ? 1 : -1);
            // A counter-clockwise turn on screen reads the source turned the other way.
            const double c = std::cos(t), s = std::sin(t);
            sx = warp.centre.x + c * dx - s * dy;
            sy = warp.centre.y + s * dx + c * dy;
            break;
          }
        }
      }
      map_x.at<float>(y, x) = static_cast<float>(sx);
      map_y.at<float>(y, x) = static_cast<float>(sy);
    }
  }
  cv::Mat region;
  cv::remap(src, region, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  // `out(box)` shares the pixels of `out`, so this copy lands in the result.
  region.copyTo(out(box));
  return out;
}

}  // namespace host::pixels
