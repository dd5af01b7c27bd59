// Contour tracing: the lines of a picture, whatever its size.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/contours/contours.hpp"

namespace {

using namespace host::pixels;

double traced_length(const cv::Mat& picture, double level) {
  double total = 0;
  for (const Contour& line : trace_contours(picture, {.level = level})) {
    total += length_of(line);
  }
  return total;
}

// A dark disc on a light ground, and the same picture enlarged: the smoothing grows with the
// size, so the enlargement has the same lines, each as much longer, at every level.
TEST(Contours, AnEnlargedPictureTracesTheSameLines) {
  cv::Mat small(384, 512, CV_8UC3, cv::Scalar::all(220));
  cv::circle(small, {256, 192}, 120, cv::Scalar(60, 70, 80), cv::FILLED, cv::LINE_AA);
  cv::GaussianBlur(small, small, cv::Size(), 1.0);
  cv::Mat large;
  cv::resize(small, large, {}, 3, 3, cv::INTER_CUBIC);
  const double rim = 2 * CV_PI * 120;
  for (const double level : {215.0, 235.0}) {
    EXPECT_NEAR(traced_length(small, level), rim, 0.15 * rim) << "level " << level;
    EXPECT_NEAR(traced_length(large, level), 3 * rim, 0.15 * 3 * rim) << "level " << level;
  }
  // A level below the rim's contrast traces nothing at either size.
  EXPECT_EQ(traced_length(small, 120), 0);
  EXPECT_EQ(traced_length(large, 120), 0);
}

}  // namespace
