// The median runs on bands of rows in parallel: whatever the window, the bands meet without a
// seam, and the picture is that of OpenCV's median in one piece.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/on_host.hpp"

namespace {

TEST(Median, BandsGiveThePictureOfOnePiece) {
  efx_test::OnHost host;
  // Tall enough to be cut into several bands at every window tried.
  cv::Mat noise(700, 23, CV_8UC3);
  cv::RNG(3).fill(noise, cv::RNG::UNIFORM, 0, 256);
  for (const int k : {3, 9, 31, 101}) {
    SCOPED_TRACE(testing::Message() << "window " << k);
    cv::Mat expected;
    cv::medianBlur(noise, expected, k);
    const efx::Handle img = host.put(noise);
    host.layer.median(img, img, k);
    EXPECT_EQ(cv::norm(host.at(img), expected, cv::NORM_INF), 0);
  }
}

}  // namespace
