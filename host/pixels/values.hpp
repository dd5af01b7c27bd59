// Values: look-up tables and stretches.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Each value v (0..255) of an 8-bit picture replaced by entry v of `lut` read along its longer
// side: its channel c for channel c of a colour picture, its luminance for a grey one.
cv::Mat looked_up(const cv::Mat& src, const cv::Mat& lut);
// An 8-bit picture stretched over 0..255, all channels by the same line.
cv::Mat stretched(const cv::Mat& src);
// The same line taken from a range of values `lo`..`hi` given (as those of a whole picture that
// `src` is part of); a range that is empty leaves the picture as it is.
cv::Mat stretched(const cv::Mat& src, double lo, double hi);
// Channel `channel` of `img` (8-bit or float) times `factor`, in place, rounded and saturated as
// cv::Mat::convertTo does it for a plane of its own.
void multiply_channel(cv::Mat& img, int channel, double factor);

}  // namespace host::pixels
