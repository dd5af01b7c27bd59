// Ink: the length of colours, the extended difference of Gaussians and three-tone prints.
#pragma once

#include <opencv2/core.hpp>

#include "efx/image_layer/ink.hpp"

namespace host::pixels {

// sqrt(b^2 + g^2 + r^2) of each pixel (the first three channels; a grey picture's absolute
// value), one-channel float in the source's units.
cv::Mat colour_length(const cv::Mat& src);

// The colour length of the bilinear enlargement of the float `src` to `size` (as `fitted`
// makes it), the same values, with the enlargement made a row at a time.
cv::Mat enlarged_colour_length(const cv::Mat& src, cv::Size size);

// Largest value over all channels.
double largest_value(const cv::Mat& img);

// XDoG of a one-channel float picture 0..1 (Winnemöller, Kyprianidis and Olsen 2012): the
// sharpened difference (1 + p) G(sigma) - p G(k sigma), smoothed along the edge tangent flow,
// through the soft threshold 1 if s >= threshold, else 1 + tanh(phi (s - threshold)). Each
// further pass works on the source darkened by the last pass's lines. Float 0..1.
cv::Mat xdog(const cv::Mat& grey, const efx::XDoG& settings, int passes);

// Three tones of one hue by the luminance of an 8-bit colour photo, its XDoG lines multiplied
// over them. 8-bit colour.
cv::Mat three_tones(const cv::Mat& photo, const efx::ThreeTone& tones, const efx::XDoG& lines);

}  // namespace host::pixels
