/*
 * Finds a lightness threshold from a histogram, averages the colour of the pixels at or above it,
 * and scales each channel so that this average turns grey. The work is done in floats on a 0..255
 * scale, then converted back.
 */
#include "host/pixels/white_balance.hpp"

#include <algorithm>
#include <array>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat white_balanced(const cv::Mat& src, double percent) {
  if (src.channels() < 3) {
    return src.clone();
  }
  cv::Mat bgr;
  as_kind(src, 3, CV_32F).convertTo(bgr, CV_32F, 255.0 / unit_of(src));
  cv::Mat grey;
  cv::cvtColor(bgr, grey, cv::COLOR_BGR2GRAY);
  // The lightness above which the brightest share lies, from a histogram of 256 bins.
  std::array<double, 256> histogram{};
  for (int y = 0; y < grey.rows; ++y) {
    const float* g = grey.ptr<float>(y);
    for (int x = 0; x < grey.cols; ++x) {
      histogram[static_cast<std::size_t>(std::clamp(g[x], 0.0f, 255.0f))] += 1;
    }
  }
  const double wanted = grey.total() * std::clamp(percent, 1.0, 100.0) / 100;
  double counted = 0;
  int from = 255;
  // Bins are taken whole from the top, so the share used can exceed `percent`.
  for (; from > 0; --from) {
    counted += histogram[static_cast<std::size_t>(from)];
    if (counted >= wanted) {
      break;
    }
  }
  const cv::Scalar white = cv::mean(bgr, grey >= from);
  const double level = (white[0] + white[1] + white[2]) / 3;
  cv::Mat out = bgr.clone();
  std::vector<cv::Mat> channels;
  cv::split(out, channels);
  for (int c = 0; c < 3; ++c) {
    // A mean of (200, 180, 220) has level 200 and gains of about 1, 1.11 and 0.91; the floor of 1
    // prevents division by zero.
    channels[c] *= std::clamp(level / std::max(white[c], 1.0), 0.25, 4.0);
  }
  cv::merge(channels, out);
  cv::Mat result;
  out.convertTo(result, CV_MAKETYPE(src.depth() == CV_8U ? CV_8U : CV_32F, 3),
                unit_of(src) / 255.0);
  // Alpha comes straight from the source, untouched by the gains.
  if (src.channels() == 4) {
    result = as_kind(result, 4, result.depth());
    cv::Mat alpha;
    cv::extractChannel(src, alpha, 3);
    cv::insertChannel(alpha, result, 3);
  }
  return result;
}

}  // namespace host::pixels
