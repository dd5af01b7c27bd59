// Structure-following smoothing: the structure tensor's edge direction, and smoothing along it.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Per pixel the unit tangent of the structure (along edges) and the coherence in 0..1, from
// the gradients of the luminance smoothed by `sigma` and the tensor integrated over `rho`.
struct TangentField {
  cv::Mat tx, ty;     // CV_32F
  cv::Mat coherence;  // CV_32F
};
TangentField tangent_field(const cv::Mat& img, double rho, double sigma);

// Line-integral smoothing: every pixel becomes the Gaussian-weighted mean of the samples along
// the streamline of `field` through it, the Gaussian of `length` pixels. Float in, float out.
// Where the structure is not coherent (corners, texture, noise) the length shrinks to
// `incoherent_share` of itself, so that coherent lines are drawn out while features are kept.
// A field moved in is let go before the smoothing, its tangents reused for the steps.
cv::Mat smooth_along(const cv::Mat& img, TangentField field, double length,
                     double incoherent_share = 1);

}  // namespace host::pixels
