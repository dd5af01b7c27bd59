// Levels: error diffusion and palettes.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Floyd-Steinberg error diffusion of each channel to 0 or 255, the tone `level` (0..255) coming
// out as half dots; 8-bit with the channels of `src` (alpha kept).
cv::Mat diffused(const cv::Mat& src, double level);

// `src` in `n` colours (1..256): median cut, refined by three rounds of k-means, every pixel
// its nearest palette entry. 8-bit, three channels.
cv::Mat quantized(const cv::Mat& src, int n);

}  // namespace host::pixels
