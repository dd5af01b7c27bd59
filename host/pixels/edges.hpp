// Edges: gradient pictures, relief and sharpening.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// The luminance (0..255) blurred by `blur`, its unnormalised 3 x 3 Sobel magnitude times
// `scale`: one channel, 8-bit.
cv::Mat edge_strength(const cv::Mat& src, double blur, double scale);
// Each channel's 3 x 3 Sobel magnitude, halved: bright edges on black, 8-bit colour.
cv::Mat channel_edges(const cv::Mat& src);
// Each channel plus `amount` times the luminance's slope along a light from the top left
// (in the picture's units). The kind is kept.
cv::Mat embossed(const cv::Mat& src, double amount);
// Inverse diffusion (`shock` false): the Laplacian subtracted, scaled so that its largest
// magnitude is `amount`; or a shock filter (`shock` true). Float pictures are not clamped.
cv::Mat sharpened(const cv::Mat& src, double amount, bool shock);
// The largest magnitude that `sharpened` scales the picture's change by: its Laplacian's, or for
// the shock filter its gradient's; and the sharpening scaled by a `peak` given instead (as a
// whole picture's, for a part of it).
double sharpening_peak(const cv::Mat& src, bool shock);
cv::Mat sharpened(const cv::Mat& src, double amount, bool shock, double peak);

}  // namespace host::pixels
