// Channels: alpha windows, ramps and products written into one channel of a picture.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// One channel of `size` (float, 0..255) holding a centred square window: 255 in the middle,
// falling smoothly to 0 at the edges over `fade` (0..1) of the half side; 0 is a hard square.
cv::Mat square_window(cv::Size size, double fade);

// A one-channel float ramp of `size`, `first` on the top row and `last` on the bottom one.
cv::Mat row_ramp(cv::Size size, double first, double last);

// `img` with channel `channel` replaced by `plane` (one channel, same size); an alpha channel
// (3) is added first when it is missing, opaque.
cv::Mat with_channel(const cv::Mat& img, int channel, const cv::Mat& plane);

// Channel `channel` of the float `img` times the float `plane` (one channel, same size), in place.
void multiply_channel(cv::Mat& img, int channel, const cv::Mat& plane);

// Channel `channel` of `img`, as float.
cv::Mat channel_of(const cv::Mat& img, int channel);

}  // namespace host::pixels
