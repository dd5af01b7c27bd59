// Gaussian blur whose cost hardly grows with its radius.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Gaussian of `sigma` pixels (fractional allowed); 0 or less returns `src`. Small sigmas are
// exact; larger ones are three box passes, within a level of the true Gaussian.
cv::Mat gaussian(const cv::Mat& src, double sigma);

}  // namespace host::pixels
