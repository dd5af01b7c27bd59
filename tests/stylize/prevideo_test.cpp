// The video flow step on a panning clip whose stylised frames flicker.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

// A scene with edges in every direction, larger than the frames that pan across it.
cv::Mat scene() {
  cv::Mat m(80, 130, CV_8UC3, cv::Scalar(70, 90, 110));
  for (int k = 0; k < 6; ++k) {
    cv::circle(m, {15 + 20 * k, 25 + 8 * (k % 3)}, 9, cv::Scalar(200 - 20 * k, 120, 60 + 25 * k),
               -1, cv::LINE_AA);
  }
  cv::rectangle(m, {10, 50}, {120, 62}, cv::Scalar(30, 200, 220), -1, cv::LINE_AA);
  cv::GaussianBlur(m, m, {0, 0}, 1.0);
  return m;
}

cv::Mat frame_at(const cv::Mat& s, int t) {
  // The window moves 3 pixels right per frame, so what sits at x in frame t was at x + 3 in frame
  // t - 1.
  return s(cv::Rect(3 * t, 10, 64, 56)).clone();
}

cv::Mat grey(const cv::Mat& m) {
  cv::Mat g;
  cv::cvtColor(m, g, cv::COLOR_BGR2GRAY);
  return g;
}

// Frame t against frame t - 1 carried by the pan, away from the edges the pan uncovers.
double change(const cv::Mat& now, const cv::Mat& before) {
  const cv::Rect here(6, 6, 48, 44);
  const cv::Rect there(here.x + 3, here.y, here.width, here.height);
  // Dividing by area times three channels gives the mean difference per channel value, in grey
  // levels.
  return cv::norm(now(here), before(there), cv::NORM_L1) / (here.area() * 3.0);
}

double steepest(const cv::Mat& m) {
  cv::Mat g, gx;
  cv::cvtColor(m, g, cv::COLOR_BGR2GRAY);
  // The float depth keeps negative slopes, so the absolute value below counts falling edges as
  // well as rising ones.
  cv::Sobel(g, gx, CV_32F, 0, 1);
  double most = 0;
  cv::minMaxLoc(cv::abs(gx), nullptr, &most);
  return most;
}

TEST(ZendraPrevideo, SteadiesFlickeringFramesWithoutSmearing) {
  const cv::Mat s = scene();
  host::Runner runner;
  cv::Mat previous_out;
  double flicker_before = 0, flicker_after = 0;
  for (int t = 0; t < 6; ++t) {
    cv::Mat styled;
    frame_at(s, t).convertTo(styled, -1, 1, t % 2 == 0 ? 6 : -6);  // the network's flicker
    // Frame 0 has no predecessor to steady against; it passes through and seeds the feedback.
    if (t == 0) {
      previous_out = styled;
      continue;
    }
    runner.set_slot("preframe_previous", grey(frame_at(s, t - 1)));
    runner.set_slot("postframe_previous", previous_out);
    runner.set_slot("currframe", styled);
    // A run leaves the setting filled in, so it is cleared each time for the check below to see
    // the default again.
    runner.params().unset("flicker_reduction");
    const efx_test::Outcome out = efx_test::run(runner, "zendra_prevideo");
    ASSERT_EQ(out.stored.size(), 1u);
    const cv::Mat steadied = out.stored[0];
    ASSERT_EQ(steadied.size(), styled.size());
    EXPECT_EQ(std::get<double>(*runner.params().find("flicker_reduction")), 0.05);
    cv::Mat previous_styled;
    // Frame t - 1 has the opposite parity, hence the swapped signs: unsteadied neighbours differ
    // by 6 - (-6) = 12 levels.
    frame_at(s, t - 1).convertTo(previous_styled, -1, 1, t % 2 == 0 ? -6 : 6);
    flicker_before += change(styled, previous_styled);
    flicker_after += change(steadied, previous_out);
    // Blurring could also lower the flicker, so sharpness is held separately.
    EXPECT_GT(steepest(steadied), 0.85 * steepest(styled)) << "edges stay sharp in frame " << t;
    previous_out = steadied;
  }
  // Five comparisons of 12 levels sum to 60, so the steadied total must stay below 36.
  EXPECT_LT(flicker_after, 0.6 * flicker_before);
}

}  // namespace
