// Palettes: the colours of a picture, and pictures mapped onto them.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace host::pixels {

// The distinct colours of an 8-bit colour picture, or, when it has more than `most`, `most`
// colours by median cut (boxes split at the median of their widest channel, each box its mean).
std::vector<cv::Vec3b> palette_of(const cv::Mat& picture, int most = 256);

// Every pixel of an 8-bit colour picture replaced by the palette's colour nearest in CIE Lab.
// Colours are matched on a 64-level grid per channel, within two levels of the exact match.
cv::Mat nearest_colours(const cv::Mat& img, const std::vector<cv::Vec3b>& palette);

}  // namespace host::pixels
