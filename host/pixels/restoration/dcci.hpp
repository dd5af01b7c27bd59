// 2x enlargement by directional cubic convolution interpolation (Zhou, Shen and Dong, "Image
// zooming using directional cubic convolution interpolation", IET Image Processing, 2012).
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// `src` at twice its width and height; source pixel (x, y) lands on (2x, 2y). `exponent` is the
// power k of the smooth-area weights 1 / (1 + G^k) (the paper's 5).
cv::Mat dcci_2x(const cv::Mat& src, double exponent);

}  // namespace host::pixels
