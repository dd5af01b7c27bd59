// Gaussian blur whose cost hardly grows with its radius.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Gaussian of `sigma` pixels (fractional allowed); 0 or less returns `src`. Small sigmas are
// exact; larger ones are three box passes, within a level of the true Gaussian.
cv::Mat gaussian(const cv::Mat& src, double sigma);
// The same blur of `img` in place, the same values; a float picture blurred by boxes needs one
// spare picture instead of two.
void gaussian_in_place(cv::Mat& img, double sigma);
// OpenCV's exact Gaussian of `sigma` pixels, its sigma bounded so that the kernel's size stays
// in range: a blur far wider than the picture is flat already.
void exact_gaussian(const cv::Mat& src, cv::Mat& dst, double sigma);

}  // namespace host::pixels
