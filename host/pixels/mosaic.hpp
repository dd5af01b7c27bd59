// A mosaic of square glazed tiles with grout between them.
#pragma once

#include <opencv2/core.hpp>

#include "host/pixels/placement.hpp"

namespace host::pixels {

// Tiles `tile` pixels wide (fractional sizes keep their spacing), each the mean colour beneath,
// shaded from its top-left to its bottom-right edge and a little lighter or darker by a hash of
// its place; grout `grout` pixels wide of grey `grout_level`. 8-bit colour. The tiles are laid
// from the top-left corner of the whole picture of `place`, `src` the piece at its origin; a
// tile's colour is the mean of `whole` beneath it where that whole picture is given, else of
// the part of it on `src`.
cv::Mat mosaic(const cv::Mat& src, double tile, double grout, double grout_level,
               const Placement& place, const cv::Mat& whole);

}  // namespace host::pixels
