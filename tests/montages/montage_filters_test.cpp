// The filters among the montages, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

// A runner with the effect's example applied to `photo`.
std::unique_ptr<host::Runner> with_example(const std::string& effect, const cv::Mat& photo) {
  auto runner = std::make_unique<host::Runner>();
  const host::Example* example = host::Examples::built_in().find(effect);
  EXPECT_NE(example, nullptr) << effect;
  runner->set_slot("userPhotoSrc", photo);
  efx_test::apply_example(*runner, *example, photo.size());
  return runner;
}

cv::Mat stored(host::Runner& runner, const std::string& effect) {
  const efx_test::Outcome outcome = efx_test::run(runner, effect);
  EXPECT_EQ(outcome.stored.size(), 1u);
  return outcome.stored.empty() ? cv::Mat() : outcome.stored[0];
}

TEST(GradientPaint, TheGradientRunsFromColourZeroToColourOne) {
  // With the threshold at 0 the painting is white wherever the photo has detail, and the output
  // is the darker of the gradient and the photo's colours at full value: never above the
  // gradient, and the gradient itself where the photo is grey. Grey, but for a red square.
  cv::Mat photo(40, 60, CV_8UC3, cv::Scalar::all(150));
  photo(cv::Rect(25, 15, 10, 10)).setTo(cv::Scalar(0, 0, 200));
  auto runner = with_example("gradient_paint", photo);
  runner->params().set("thresh", 0.0);
  const cv::Mat out = stored(*runner, "gradient_paint");
  ASSERT_EQ(out.size(), photo.size());
  const auto param = [&](const char* name) {
    return std::get<double>(*runner->params().find(name));
  };
  const cv::Vec3d first(param("b0"), param("g0"), param("r0"));
  const cv::Vec3d second(param("b1"), param("g1"), param("r1"));
  int on_gradient = 0;
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const cv::Vec3d ramp = first + (second - first) * (x / (out.cols - 1.0));
      const cv::Vec3d got = out.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) {
        ASSERT_LE(got[c], ramp[c] + 6) << x << ", " << y;
      }
      on_gradient += cv::norm(got - ramp) < 8;
    }
  }
  EXPECT_GT(on_gradient, out.rows * out.cols / 4) << "the gradient shows where the photo is grey";
}

TEST(GradientPaint, AThresholdOfFullWhiteGivesBlackAndTheMaskKeepsThePhotoOutside) {
  const cv::Mat photo = efx_test::photo({64, 48});
  auto runner = with_example("gradient_paint", photo);
  runner->params().set("thresh", 255.0);
  EXPECT_EQ(cv::countNonZero(stored(*runner, "gradient_paint").reshape(1)), 0);

  runner->set_slot("userPhotoMask", efx_test::person_mask(photo.size()));
  runner->params().set("userPhotoHasMask", 1.0);
  const cv::Mat masked = stored(*runner, "gradient_paint");
  const cv::Mat outside = efx_test::person_mask(photo.size()) == 0;
  cv::Mat diff;
  cv::absdiff(masked, photo, diff);
  cv::Mat grey;
  cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
  double worst = 0;
  cv::minMaxLoc(grey, nullptr, &worst, nullptr, nullptr, outside);
  EXPECT_LE(worst, 1) << "outside the person the photo stays";
}

}  // namespace
