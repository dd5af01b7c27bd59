// Regions: flat colour regions, quadtree boxes, cartoon cels, and displacement by a map.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

cv::Mat colour_regions(const cv::Mat& picture, int colours, double outline_threshold,
                       bool outline_by_otsu, const cv::Scalar& outline);

struct BoxSettings {
  double calm = 20;  // the most standard deviation of grey inside a box
  int levels = 8;    // posterisation a channel
  bool outline = true;
  double gap = 1, thickness = 1;
  cv::Scalar line;
  bool otsu_splits = false;
};
// Draws the boxes of `picture` over `canvas` (8-bit colour, the picture's size or not).
void draw_boxes(const cv::Mat& picture, cv::Mat& canvas, const BoxSettings& settings);

cv::Mat cartoon(const cv::Mat& picture, double line_size, double shadow);

cv::Mat displaced(const cv::Mat& src, const cv::Mat& map, double amount_x, double amount_y);

}  // namespace host::pixels
