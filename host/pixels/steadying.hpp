// Video frames steadied along the motion between them.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// `curr` (8-bit colour) corrected towards `prev_styled` carried along the dense optical flow
// from `curr_grey` to `prev_grey` (all of `curr`'s size, the grey ones 8-bit one-channel):
// differences up to about `tolerance` levels are taken out where the flow is consistent.
cv::Mat steadied(const cv::Mat& prev_grey, const cv::Mat& curr_grey, const cv::Mat& prev_styled,
                 const cv::Mat& curr, double tolerance);

}  // namespace host::pixels
