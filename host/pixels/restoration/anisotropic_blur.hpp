// Edge-preserving blur along the picture's structure: a tensor field from the structure tensor
// and a line-integral blur along it (after Tschumperle's curvature-preserving smoothing).
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

struct AnisotropicBlurSettings {
  double sharpness = 0.1, anisotropy = 1, alpha = 1.25, sigma = 10;
  double amplitude = 60, dl = 0.8, da = 30, gauss_prec = 2;
  bool linear = false;  // bilinear samples along the streamlines, else the nearest pixel
  bool uniform = true;  // every step weighs alike, else by a Gaussian
};

// Same size and kind as `src` (8-bit or float, any channel count).
cv::Mat anisotropic_blur(const cv::Mat& src, const AnisotropicBlurSettings& settings);

}  // namespace host::pixels
