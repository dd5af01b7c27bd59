// The sprite stamper: a picture with alpha laid onto a canvas, scaled, turned, tinted and faded.
#pragma once

#include <opencv2/core.hpp>
#include <optional>

namespace host::pixels {

struct Stamp {
  cv::Point2f centre;  // where the sprite's centre lands, canvas pixels
  double scale = 1;    // factor on the sprite's size
  double angle = 0;    // turn, degrees, counter-clockwise
  double opacity = 1;  // factor on the sprite's alpha, 0..1
  // When set, the sprite's colours are multiplied by this colour (white keeps them).
  std::optional<cv::Scalar> tint;
};

// A sprite for stamping: 8-bit with alpha. Grey pictures become white with the grey as alpha,
// colour pictures become opaque.
cv::Mat as_sprite(const cv::Mat& picture);

// Lays `sprite` (8-bit, 4 channels) onto `canvas` (8-bit, 1, 3 or 4 channels, which keeps its
// alpha) by its alpha; what falls outside the canvas is clipped.
void stamp(cv::Mat& canvas, const cv::Mat& sprite, const Stamp& how);

}  // namespace host::pixels
