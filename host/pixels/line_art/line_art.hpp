// Line drawings of a picture: contour maps, oriented fibres, straight lines.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Iso-lines of the lightness at `levels` steps from black to white, dark on white, every fifth
// bolder. One channel, 8-bit.
cv::Mat contour_map(const cv::Mat& src, double levels);

struct Fibres {
  int orientations = 5;
  double length = 30;    // pixels along
  double thickness = 2;  // pixels across
  double amplitude = 1;  // of the glow
  double bright_boost = 0;
};
// The picture smeared along the strongest of several directions and glowing where one stands
// out. Colour of the source's depth.
cv::Mat fibres(const cv::Mat& src, const Fibres& settings);

// A box blur `length` long and `thickness` wide (fractions too, 1 and below one pixel) along
// `degrees`, twice, on a float picture.
cv::Mat oriented_blur(const cv::Mat& f, double degrees, double length, double thickness);

struct HoughLines {
  double low = 50, high = 150;  // Canny thresholds on 0..255
  double thickness = 2;         // pixels
  cv::Scalar colour;            // BGR
};
// The picture's straight lines drawn over `canvas` (a copy of it is returned).
cv::Mat hough_sketch(const cv::Mat& src, const cv::Mat& canvas, const HoughLines& lines);

}  // namespace host::pixels
