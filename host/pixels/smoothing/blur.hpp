// Gaussian blur whose cost hardly grows with its radius.
#pragma once

#include <functional>
#include <opencv2/core.hpp>

namespace host::pixels {

// Gaussian of `sigma` pixels (fractional allowed); 0 or less returns `src`. Small sigmas are
// exact; larger ones are three box passes, within a level of the true Gaussian.
cv::Mat gaussian(const cv::Mat& src, double sigma);
// gaussian(convert(src), sigma), where `convert` changes the kind or the scale of rows of `src`
// pixel by pixel: a blur that is exact is made a band of rows at a time from converted bands,
// so that the converted picture never exists whole beside its blur, and a wider one is made in
// the converted picture. The same values.
cv::Mat gaussian(const cv::Mat& src, double sigma,
                 const std::function<cv::Mat(const cv::Mat&)>& convert);
// The same blur of `img` in place, the same values; a float picture blurred by boxes needs one
// spare picture instead of two.
void gaussian_in_place(cv::Mat& img, double sigma);
// OpenCV's exact Gaussian of `sigma` pixels, its sigma bounded so that the kernel's size stays
// in range: a blur far wider than the picture is flat already.
void exact_gaussian(const cv::Mat& src, cv::Mat& dst, double sigma);

}  // namespace host::pixels
