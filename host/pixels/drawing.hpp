// Drawing: gradients, discs, colour tables and channel products.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// A picture of `like`'s size and kind filled with a linear ramp from `first` to `second`
// (blue, green, red, alpha) along `angle` degrees: 90 left to right, 0 top to bottom.
cv::Mat linear_gradient(const cv::Mat& like, const cv::Scalar& first, const cv::Scalar& second,
                        double angle);

// An anti-aliased filled disc, drawn in place; any kind.
void disc(cv::Mat& img, cv::Point2d centre, double radius, const cv::Scalar& colour);

// Entries `first`..`last` of a 256-entry colour table set to `colour`, the `feather` entries
// below `first` ramping towards it from what they hold.
void set_table_band(cv::Mat& table, const cv::Scalar& colour, int first, int last, double feather);

// Channel `channel` of 8-bit `img` times the 8-bit one-channel `factor` of its size.
cv::Mat channel_times(const cv::Mat& img, int channel, const cv::Mat& factor);

}  // namespace host::pixels
