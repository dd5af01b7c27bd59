// Sharpening by inverse diffusion or a shock filter, and deblurring by regularised descent.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

struct SharpenSettings {
  double amplitude = 100;  // levels of 0..255
  bool shock = false;
  double edge = 1;              // levels per pixel
  double alpha = 0, sigma = 0;  // pixels
};

// Same size and kind; values stay within the picture's own range.
cv::Mat sharpened(const cv::Mat& src, const SharpenSettings& settings);

struct DeblurSettings {
  double sigma = 2;  // the blur taken out, pixels
  int iterations = 10;
  double dt = 20;    // largest change a step, levels of 0..255
  double reg = 0.1;  // weight of the total variation
};

// Same size and kind.
cv::Mat deblurred(const cv::Mat& src, const DeblurSettings& settings);

}  // namespace host::pixels
