// White balance on a share of the brightest pixels.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// The mean colour of the brightest `percent` (1..100) of the pixels made neutral, the brightness
// kept. Same kind as the source.
cv::Mat white_balanced(const cv::Mat& src, double percent);

}  // namespace host::pixels
