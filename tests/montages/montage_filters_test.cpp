// The filters among the montages, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

TEST(GradientPaint, TheGradientRunsFromColourZeroToColourOne) {
  // With the threshold at 0 the painting is white wherever the photo has detail, and the output
  // is the darker of the gradient and the photo's colours at full value: never above the
  // gradient, and the gradient itself where the photo is grey. Grey, but for a red square.
  cv::Mat photo(40, 60, CV_8UC3, cv::Scalar::all(150));
  // The square covers 100 of the 2400 pixels, so the grey that remains is far more than the
  // quarter (600 pixels) that must match the gradient at the end.
  photo(cv::Rect(25, 15, 10, 10)).setTo(cv::Scalar(0, 0, 200));
  auto runner = efx_test::runner_for("gradient_paint", photo);
  runner->params().set("thresh", 0.0);
  const cv::Mat out = efx_test::only_result(*runner, "gradient_paint");
  ASSERT_EQ(out.size(), photo.size());
  const auto param = [&](const char* name) {
    // The colours are read back from the runner, so the expected ramp follows whatever the example
    // sets. Each name must be present and hold a double: a missing one would be dereferenced here,
    // and another type makes std::get throw.
    return std::get<double>(*runner->params().find(name));
  };
  const cv::Vec3d first(param("b0"), param("g0"), param("r0"));
  const cv::Vec3d second(param("b1"), param("g1"), param("r1"));
  int on_gradient = 0;
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      // Dividing by cols - 1 puts the ends exactly on the two colours: x = 0 gives `first`, x = 59
      // gives `second`.
      const cv::Vec3d ramp = first + (second - first) * (x / (out.cols - 1.0));
      const cv::Vec3d got = out.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) {
        ASSERT_LE(got[c], ramp[c] + 6) << x << ", " << y;
      }
      // The comparison adds 0 or 1. The norm spans all three channels together, so a pixel that is
      // 5 off in each (about 8.7) does not count.
      on_gradient += cv::norm(got - ramp) < 8;
    }
  }
  EXPECT_GT(on_gradient, out.rows * out.cols / 4) << "the gradient shows where the photo is grey";
}

TEST(GradientPaint, AThresholdOfFullWhiteGivesBlackAndTheMaskKeepsThePhotoOutside) {
  const cv::Mat photo = efx_test::photo({64, 48});
  auto runner = efx_test::runner_for("gradient_paint", photo);
  runner->params().set("thresh", 255.0);
  EXPECT_EQ(cv::countNonZero(efx_test::only_result(*runner, "gradient_paint").reshape(1)), 0);

  // The runner keeps the threshold of 255, which has just given an all-black picture, so photo
  // colours found outside the person must come from the mask.
  runner->set_slot("userPhotoMask", efx_test::person_mask(photo.size()));
  runner->params().set("userPhotoHasMask", 1.0);
  const cv::Mat masked = efx_test::only_result(*runner, "gradient_paint");
  const cv::Mat outside = efx_test::person_mask(photo.size()) == 0;
  cv::Mat diff;
  cv::absdiff(masked, photo, diff);
  cv::Mat grey;
  cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
  double worst = 0;
  // Only pixels where `outside` is non-zero are searched; the painted person may differ by any
  // amount.
  cv::minMaxLoc(grey, nullptr, &worst, nullptr, nullptr, outside);
  EXPECT_LE(worst, 1) << "outside the person the photo stays";
}

TEST(Mosaic, ThePhotoDarkenedAlongPatchBordersTiledOrWhole) {
  const cv::Mat photo = efx_test::photo({90, 60});
  auto whole = efx_test::runner_for("mosaic", photo);
  const cv::Mat out = efx_test::only_result(*whole, "mosaic");
  ASSERT_EQ(out.size(), photo.size());
  cv::Mat brighter;
  cv::compare(out, photo, brighter, cv::CMP_GT);
  EXPECT_EQ(cv::countNonZero(brighter.reshape(1)), 0) << "the photo is only darkened";
  // Without this lower bound an unchanged copy of the photo would pass the check above.
  EXPECT_GT(efx_test::max_difference(out, photo), 60) << "along the borders of the patches";

  auto tiled = efx_test::runner_for("mosaic", photo);
  tiled->params().set("split_grid_size", 3.0);
  const cv::Mat tiles = efx_test::only_result(*tiled, "mosaic");
  ASSERT_EQ(tiles.size(), photo.size());
  cv::Mat diff;
  cv::absdiff(tiles, out, diff);
  // The mean is taken over the whole picture and element 0 is the blue channel alone, so a few
  // strongly different pixels are tolerated.
  EXPECT_LT(cv::mean(diff)[0], 6) << "the tiles give the same look";
}

TEST(Tint, TheGreyPhotoTimesTheColourAndGreyOutsideThePerson) {
  const cv::Mat photo = efx_test::photo({48, 36});
  cv::Mat grey;
  cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
  auto runner = efx_test::runner_for("tint", photo);
  runner->params().set("contrast", 1.0);
  runner->params().set("mode", std::string("Multiply"));
  const cv::Vec3d colour(60, 140, 230);
  runner->params().set("b0", colour[0]);
  runner->params().set("g0", colour[1]);
  runner->params().set("r0", colour[2]);
  const cv::Mat out = efx_test::only_result(*runner, "tint");
  ASSERT_EQ(out.size(), photo.size());
  double worst = 0;
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      // For a grey of 128 the factor is about 0.502, which makes the expected pixel about (30, 70,
      // 115).
      const cv::Vec3d expected = colour * (grey.at<uchar>(y, x) / 255.0);
      worst =
          std::max(worst, cv::norm(cv::Vec3d(out.at<cv::Vec3b>(y, x)) - expected, cv::NORM_INF));
    }
  }
  EXPECT_LE(worst, 3);

  // With a person mask, outside the person the grey photo shows.
  const cv::Mat person = efx_test::person_mask(photo.size());
  runner->set_slot("userPhotoMask", person);
  runner->params().set("userPhotoHasMask", 1.0);
  cv::Mat masked = efx_test::only_result(*runner, "tint");
  cv::Mat grey3;
  cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
  // Blanking the person in both pictures makes the difference there zero, so only the surroundings
  // are compared. setTo writes in place, so neither picture holds its person afterwards.
  EXPECT_LE(efx_test::max_difference(masked.setTo(0, person != 0), grey3.setTo(0, person != 0)), 2);
}

}  // namespace
