// Dilation and erosion by lines: squares and crosses give the bytes of OpenCV's direct filter at
// every radius and kind, and a disc grows a dot into a round spot of the radius asked.
#include "host/pixels/morphology.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace {

using host::pixels::morphology;
using host::pixels::ToolShape;

cv::Mat noise(cv::Size size, int type) {
  cv::Mat out(size, type);
  cv::RNG rng(7);
  rng.fill(out, cv::RNG::UNIFORM, 0, 255);
  return out;
}

TEST(Morphology, SquaresAndCrossesMatchTheDirectFilter) {
  const struct {
    ToolShape shape;
    int morph;
  } shapes[] = {{ToolShape::square, cv::MORPH_RECT}, {ToolShape::cross, cv::MORPH_CROSS}};
  for (const auto& s : shapes) {
    for (const int type : {CV_8UC1, CV_8UC3, CV_32FC1, CV_8UC4}) {
      for (const int radius : {1, 7, 8, 13, 40}) {
        SCOPED_TRACE(testing::Message() << "type " << type << " radius " << radius);
        const cv::Mat picture = noise({53, 37}, type);
        const cv::Mat tool =
            cv::getStructuringElement(s.morph, cv::Size(2 * radius + 1, 2 * radius + 1));
        for (const bool dilate : {true, false}) {
          cv::Mat expected;
          cv::morphologyEx(picture, expected, dilate ? cv::MORPH_DILATE : cv::MORPH_ERODE, tool,
                           cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
          const cv::Mat out = morphology(picture, s.shape, radius, dilate);
          ASSERT_EQ(out.type(), picture.type());
          EXPECT_EQ(cv::norm(out, expected, cv::NORM_INF), 0);
        }
      }
    }
  }
}

TEST(Morphology, ADiscGrowsADotIntoARoundSpot) {
  for (const int radius : {3, 4, 5, 7, 8, 20, 50}) {
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    cv::Mat dot(121, 121, CV_8UC1, cv::Scalar::all(0));
    dot.at<uchar>(60, 60) = 255;
    const cv::Mat spot = morphology(dot, ToolShape::disc, radius, true);
    // Its reach along every direction is the radius, within 2 percent and a pixel.
    for (int step = 0; step < 32; ++step) {
      const double angle = step * CV_PI / 16;
      int reach = 0;
      while (reach < 60 && spot.at<uchar>(cvRound(60 + (reach + 1) * std::sin(angle)),
                                          cvRound(60 + (reach + 1) * std::cos(angle))) == 255) {
        ++reach;
      }
      EXPECT_NEAR(reach, radius, 1 + 0.02 * radius) << "at " << step * 180 / 16 << " degrees";
    }
    // An erosion of the spot by the same disc brings the dot back: the tool is symmetric.
    const cv::Mat back = morphology(spot, ToolShape::disc, radius, false);
    EXPECT_EQ(cv::countNonZero(back), 1);
    EXPECT_EQ(back.at<uchar>(60, 60), 255);
  }
}

}  // namespace
