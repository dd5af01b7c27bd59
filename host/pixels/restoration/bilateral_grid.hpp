// Bilateral smoothing on a bilateral grid (Paris and Durand, 2006; Chen, Paris and Durand, 2007).
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Each channel smoothed over `sigma_s` pixels among values within about `sigma_r` of its own
// (levels of 0..255; float pictures are taken on 0..1). Same size and kind.
cv::Mat bilateral_grid(const cv::Mat& src, double sigma_s, double sigma_r);

}  // namespace host::pixels
