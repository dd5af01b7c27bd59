// A mask grown by a structuring element: the bytes of OpenCV's dilation, whatever the kernel's
// shape and size, with set pixels on the picture's edges and kernels larger than the picture.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/reshape/reshape.hpp"

namespace {

TEST(GrownMask, GivesTheBytesOfOpenCvsDilation) {
  // Sparse specks, some on the edges and corners, and one solid block.
  cv::Mat mask(37, 53, CV_8UC1, cv::Scalar(0));
  cv::RNG random(7);
  for (int i = 0; i < 12; ++i) {
    mask.at<uchar>(random.uniform(0, mask.rows), random.uniform(0, mask.cols)) = 255;
  }
  mask.at<uchar>(0, 0) = mask.at<uchar>(36, 52) = mask.at<uchar>(0, 30) = 255;
  mask(cv::Rect(20, 10, 6, 4)).setTo(255);
  cv::Mat gapped(5, 5, CV_8UC1, cv::Scalar(0));  // a row with a hole: not one run of ones
  gapped.row(2).setTo(1);
  gapped.at<uchar>(2, 2) = 0;
  gapped.at<uchar>(0, 1) = 1;
  const struct {
    const char* name;
    cv::Mat kernel;
  } cases[] = {
      {"ellipse 3", cv::getStructuringElement(cv::MORPH_ELLIPSE, {3, 3})},
      {"ellipse 9x5", cv::getStructuringElement(cv::MORPH_ELLIPSE, {9, 5})},
      {"ellipse 8x6", cv::getStructuringElement(cv::MORPH_ELLIPSE, {8, 6})},
      {"ellipse 81, wider than the mask", cv::getStructuringElement(cv::MORPH_ELLIPSE, {81, 81})},
      {"cross 7", cv::getStructuringElement(cv::MORPH_CROSS, {7, 7})},
      {"rectangle 4x1", cv::getStructuringElement(cv::MORPH_RECT, {4, 1})},
      {"gapped", gapped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cv::Mat expected;
    cv::dilate(mask, expected, c.kernel);
    const cv::Mat out = host::pixels::grown_mask(mask, c.kernel);
    ASSERT_EQ(out.type(), CV_8UC1);
    EXPECT_EQ(cv::countNonZero(out != expected), 0);
  }
}

}  // namespace
