// Patterns: shapes packed by detail, and knitted stitches.
#pragma once

#include <opencv2/core.hpp>

#include "efx/image_layer/patterns.hpp"
#include "host/pixels/placement.hpp"

namespace host::pixels {

// Shapes of the picture's colours packed over `canvas` (8-bit colour, drawn in place).
void packed_shapes(const cv::Mat& src, cv::Mat& canvas, efx::PackedShape shape, double fill,
                   double maxsize, double minsize);

struct Stitches {
  double w = 12, h = 10;   // cell, pixels
  double pw = 9, ph = 16;  // stitch, pixels
  double fill = -1;        // -1 filled, else the outline width
  double depth = 0.5;      // 0..1 shading
};
// Knitted stitches of the picture's colours over `canvas` (8-bit colour, drawn in place), in rows
// laid from the corner of the whole picture of `place`, `canvas` the piece at its origin.
void stitched(const cv::Mat& src, cv::Mat& canvas, const Stitches& stitches,
              const Placement& place);

}  // namespace host::pixels
