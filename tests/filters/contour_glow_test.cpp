// The contour drawings' examples suit their glow: switched on, the glow lights the lines of the
// example's drawing and leaves it as light as it was, whatever the example's own blur.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

double mean_level(const cv::Mat& picture) {
  cv::Mat grey;
  cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
  return cv::mean(grey)[0];
}

// Dark and coloured shapes on a light ground: lines to draw wherever the drawing looks.
cv::Mat shapes() {
  cv::Mat photo(120, 160, CV_8UC3, cv::Scalar(220, 225, 230));
  cv::circle(photo, {50, 60}, 30, cv::Scalar(40, 60, 160), -1, cv::LINE_AA);
  cv::rectangle(photo, {95, 20}, {140, 100}, cv::Scalar(30, 30, 30), -1);
  cv::ellipse(photo, {120, 60}, {12, 25}, 0, 0, 360, cv::Scalar(200, 160, 60), -1, cv::LINE_AA);
  return photo;
}

TEST(ContourGlow, SwitchedOnItKeepsTheExampleLight) {
  const cv::Mat photo = shapes();
  for (const char* effect :
       {"draw_contours", "draw_contours_shape", "draw_contours_bezier", "draw_contours_poly",
        "draw_contours_string", "draw_contours_trace", "draw_contours_nails"}) {
    SCOPED_TRACE(effect);
    auto runner = efx_test::runner_for(effect, photo.clone());
    runner->params().set("blur_intensity", 0.0);
    const cv::Mat plain = efx_test::only_result(*runner, effect);
    runner->set_slot("userPhotoSrc", photo.clone());
    runner->params().set("blur_intensity", 3.0);
    const cv::Mat glowing = efx_test::only_result(*runner, effect);
    ASSERT_FALSE(plain.empty() || glowing.empty());
    EXPECT_GT(mean_level(glowing), 0.9 * mean_level(plain));
    EXPECT_GT(efx_test::max_difference(plain, glowing), 8) << "the glow does not show";
  }
}

}  // namespace
