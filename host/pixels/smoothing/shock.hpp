// Shock filtering along the picture's structure, and a picture of that structure.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

struct Shock {
  double rho = 1;       // integration scale of the structure tensor, pixels
  double sigma = 1.5;   // smoothing before the second derivatives, pixels
  double amount = 1;    // 0..1: share of the shocked picture in the output
  int iterations = 10;  // steps of half a pixel
};

// Weickert's coherence-enhancing shock filter: per step every pixel moves half way to the
// dilation of its cross neighbourhood where the second derivative of the smoothed luminance
// along the structure tensor's leading direction is negative, and to the erosion where it is
// positive. The source's kind.
cv::Mat shock(const cv::Mat& src, const Shock& settings);

// Hue from the edge direction, saturation from the coherence, value from the gradient's
// strength: an 8-bit colour picture of the structure tensor field (rho 2, sigma 1).
cv::Mat structure_picture(const cv::Mat& src);

}  // namespace host::pixels
