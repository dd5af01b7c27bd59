// Drawing one picture onto a quad of another: the area shrink that filters it, the anti-aliased
// outline, the pixels around the quad left as they were, and an image drawn onto itself.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/layer/layer.hpp"
#include "host/pixels/geometry.hpp"
#include "host/pixels/kinds.hpp"
#include "tests/support/fixture.hpp"

namespace {

using host::pixels::Corners;

Corners box(double x0, double y0, double x1, double y1) {
  return {{{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}}};
}

TEST(AreaShrunk, MatchesOpenCvsAreaResizeInEveryKindAndAtAnySize) {
  const struct {
    cv::Size size;
    int type;
    double factor;
  } cases[] = {
      {{45, 31}, CV_8UC3, 0.37}, {{40, 30}, CV_8UC3, 0.5},   {{64, 48}, CV_8UC4, 0.13},
      {{33, 57}, CV_8UC1, 0.61}, {{45, 31}, CV_32FC3, 0.29}, {{300, 7}, CV_8UC3, 0.05},
      {{50, 40}, CV_16UC3, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " type " << c.type << " by " << c.factor);
    cv::Mat picture;
    efx_test::photo(c.size).convertTo(picture, CV_MAKETYPE(CV_MAT_DEPTH(c.type), 3),
                                      c.type == CV_32FC3 ? 1.0 / 255 : 1.0);
    if (CV_MAT_CN(c.type) != 3) {
      cv::cvtColor(picture, picture,
                   CV_MAT_CN(c.type) == 1 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGR2BGRA);
    }
    const cv::Mat expected = host::pixels::scaled(picture, c.factor, cv::INTER_AREA);
    const cv::Mat out = host::pixels::area_shrunk(picture, c.factor);
    ASSERT_EQ(out.size(), expected.size());
    ASSERT_EQ(out.type(), expected.type());
    EXPECT_LE(cv::norm(out, expected, cv::NORM_INF), c.type == CV_32FC3 ? 1e-5 : 1);
  }
}

TEST(WarpOnto, AHalfPixelShiftHalfCoversTheEdgesAndLeavesTheRestAlone) {
  // White 20 x 10 moved right by half a pixel onto grey 30 x 12: its first and last columns half
  // cover theirs, the rows below it and the columns beyond are untouched.
  const cv::Mat white(10, 20, CV_8UC3, cv::Scalar::all(255));
  cv::Mat dst(12, 30, CV_8UC3, cv::Scalar::all(60));
  host::pixels::warp_onto(white, dst, box(0, 0, 20, 10), box(0.5, 0, 20.5, 10));
  const struct {
    int x, y, level;
  } probes[] = {{0, 5, 158}, {1, 5, 255},  {19, 5, 255}, {20, 5, 158}, {21, 5, 60},
                {29, 5, 60}, {10, 9, 255}, {10, 10, 60}, {10, 11, 60}};
  for (const auto& p : probes) {
    EXPECT_NEAR(dst.at<cv::Vec3b>(p.y, p.x)[1], p.level, 1) << p.x << ", " << p.y;
  }
}

TEST(WarpOnto, AShrunkQuadIsTheAreaAverageAndTheMarkedCornerLandsOnIt) {
  // A 40 x 40 picture of 4 x 4 checks, black and white, with a red top-left check, drawn onto the
  // 10 x 10 square at (5, 7): each drawn pixel averages a check-sized area, so the checks fade to
  // mid grey, except at the top-left, which stays red.
  cv::Mat checks(40, 40, CV_8UC3);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const uchar v = ((x / 2 + y / 2) % 2) * 255;
      checks.at<cv::Vec3b>(y, x) = x < 4 && y < 4 ? cv::Vec3b(0, 0, 255) : cv::Vec3b(v, v, v);
    }
  }
  cv::Mat dst(24, 24, CV_8UC3, cv::Scalar::all(0));
  host::pixels::warp_onto(checks, dst, box(0, 0, 40, 40), box(5, 7, 15, 17));
  const cv::Vec3b corner = dst.at<cv::Vec3b>(7, 5);
  EXPECT_GT(corner[2], 200);
  EXPECT_LT(corner[1], 60);
  for (int y = 9; y < 16; ++y) {
    for (int x = 7; x < 14; ++x) {
      EXPECT_NEAR(dst.at<cv::Vec3b>(y, x)[1], 128, 24) << x << ", " << y;
    }
  }
  EXPECT_EQ(cv::countNonZero(dst(cv::Rect(0, 0, 24, 6)).reshape(1)), 0);
}

TEST(Perspective, DrawsAnImageOntoItselfAndLeavesItsClonesAlone) {
  host::Layer layer;
  const cv::Mat photo = efx_test::photo({36, 28});
  const efx::Quad whole{{0, 0}, {36, 0}, {0, 28}, {36, 28}};
  const efx::Quad corner{{2, 3}, {14, 3}, {2, 12}, {14, 12}};
  // The expected picture: the photo drawn from a copy of itself onto its corner.
  cv::Mat expected = photo.clone();
  host::pixels::warp_onto(photo, expected, box(0, 0, 36, 28), box(2, 3, 14, 12));
  const efx::Handle img = layer.create_image({36, 28});
  const_cast<cv::Mat&>(layer.read(img)) = photo.clone();
  const efx::Handle copy = layer.clone_image(img);
  layer.perspective(img, img, 1, efx::kBlack, whole, corner);
  EXPECT_EQ(efx_test::max_difference(layer.read(img), expected), 0);
  EXPECT_EQ(efx_test::max_difference(layer.read(copy), photo), 0);
  // Drawn into the clone, from the original: the original stays as it is.
  layer.perspective(img, copy, 1, efx::kBlack, whole, corner);
  EXPECT_EQ(efx_test::max_difference(layer.read(img), expected), 0);
}

}  // namespace
