// Colour: brightness, contrast and gamma, Hald colour tables, equalisation and histogram
// matching.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Brightness, contrast and gamma as percentages -100..100 (0, 0, 0 changes nothing).
cv::Mat bright_contrast_gamma(const cv::Mat& src, double brightness, double contrast, double gamma);
// The level of a Hald table of `size` (L with a side of L^3), or 0 when it is not one.
int hald_level(cv::Size size);
// `img` (8-bit or float, 3 or 4 channels; alpha stays) recoloured through the Hald table.
cv::Mat hald_lookup(const cv::Mat& img, const cv::Mat& clut);
// Equalised lightness, hue and saturation kept.
cv::Mat equalised(const cv::Mat& src);
// Each channel of `a` with the histogram of that channel of `b`.
cv::Mat histogram_matched(const cv::Mat& a, const cv::Mat& b);

}  // namespace host::pixels
