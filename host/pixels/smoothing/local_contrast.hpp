// Local normalisation of contrast and the glow of a blurred copy.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

struct LocalNormalisation {
  double amplitude = 1;     // 0 keeps the picture; the share 1 - e^(-1.7 amplitude) is mixed in
  double radius = 8;        // neighbourhood, pixels
  double neigh_smooth = 4;  // smoothing of the local extremes; below 1 a fraction of the side
  double avg_smooth = 4;    // smoothing of the local mean; likewise
  bool cut = true;          // clip to min..max
  double min = 0, max = 255;
};

// An 8-bit picture stretched about its local mean by the gain that brings the local range, one
// for all channels, to min..max.
cv::Mat normalise_locally(const cv::Mat& img, const LocalNormalisation& settings);

// Screen of the blurred copy over the sharp picture, fading out where they differ by more than
// about 4 + 252 * `smoothness` levels.
cv::Mat glow(const cv::Mat& sharp, const cv::Mat& blurred, double smoothness);

}  // namespace host::pixels
