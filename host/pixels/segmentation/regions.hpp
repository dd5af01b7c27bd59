// Graph segmentation (Felzenszwalb and Huttenlocher, 2004) at a bounded working size, with the
// regions' outlines scaled back to the picture.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace host::pixels {

struct SegmentSettings {
  double sigma = 0.5;      // pre-smoothing of the picture, pixels at working size (0..5)
  double k = 300;          // scale of the merge threshold: larger gives larger regions (1..10000)
  double min_size = 100;   // smallest region, pixels of the picture (merged into a neighbour)
  int working_side = 640;  // longer side of the working size, pixels
};

// The regions of a picture. Labels are at the working size; outlines are in picture pixels.
struct Regions {
  cv::Mat labels;  // CV_32S, 0..count-1, at the working size
  int count = 0;
  cv::Size picture;             // the picture's size
  double scale = 1;             // picture pixels per working pixel
  std::vector<cv::Vec3d> mean;  // mean colour of each region, of the picture's channels
  std::vector<int> area;        // pixels at working size
  std::vector<cv::Rect> box;    // bounding box at working size
};

// Segments an 8-bit or float picture of 1, 3 or 4 channels (colour is read from its first three).
Regions segment(const cv::Mat& src, const SegmentSettings& settings);

// The picture with each region filled with its mean colour, at the picture's size and kind
// (8-bit, 3 channels); edges between regions are smooth where the labels were scaled up.
cv::Mat mean_colours(const Regions& regions);

// The outer outline of one region, and of the holes in it, in picture pixels.
struct Outline {
  int region = 0;
  std::vector<cv::Point2f> points;  // closed; in picture pixels
  bool hole = false;
};

// Outlines of every region, simplified by Douglas-Peucker with `tolerance` picture pixels
// (0 keeps the traced staircase), largest regions first. Regions smaller than `min_area`
// working pixels give none.
std::vector<Outline> outlines(const Regions& regions, double tolerance, int min_area = 4);

// A contour traced at the working size, simplified by Douglas-Peucker with `tolerance` working
// pixels (0 keeps the staircase, as does a simplification to fewer than three points), in
// picture pixels: its points lie `offset` from the working pixels, which are `scale` picture
// pixels wide.
std::vector<cv::Point2f> picture_outline(const std::vector<cv::Point>& contour, double tolerance,
                                         double scale, cv::Point offset);

// Integer points in picture pixels times 2^shift, for the anti-aliased drawing of OpenCV.
constexpr int kDrawShift = 4;
std::vector<cv::Point> draw_points(const std::vector<cv::Point2f>& points);

}  // namespace host::pixels
