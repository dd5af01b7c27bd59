// Geometry: projective maps with smooth outlines, crops to the visible box, repeats.
#pragma once

#include <array>
#include <opencv2/core.hpp>

namespace host::pixels {

// Corners top-left, top-right, bottom-left, bottom-right, as pixel edges.
using Corners = std::array<cv::Point2d, 4>;

// Draws the quad `from` of `src` onto the quad `to` of `dst` (same kind), with an
// anti-aliased outline, filtering where the map shrinks, nothing from behind the horizon, and
// work only over the quad's bounding box within `dst`.
void warp_onto(const cv::Mat& src, cv::Mat& dst, const Corners& from, const Corners& to);

// `src` shrunk by `factor` both ways, each output pixel the average over its
// area, at the size that `scaled` gives. Separable, the rows of a cell summed first along whole
// rows: it matches OpenCV's area resize to rounding at a fraction of its cost.
cv::Mat area_shrunk(const cv::Mat& src, double factor);

// The box of the pixels whose alpha (or, without alpha, whose value) is above 0, widened by
// `margin` within the picture; the whole picture when none is.
cv::Rect visible_box(const cv::Mat& img, int margin);

// Repeats of `src` over `size` from the top-left, every other one mirrored with `mirror`.
// With `ring_only` only the outer ring of cells is laid over `under` (of `size`).
cv::Mat repeat_tiles(const cv::Mat& src, cv::Size size, bool mirror, bool ring_only,
                     const cv::Mat& under);
// The same laid into `out` (of `src`'s kind) in place, over what it holds.
void lay_tiles(const cv::Mat& src, cv::Mat& out, bool mirror, bool ring_only);

}  // namespace host::pixels
