// Sticker pictures fitted to boxes on a face: stretched onto a turned box, laid by their alpha
// or blended in a mode, optionally with a hole cut where a feature must show through.
#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

#include "efx/image_layer/types.hpp"

namespace host::pixels {

// A box on the canvas: its centre, its size along its own axes, turned `angle` degrees
// counter-clockwise.
struct TurnedBox {
  cv::Point2d centre;
  double width = 0, height = 0;
  double angle = 0;
};

// The axes of a frame turned `angle` degrees counter-clockwise, in picture coordinates (y down).
cv::Point2d across_axis(double angle);
cv::Point2d down_axis(double angle);
// The box spanned by `points` in the frame turned `angle` degrees.
TurnedBox box_around(const std::vector<cv::Point2d>& points, double angle);

// Stretches `sticker` (any kind; grey is white with the grey as alpha) onto `box` of `canvas`
// (8-bit, 3 or 4 channels), at `opacity` 0..1 times its alpha, blended in `mode` when given.
// Where `hole` (a polygon on the canvas) lies, the sticker is left out.
void lay_sticker(cv::Mat& canvas, const cv::Mat& sticker, const TurnedBox& box, double opacity,
                 std::optional<efx::BlendMode> mode, const std::vector<cv::Point2d>& hole = {});

}  // namespace host::pixels
