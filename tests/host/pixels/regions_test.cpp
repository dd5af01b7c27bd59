// Graph segmentation at a bounded working size, with outlines scaled back to the picture.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/segmentation/region_looks.hpp"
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

// The engraving's rings carry the tone: across a dark region the ink takes most of the rings'
// spacing, across a light one little, each away from the outline.
TEST(Regions, EngravedRingsSwellInTheDark) {
  cv::Mat photo(60, 96, CV_8UC3, cv::Scalar::all(210));
  photo.colRange(0, 48).setTo(cv::Scalar::all(50));
  const cv::Mat out = contour_engraving(photo, 14, {0.5, 300, 20}, 1, efx::CurveKind::traced);
  ASSERT_EQ(out.size(), photo.size());
  auto ink = [&](cv::Rect r) { return cv::mean(out(r))[0] / 255; };
  const double dark = ink({8, 10, 28, 40});
  const double light = ink({60, 10, 28, 40});
  EXPECT_GT(dark, 0.45) << "the dark half";
  EXPECT_LT(light, 0.2) << "the light half";
}

}  // namespace
