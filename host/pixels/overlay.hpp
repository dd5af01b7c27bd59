// Pictures with alpha laid over others, and the alpha of a picture.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Lays `top` over `region` (of one size) in place by `top`'s alpha (opaque without one). The
// region keeps its kind; its alpha, where it has one, becomes a + b (1 - a).
void lay_over(const cv::Mat& top, cv::Mat& region);
// The alpha of a picture as one 8-bit channel: channel 3, or opaque without one.
cv::Mat alpha_of(const cv::Mat& img);

}  // namespace host::pixels
