// Turns: a picture rotated about its centre with smooth outlines.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// The size of the box around `size` turned by `angle` degrees, in whole pixels.
cv::Size turned_box(cv::Size size, double angle);

// `src` turned by `angle` degrees (counter-clockwise on screen) about its centre onto a picture
// of `size` and of `src`'s kind, centre on centre, `outside` around it. `cubic` resamples
// bicubically, else bilinearly; the outline blends into `outside` over a pixel.
cv::Mat turned(const cv::Mat& src, double angle, bool cubic, cv::Size size, cv::Scalar outside);

// `src` turned as above onto a float colour+alpha layer (0..255) of its own size: the alpha is
// the turned picture's coverage, and the colours run on past the outline so that the layer has
// no dark fringe when laid over another picture.
cv::Mat turned_layer(const cv::Mat& src, double angle, bool cubic);

}  // namespace host::pixels
