// Local warps of a picture around a point.
#pragma once

#include <opencv2/core.hpp>

#include "efx/image_layer/warp.hpp"

namespace host::pixels {

// `src` with `warp` applied inside its radius (backward mapping, bilinear, edges repeated).
cv::Mat liquified(const cv::Mat& src, const efx::Warp& warp);

}  // namespace host::pixels
