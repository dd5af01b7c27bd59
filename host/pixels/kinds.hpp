// Kinds of pictures: channel counts and depths, and the conversions between them.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// The converters below give `m` itself, its pixels shared, when it is of the kind or size asked
// for: their result is for reading. A result that is to be written in place is taken through
// `writable` first, or made as the output of an operation into a picture of its own.
//
// `m` with `channels` channels (1, 3 or 4) of depth CV_8U or CV_32F. Grey comes from the
// luminance, grey goes to colour by repetition, an added alpha is 255 at any depth.
cv::Mat as_kind(const cv::Mat& m, int channels, int depth);
inline cv::Mat like(const cv::Mat& m, const cv::Mat& kind) {
  return as_kind(m, kind.channels(), kind.depth());
}
// `m` converted to `type` (its channel count the same), each value times `scale` and saturated,
// on all cores: OpenCV's convertTo runs on one.
cv::Mat converted(const cv::Mat& m, int type, double scale);
// A copy of `m` in memory that can only be read: a write to its pixels, by any path, stops the
// program at once rather than changing what every picture that shares them shows. The layer
// keeps the pictures it loads from slots so.
cv::Mat read_only_copy(const cv::Mat& m);
// Whether `m`'s pixels lie in such memory.
bool is_read_only(const cv::Mat& m);
// Whether `m` alone holds its pixels, which it may then write in place: not a view of a host's
// buffer, not read-only, and shared with no other picture.
bool sole_holder(const cv::Mat& m);
// `m` if it alone holds its pixels, else a copy of them: a picture that may be written in place
// without changing any other.
cv::Mat writable(cv::Mat m);
// The full-scale value of a depth: 255 for 8-bit, 1 for float.
inline double unit_of_depth(int depth) {
  return depth == CV_8U ? 255.0 : 1.0;
}
inline double unit_of(const cv::Mat& m) {
  return unit_of_depth(m.depth());
}
// `m` scaled (by area when shrinking) to exactly `size`.
cv::Mat fitted(const cv::Mat& m, cv::Size size);
// The size a picture of `size` scaled by `factor` takes: rounded and at least one pixel each
// way, so that a strong shrink of a thin picture still leaves a picture. It is scaled by the
// factor itself where that leaves a pixel each way, else to the size.
struct Scaling {
  cv::Size size;
  bool by_factor;
};
Scaling scaling_of(cv::Size size, double factor);
// `m` scaled by `factor` both ways, to the size `scaling_of` gives.
cv::Mat scaled(const cv::Mat& m, double factor, int interpolation);
// `m` cut from its top-left corner, or repeated, to exactly `size`.
cv::Mat cropped_or_repeated(const cv::Mat& m, cv::Size size);
// Luminance, one channel of the same depth.
cv::Mat luminance(const cv::Mat& m);

}  // namespace host::pixels
