#include "host/pixels/smoothing/local_contrast.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/blend.hpp"
#include "host/pixels/enlarged_rows.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

double in_pixels(double smoothness, cv::Size size) {
  return smoothness < 1 ? smoothness * std::max(size.width, size.height) : smoothness;
}

}  // namespace

cv::Mat normalise_locally(const cv::Mat& img, const LocalNormalisation& s) {
  CV_Assert(img.depth() == CV_8U);
  const int r = std::clamp(static_cast<int>(std::lround(s.radius)), 1, 512);
  // Local extremes on a picture shrunk so that the neighbourhood spans about 8 pixels: the
  // extremes are smoothed afterwards, so detail finer than that is not needed.
  const double shrink = std::min(1.0, 8.0 / r);
  cv::Mat small;
  cv::Mat mean;
  {
    // The float copy serves the shrink and the mean alone; the stretch reads the levels.
    const cv::Mat f = converted(img, CV_MAKETYPE(CV_32F, img.channels()), 1);
    small = scaled(f, shrink, cv::INTER_AREA);
    mean = gaussian(f, in_pixels(s.avg_smooth, img.size()));
  }
  const int rs = std::max(1, static_cast<int>(std::lround(r * shrink)));
  const cv::Mat element =
      cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * rs + 1, 2 * rs + 1));
  cv::Mat lo, hi;
  cv::erode(small, lo, element);
  cv::dilate(small, hi, element);
  small.release();
  const double ns = in_pixels(s.neigh_smooth, img.size()) * shrink;
  gaussian_in_place(lo, ns);
  gaussian_in_place(hi, ns);
  // The extremes are enlarged row by row as they are used, never held at full size.
  const EnlargedRows up(lo.size(), img.size(), img.channels());
  cv::Mat out(img.size(), img.type());
  const int channels = img.channels();
  // The colour channels and their weights in the lightness (blue, green, red).
  const int colours = std::min(channels, 3);
  const std::array<float, 3> weights =
      colours == 3 ? std::array<float, 3>{0.114f, 0.587f, 0.299f} : std::array<float, 3>{1, 0, 0};
  const float target = static_cast<float>(s.max - s.min);
  const auto low = static_cast<float>(s.min);
  // The mix saturates, so that large amplitudes give the whole stretch and never overshoot it.
  const float amplitude = static_cast<float>(1 - std::exp(-1.7 * std::max(0.0, s.amplitude)));
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    EnlargedRows::Cache lo_rows(up), hi_rows(up);
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* levels = img.ptr<uchar>(y);
      const float* a = lo_rows.row(lo, y);
      const float* b = hi_rows.row(hi, y);
      const float* m = mean.ptr<float>(y);
      uchar* o = out.ptr<uchar>(y);
      for (int x = 0; x < img.cols; ++x) {
        const int first = x * channels;
        // One range for the colour channels of a pixel; a floor on it keeps flat areas from
        // turning into noise.
        float lowest = a[first], highest = b[first];
        for (int c = first + 1; c < first + colours; ++c) {
          lowest = std::min(lowest, a[c]);
          highest = std::max(highest, b[c]);
        }
        const float gain = target / std::max(highest - lowest, 40.0f);
        // The lightness's difference from the local mean's takes the gain that brings the
        // neighbourhood's range to the target's, so the mean's smoothness is the scale of the
        // contrast that is spread. Every channel moves by it alike, so hues stay; the levels
        // are carried onto the target's.
        float light = 0, mean_light = 0;
        for (int c = 0; c < colours; ++c) {
          light += weights[c] * static_cast<float>(levels[first + c]);
          mean_light += weights[c] * m[first + c];
        }
        const float spread = (gain - target / 255.0f) * (light - mean_light);
        for (int c = first; c < first + channels; ++c) {
          const auto v = static_cast<float>(levels[c]);
          if (c >= first + colours) {
            o[c] = levels[c];  // alpha stays
            continue;
          }
          const float stretched = low + v * (target / 255.0f) + spread;
          float value = v + amplitude * (stretched - v);
          if (s.cut) {
            value = std::clamp(value, static_cast<float>(s.min), static_cast<float>(s.max));
          }
          o[c] = cv::saturate_cast<uchar>(value);
        }
      }
    }
  });
  return out;
}

cv::Mat glow(const cv::Mat& sharp, const cv::Mat& blurred, double smoothness) {
  const cv::Mat screened = blend(blurred, sharp, efx::BlendMode::Screen);
  cv::Mat difference;
  cv::absdiff(luminance(sharp), luminance(blurred), difference);
  cv::Mat weight;
  const double reach = (4 + 252 * std::clamp(smoothness, 0.0, 1.0)) * unit_of(sharp) / 255;
  difference.convertTo(weight, CV_32F, -1.0 / reach, 1.0);
  cv::max(weight, 0, weight);
  weight.convertTo(weight, CV_8U, 255);
  return mix(sharp, screened, weight);
}

}  // namespace host::pixels
