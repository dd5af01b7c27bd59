#include <algorithm>
#include <cmath>

#include "host/pixels/kinds.hpp"
#include "host/pixels/print/print.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

cv::Mat tone_of(const cv::Mat& src) {
  cv::Mat tone;
  as_kind(src, 1, CV_32F).convertTo(tone, CV_32F, 1.0 / unit_of(src));
  return tone;
}

cv::Mat engraved(const cv::Mat& src, const cv::Scalar& colour, const Engraving& lines) {
  const double spacing = std::clamp(lines.spacing, 2.0, 1000.0);
  const cv::Mat light = tone_of(src);
  // The widths follow the tone within a line's reach; the bend follows it smoothed further, so
  // that a line never wiggles within its own spacing.
  const cv::Mat tone = gaussian(light, spacing / 4);
  const cv::Mat steer = gaussian(light, std::max(lines.smoothing, 0.0) + spacing);
  const double radians = lines.angle * CV_PI / 180;
  const float across_x = static_cast<float>(-std::sin(radians));
  const float across_y = static_cast<float>(std::cos(radians));
  const float bend = static_cast<float>(lines.bend);
  const float period = static_cast<float>(spacing);
  cv::Mat out(src.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* t = tone.ptr<float>(y);
      const float* b = steer.ptr<float>(y);
      cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
      for (int x = 0; x < src.cols; ++x) {
        const float v = std::clamp(t[x], 0.0f, 1.0f);
        // Position across the lines, pushed by the tone so that the lines follow its contours.
        const float across = across_x * static_cast<float>(x) + across_y * static_cast<float>(y) +
                             bend * (std::clamp(b[x], 0.0f, 1.0f) - 0.5f);
        const float phase = across / period - std::floor(across / period);
        const float from_centre = std::min(phase, 1 - phase) * period;
        // The line is as wide as the tone is dark: half the period on each side at black.
        const float half_width = (1 - v) * period / 2;
        const float paper = std::clamp(from_centre - half_width + 0.5f, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
          o[x][c] = cv::saturate_cast<uchar>(colour[c] * paper);
        }
      }
    }
  });
  return out;
}

}  // namespace host::pixels
