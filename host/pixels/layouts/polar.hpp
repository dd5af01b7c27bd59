// Polar transforms and rolls: a picture unrolled about its centre and rolled back.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// The polar picture of `src` at `size`: radius along x (0 to half of `src`'s width), angle along
// y (a whole turn over the height, from the radius to the right of the centre, clockwise on
// screen). Beyond the source its edge pixels continue.
cv::Mat to_polar(const cv::Mat& src, cv::Size size);

// Draws the polar picture `polar` back over the disc inscribed in `dst`, the angle wrapping so
// that no seam shows. With `keep_outside` the rim is smooth and `dst` keeps its pixels outside
// the disc; otherwise the outermost ring continues into the corners. `polar` and `dst` share
// their kind.
void from_polar(const cv::Mat& polar, cv::Mat& dst, bool keep_outside);

// `src` rolled by `amount` rows down (or columns to the right), wrapping around.
cv::Mat rolled(const cv::Mat& src, int amount, bool horizontal);

}  // namespace host::pixels
