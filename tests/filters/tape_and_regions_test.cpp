// The tape, segment and boxes filters, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

// The largest difference between the blue and red channels: colour fringes on a grey photo.
double fringe(const cv::Mat& m) {
  std::vector<cv::Mat> planes;
  cv::split(m, planes);
  return efx_test::max_difference(planes[0], planes[2]);
}

TEST(Tape, ChannelsShiftApartOnlyWithIntensity) {
  cv::Mat grey;
  cv::cvtColor(efx_test::photo({48, 36}), grey, cv::COLOR_BGR2GRAY);
  cv::cvtColor(grey, grey, cv::COLOR_GRAY2BGR);
  for (double intensity : {0.0, 4.0}) {
    auto runner = efx_test::runner_for("vhs", grey);
    runner->params().set("intensity", intensity);
    runner->params().set("white_noise", 0.0);
    runner->params().set("scan_lines", 0.0);
    const cv::Mat out = efx_test::only_result(*runner, "vhs");
    if (intensity == 0) {
      EXPECT_EQ(fringe(out), 0) << "one displacement for all channels";
    } else {
      EXPECT_GT(fringe(out), 20) << "fringes at the edges";
    }
  }
}

TEST(RegionFilters, AFlatPhotoIsOneRegionAndOneBox) {
  const cv::Scalar colour(60, 150, 210);
  const cv::Mat flat(30, 40, CV_8UC3, colour);
  auto segmented = efx_test::runner_for("segment", flat);
  segmented->params().set("comp_orig", 0.0);
  EXPECT_LE(efx_test::max_difference(efx_test::only_result(*segmented, "segment"), flat), 1);

  // One calm box, inset by the gap, over a plane of the background colour.
  auto boxed = efx_test::runner_for("boxes", flat);
  boxed->params().set("drawcont", 0.0);
  boxed->params().set("gap", 2.0);
  boxed->params().set("colors", 256.0);
  const cv::Mat out = efx_test::only_result(*boxed, "boxes");
  EXPECT_EQ(out.at<cv::Vec3b>(15, 20), cv::Vec3b(60, 150, 210));
  EXPECT_EQ(out.at<cv::Vec3b>(0, 0), cv::Vec3b(235, 242, 246)) << "the background in the gap";
}

TEST(RegionFilters, TiledBoxesDrawOverTheBackgroundInEveryTile) {
  const cv::Mat flat(40, 60, CV_8UC3, cv::Scalar(60, 150, 210));
  auto tiled = efx_test::runner_for("boxes", flat);
  tiled->params().set("drawcont", 0.0);
  tiled->params().set("colors", 256.0);
  tiled->params().set("split_grid_size", 3.0);
  tiled->params().set("split_overlap", 2.0);
  const cv::Mat out = efx_test::only_result(*tiled, "boxes");
  // Every box keeps the photo's colour; no tile shows the photo or black beneath.
  int background = 0, other = 0;
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const cv::Vec3b p = out.at<cv::Vec3b>(y, x);
      const bool box = cv::norm(p, cv::Vec3b(60, 150, 210)) < 3;
      const bool bg = cv::norm(p, cv::Vec3b(235, 242, 246)) < 3;
      background += bg;
      other += !box && !bg;
    }
  }
  EXPECT_GT(background, 0);
  EXPECT_LT(other, out.rows * out.cols / 10) << "only seams between the two";
}

}  // namespace
