// Inpainting a wide hole: the fill takes on the texture around it rather than smearing it into
// one flat colour, and nothing outside the hole changes.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/reshape/reshape.hpp"

namespace {

TEST(Inpaint, AWideHoleTakesTheTextureAroundIt) {
  // Upright stripes, 3 pixels dark and 3 light, with a 40 x 40 hole over the middle.
  cv::Mat stripes(96, 96, CV_8UC3);
  for (int x = 0; x < stripes.cols; ++x) {
    stripes.col(x).setTo(cv::Scalar::all(x % 6 < 3 ? 40 : 210));
  }
  cv::Mat mask(stripes.size(), CV_8U, cv::Scalar(0));
  mask(cv::Rect(28, 28, 40, 40)).setTo(255);
  cv::Mat photo = stripes.clone();
  photo.setTo(cv::Scalar(0, 0, 255), mask);
  const cv::Mat out = host::pixels::inpainted(photo, mask, 5);

  cv::Mat outside_changed;
  cv::compare(out, stripes, outside_changed, cv::CMP_NE);
  cv::cvtColor(outside_changed, outside_changed, cv::COLOR_BGR2GRAY);
  outside_changed.setTo(0, mask);
  EXPECT_EQ(cv::countNonZero(outside_changed), 0);

  // Deep inside the hole, far from where the edge's fill reaches: rows still swing between dark
  // and light (a smooth fill would sit near their mean, 125), in the stripes' grey.
  cv::Mat grey;
  cv::cvtColor(out(cv::Rect(38, 38, 20, 20)), grey, cv::COLOR_BGR2GRAY);
  cv::Scalar mean, deviation;
  cv::meanStdDev(grey, mean, deviation);
  EXPECT_GT(deviation[0], 50) << "the stripes swing by 85 either side of their mean";
  EXPECT_NEAR(mean[0], 125, 30);
  double reddest = 0;
  cv::Mat red;
  cv::extractChannel(out, red, 2);
  cv::Mat blue;
  cv::extractChannel(out, blue, 0);
  cv::minMaxLoc(red - blue, nullptr, &reddest, nullptr, nullptr, mask);
  EXPECT_LT(reddest, 10) << "nothing of what the hole held is left";
}

}  // namespace
