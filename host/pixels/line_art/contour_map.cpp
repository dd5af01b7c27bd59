#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/line_art/line_art.hpp"
#include "host/pixels/print/print.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

cv::Mat contour_map(const cv::Mat& src, double levels) {
  const float n = static_cast<float>(std::clamp(levels, 2.0, 100.0));
  // Level coordinate: the lightness times the number of levels, lightly smoothed so that the
  // lines run clean through noise.
  cv::Mat level = gaussian(tone_of(src), 1.0) * n;
  cv::Mat gx, gy;
  cv::Sobel(level, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REPLICATE);
  cv::Sobel(level, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REPLICATE);
  cv::Mat out(src.size(), CV_8U);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* l = level.ptr<float>(y);
      const float* dx = gx.ptr<float>(y);
      const float* dy = gy.ptr<float>(y);
      uchar* o = out.ptr<uchar>(y);
      for (int x = 0; x < src.cols; ++x) {
        const float nearest = std::round(l[x]);
        // Distance to the iso-line in pixels: the level difference over the level's slope.
        const float slope = std::max(std::sqrt(dx[x] * dx[x] + dy[x] * dy[x]), 1e-3f);
        const float distance = std::abs(l[x] - nearest) / slope;
        const bool index_line = std::fmod(std::abs(nearest), 5.0f) < 0.5f;
        const float half_width = index_line ? 1.1f : 0.6f;
        const float ink = std::clamp(half_width + 0.5f - distance, 0.0f, 1.0f);
        o[x] = cv::saturate_cast<uchar>(255 * (1 - 0.85f * ink));
      }
    }
  });
  return out;
}

}  // namespace host::pixels
