// Shrinking by a factor and blurring by a sigma at their extremes: a thin picture shrunk hard
// still has a pixel each way, and a blur far wider than the picture flattens it. A blur in
// place gives the values of one into a new picture.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace {

using host::pixels::scaled;

cv::Mat ramp(cv::Size size) {
  cv::Mat out(size, CV_8UC1);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      out.at<uchar>(y, x) = static_cast<uchar>((x * 37 + y * 11) % 256);
    }
  }
  return out;
}

TEST(Scaled, KeepsAPixelEachWayAndOtherwiseScalesByTheFactor) {
  const struct {
    cv::Size size;
    double factor;
    cv::Size expected;
  } cases[] = {
      {{1, 500}, 0.001, {1, 1}},
      {{3, 300}, 0.1, {1, 30}},
      {{40, 20}, 0.5, {20, 10}},
      {{45, 31}, 0.37, {17, 11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " by " << c.factor);
    const cv::Mat picture = ramp(c.size);
    const cv::Mat out = scaled(picture, c.factor, cv::INTER_AREA);
    EXPECT_EQ(out.size(), c.expected);
    if (c.size.width * c.factor >= 1 && c.size.height * c.factor >= 1) {
      // Where the factor leaves a picture, the pixels are those of a resize by the factor.
      cv::Mat by_factor;
      cv::resize(picture, by_factor, {}, c.factor, c.factor, cv::INTER_AREA);
      EXPECT_EQ(cv::norm(out, by_factor, cv::NORM_INF), 0);
    }
  }
}

TEST(Gaussian, AFarWiderBlurThanThePictureFlattensIt) {
  // Both ways of blurring on a picture of a few pixels, the shrinking one on a larger picture.
  for (const cv::Size size : {cv::Size(8, 5), cv::Size(90, 70)}) {
    const cv::Mat picture = ramp(size);
    for (const double sigma : {1e5, 1e9}) {
      SCOPED_TRACE(testing::Message() << size << ", sigma " << sigma);
      std::vector<cv::Mat> blurred{host::pixels::gaussian(picture, sigma)};
      if (size.area() < 100) {
        host::pixels::exact_gaussian(picture, blurred.emplace_back(), sigma);
      }
      for (const cv::Mat& out : blurred) {
        ASSERT_EQ(out.size(), picture.size());
        double lo = 0, hi = 0;
        cv::minMaxLoc(out, &lo, &hi);
        EXPECT_LT(hi - lo, 32) << "levels between the darkest and the lightest pixel";
      }
    }
  }
}

TEST(Gaussian, InPlaceGivesTheSameValues) {
  // Every way of blurring: none, exact, boxes (also a wide sigma on a small picture) and shrunk.
  cv::Mat picture;
  ramp({150, 130}).convertTo(picture, CV_32F);
  for (const cv::Size size : {cv::Size(150, 130), cv::Size(40, 30)}) {
    for (const double sigma : {0.0, 1.5, 3.0, 5.2, 12.0}) {
      SCOPED_TRACE(testing::Message() << size << ", sigma " << sigma);
      const cv::Mat source = picture(cv::Rect({0, 0}, size)).clone();
      cv::Mat in_place = source.clone();
      host::pixels::gaussian_in_place(in_place, sigma);
      EXPECT_EQ(cv::norm(in_place, host::pixels::gaussian(source, sigma), cv::NORM_INF), 0);
    }
  }
}

}  // namespace
