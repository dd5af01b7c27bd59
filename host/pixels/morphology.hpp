// Flat dilation and erosion whose cost hardly grows with the tool's radius.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

enum class ToolShape { square, cross, disc };

// Each value the largest (`dilate`) or smallest of those under the tool centred on it: a square
// or cross 2 `radius` + 1 pixels across, or a disc of `radius` pixels. Beyond the picture the
// edges repeat. Any depth and channel count; the kind is kept. Squares and crosses are exact
// for every radius; a disc is exact up to a radius of 3, an octagon up to 7, and beyond it a
// sixteen-sided polygon within about 2 percent of the disc's radius: sums of lines (van Herk and
// Gil-Werman), so that every radius costs about the same.
cv::Mat morphology(const cv::Mat& src, ToolShape shape, int radius, bool dilate);

}  // namespace host::pixels
