// Print looks: halftone screens, engraved lines, dot-matrix printing, error diffusion.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Lightness 0..1 of any picture, one channel, float.
cv::Mat tone_of(const cv::Mat& src);

struct Engraving {
  double spacing = 12;   // between line centres, pixels
  double smoothing = 5;  // of the tone that steers the lines, pixels
  double angle = 30;     // of the lines, degrees
  double bend = 25;      // push across the lines from black to white, pixels
};
// `colour` (BGR) cut by black lines as wide as the picture is dark. 8-bit colour.
cv::Mat engraved(const cv::Mat& src, const cv::Scalar& colour, const Engraving& lines);

struct Halftone {
  bool square = false;
  cv::Size2d cell{8, 8};  // pixels
  double angle = 45;      // degrees
  cv::Scalar ink, paper;  // BGR
};
// Area-true dots of `ink` on `paper` in a rotated screen. 8-bit colour.
cv::Mat halftone(const cv::Mat& src, const Halftone& screen);

struct DotMatrix {
  double max_thickness = 6;  // largest dot diameter, pixels
  cv::Size2d cell{6, 6};     // pixels
  double spacing = 2;        // paper between rows, pixels
  cv::Scalar ink, paper;     // BGR
};
// One dot per cell, its area the cell's mean darkness. 8-bit colour.
cv::Mat dot_matrix(const cv::Mat& src, const DotMatrix& printer);

// Atkinson error diffusion of the picture's lightness to 0 and full scale, at `level` 0..255.
// One channel of the source's depth.
cv::Mat atkinson(const cv::Mat& src, double level);

}  // namespace host::pixels
