// The full-scale value of a picture: float pictures come on 0..1 or on 0..255.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// 255 for 8-bit; for float, 1 when no value is above 1.5 (a picture on 0..1), else 255.
double full_scale(const cv::Mat& m);

}  // namespace host::pixels
