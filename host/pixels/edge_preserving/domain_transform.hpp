// Edge-preserving filters on the domain transform (Gastal and Oliveira, "Domain Transform for
// Edge-Aware Image and Video Processing", 2011). Range sigmas are in 0..1 of the full scale.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Recursive-filter smoothing, three passes, of any kind; alpha is kept.
cv::Mat wash(const cv::Mat& src, double sigma_s, double sigma_r);

// The luminance's detail over its edge-preserving base, tripled, added back to every channel.
// 8-bit colour out.
cv::Mat enhance_details(const cv::Mat& src, double sigma_s, double sigma_r);

// Normalised-convolution smoothing with dark outlines where the smoothed colour changes. 8-bit
// colour out.
cv::Mat stylised(const cv::Mat& src, double sigma_s, double sigma_r);

// The length of the domain transform's smoothing windows as lightness, times `shade`: grey when
// `grey`, else the luminance under the picture's own chroma. 8-bit colour out.
cv::Mat pencil_sketch(const cv::Mat& src, double sigma_s, double sigma_r, double shade, bool grey);

}  // namespace host::pixels
