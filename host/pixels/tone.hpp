// Tone: thresholds, grey looks and regions filled with their mean colour.
#pragma once

#include <opencv2/core.hpp>

#include "host/pixels/placement.hpp"

namespace host::pixels {

// One channel: type 0 white above `level`, 1 the inverse, 2 truncated, 3 to-zero, 4 to-zero
// inverse; a colour picture goes grey first.
cv::Mat threshold_grey(const cv::Mat& src, int type, double level);

// Every 8-connected region of white (above 127) and of black in `regions` takes the mean of
// `img` over it.
cv::Mat means_by_region(const cv::Mat& regions, const cv::Mat& img);

// A pencil sketch: the grey picture dodged by its blurred negative, `size` the blur's sigma,
// darkened by the power `amplitude`. Three channels, 8-bit.
cv::Mat pencil(const cv::Mat& src, double size, double amplitude);

struct Light {
  double ambient = 1,  // light where the relief faces the lamp: 1 keeps the colours
      specular_lightness = 0.2, specular_size = 0.2;
  double smoothness = 1, darkness = 0.5;
  cv::Point3d at{0.5, 0.5, 3};  // fractions of the picture; z in picture widths
};
// The luminance as a lit height field, the picture's colours lit by it. The lamp and the scale
// are those of the whole picture of `place`, `src` the piece at its origin.
cv::Mat lit_relief(const cv::Mat& src, const Light& light, const Placement& place);

}  // namespace host::pixels
