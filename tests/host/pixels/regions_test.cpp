// Graph segmentation at a bounded working size, with outlines scaled back to the picture.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/segmentation/regions.hpp"

namespace {

using namespace host::pixels;

// Red on the left, blue on the right.
cv::Mat halves(cv::Size size) {
  cv::Mat m(size, CV_8UC3, cv::Scalar(20, 20, 230));
  m.colRange(size.width / 2, size.width).setTo(cv::Scalar(230, 40, 20));
  return m;
}

TEST(Regions, TwoHalvesAtFullAndReducedWorkingSize) {
  for (const int side : {640, 30}) {
    SegmentSettings settings{0.5, 300, 100, side};
    const Regions regions = segment(halves({90, 60}), settings);
    ASSERT_EQ(regions.count, 2) << side;
    EXPECT_EQ(regions.picture, cv::Size(90, 60));
    const int left = regions.labels.at<int>(0, 0);
    EXPECT_NEAR(regions.mean[left][2], 230, 1);
    EXPECT_NEAR(regions.mean[1 - left][0], 230, 1);
    // Outlines are in picture pixels: the left region reaches to about the middle.
    float right_edge = 0;
    for (const Outline& outline : outlines(regions, 1)) {
      if (outline.region == left) {
        for (const cv::Point2f& p : outline.points) {
          right_edge = std::max(right_edge, p.x);
        }
      }
    }
    EXPECT_NEAR(right_edge, 44.5, 2.5) << side;
    // The mean colours fill the whole picture: no black cracks.
    const cv::Mat means = mean_colours(regions);
    ASSERT_EQ(means.size(), cv::Size(90, 60));
    cv::Mat dark;
    cv::inRange(means, cv::Scalar(0, 0, 0), cv::Scalar(15, 15, 15), dark);
    EXPECT_EQ(cv::countNonZero(dark), 0);
  }
}

TEST(Regions, FlatAndTinyPicturesGiveOneRegion) {
  for (const cv::Size size : {cv::Size(40, 30), cv::Size(1, 1), cv::Size(3, 1)}) {
    const Regions regions = segment(cv::Mat(size, CV_8UC3, cv::Scalar(90, 90, 90)), {});
    EXPECT_EQ(regions.count, 1) << size;
    EXPECT_FALSE(outlines(regions, 2, 1).empty());
  }
}

}  // namespace
