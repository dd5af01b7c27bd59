// The stylisation pipeline as a host runs it, and its post-processing through pixels on the real
// host: the style network's part is played by a plain filter.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>

#include "host/examples/drawings/drawings.hpp"
#include "tests/support/fixture.hpp"

namespace {

cv::Mat only(const efx_test::Outcome& outcome) {
  EXPECT_EQ(outcome.stored.size(), 1u);
  EXPECT_TRUE(outcome.balanced);
  return outcome.stored.at(0);
}

// What stands in for the network: a warm, softened picture.
cv::Mat stand_in(const cv::Mat& tile) {
  cv::Mat out;
  cv::GaussianBlur(tile, out, {0, 0}, 1.0);
  out.forEach<cv::Vec3b>([](cv::Vec3b& p, const int*) {
    p = {cv::saturate_cast<uchar>(p[0] * 0.8), p[1], cv::saturate_cast<uchar>(p[2] * 1.2 + 10)};
  });
  return out;
}

// Settings of the adjustment chain that change nothing: every step off, contrast at its neutral
// 0.9.
void neutral_chain(efx::Params& params) {
  for (const char* name :
       {"deblur_thick", "blur_int", "normalize_local_int", "post_blur_int", "smooth", "post_smooth",
        "orig_smooth", "bilateral_intensity", "bilateral_intensity_orig"}) {
    params.set(name, 0.0);
  }
  params.set("contrast_val", 0.9);
}

TEST(Pipeline, PreProcessSplitNetworkJoinPostProcessEnlargeFrameWatermark) {
  const cv::Mat photo = efx_test::photo({60, 44});
  host::Runner runner;
  efx::Params& params = runner.params();

  runner.set_slot("userPhotoSrc", photo);
  params.set("pre_bilateral_intensity", 1.0);
  const cv::Mat prepared = only(efx_test::run(runner, "zendra_pre_proc"));
  ASSERT_EQ(prepared.size(), photo.size());

  runner.set_slot("userPhotoSrc", prepared);
  params.set("split_grid", 2.0);
  params.set("split_overlap", 4.0);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      params.set("i", static_cast<double>(i));
      params.set("j", static_cast<double>(j));
      runner.set_slot("userPhotoSrc" + std::to_string(i) + "_" + std::to_string(j),
                      stand_in(only(efx_test::run(runner, "split"))));
    }
  }
  const cv::Mat stylised = only(efx_test::run(runner, "join"));
  ASSERT_EQ(stylised.size(), cv::Size(60, 44));
  // Away from the seams the join is the stand-in of the prepared photo.
  const cv::Rect inner(4, 4, 20, 14);
  EXPECT_LE(efx_test::max_difference(stylised(inner), stand_in(prepared)(inner)), 2.0);

  runner.set_slot("userOrigPhotoSrc", photo);
  runner.set_slot("userPhotoSrc", stylised);
  runner.set_slot("userPhotoSrcPre", prepared);
  params.set("nn1", 1.0);
  params.set("points_str", std::string("landmarks"));  // only whether it is set is read
  neutral_chain(params);
  params.set("smooth", 1.0);
  const cv::Mat finished = only(efx_test::run(runner, "zendra_post_proc"));
  ASSERT_EQ(finished.size(), stylised.size());

  runner.set_slot("userPhotoSrc", finished);
  params.set("upscale", 1.0);
  const cv::Mat enlarged = only(efx_test::run(runner, "dcci"));
  ASSERT_EQ(enlarged.size(), cv::Size(120, 88));

  runner.set_slot("userPhotoSrc", enlarged);
  const host::DrawContext context{enlarged.size(), {}, &params, enlarged};
  for (const char* piece : {"tl", "tm", "tr", "ml", "mr", "bl", "bm", "br"}) {
    runner.set_slot(piece,
                    host::Drawings::built_in().draw(std::string("border_") + piece, context));
  }
  const cv::Mat framed = only(efx_test::run(runner, "zendra_frame"));
  // Side borders of a seventh of the width: the picture sits inside, unchanged.
  const int side = static_cast<int>(std::lround(120.0 / 7));
  ASSERT_EQ(framed.cols, 120 + 2 * side);
  const int top = (framed.rows - 88) / 2;
  EXPECT_LE(efx_test::max_difference(framed(cv::Rect(side + 20, top + 20, 80, 48)),
                                     enlarged(cv::Rect(20, 20, 80, 48))),
            0.0);

  runner.set_slot("userPhotoSrc", framed);
  runner.set_slot("watermark", host::Drawings::built_in().draw("watermark", context));
  const cv::Mat marked = only(efx_test::run(runner, "watermark"));
  ASSERT_EQ(marked.size(), framed.size());
  // The mark sits 9 pixels from the bottom-right corner and leaves the top-left alone.
  const cv::Rect corner(marked.cols - 9 - 20, marked.rows - 9 - 6, 20, 6);
  EXPECT_GT(efx_test::max_difference(marked(corner), framed(corner)), 40.0);
  EXPECT_EQ(
      efx_test::max_difference(marked(cv::Rect(0, 0, 60, 40)), framed(cv::Rect(0, 0, 60, 40))),
      0.0);
}

// Post-processing with the chain switched off, on a network output of one flat colour, so that
// every layout's parts can be told apart: the original photo or the flat colour.
class PostProc : public testing::Test {
 protected:
  void SetUp() override {
    runner.set_slot("userOrigPhotoSrc", photo);
    runner.set_slot("userPhotoSrc", cv::Mat(photo.size(), CV_8UC3, cv::Scalar(200, 40, 40)));
    runner.params().set("nn1", 1.0);
    neutral_chain(runner.params());
  }
  cv::Mat run() { return only(efx_test::run(runner, "zendra_post_proc")); }

  const cv::Mat photo = efx_test::photo({40, 30});
  host::Runner runner;
};

TEST_F(PostProc, AnUnknownLayoutChangesNothingWhateverTheIntensity) {
  runner.params().set("bf_val", std::string("diagonal"));
  runner.params().set("bf_intensity", 0.8);
  const cv::Mat out = run();
  EXPECT_EQ(efx_test::max_difference(out, cv::Mat(photo.size(), CV_8UC3, cv::Scalar(200, 40, 40))),
            0.0);
}

TEST_F(PostProc, InsetThumbnailAndStyleThumbnailAreFramedAndCovered) {
  runner.params().set("bf_val", std::string("inset"));
  runner.params().set("bf_intensity", 0.25);
  runner.params().set("hasStyle", 1.0);
  // A style picture much wider than the photo: cut to cover, it leaves no black.
  runner.set_slot("userStylePhotoSrc", cv::Mat(10, 90, CV_8UC3, cv::Scalar(0, 200, 0)));
  const cv::Mat out = run();
  // Thumbnails of 10 x 7.5 at (10, 12.5), then the style one at (24, 12.5), in white frames.
  EXPECT_EQ(out.at<cv::Vec3b>(10, 7), cv::Vec3b(255, 255, 255));
  EXPECT_EQ(out.at<cv::Vec3b>(16, 27), cv::Vec3b(0, 200, 0));
  EXPECT_EQ(out.at<cv::Vec3b>(19, 31), cv::Vec3b(0, 200, 0));
  EXPECT_EQ(out.at<cv::Vec3b>(2, 2), cv::Vec3b(200, 40, 40));
}

TEST_F(PostProc, JuxtaposedWithAPersonMaskKeepsItsSizeAndShowsNoGhost) {
  runner.params().set("bf_val", std::string("juxtapose"));
  runner.params().set("userPhotoHasMask", 1.0);
  runner.set_slot("userPhotoMask", efx_test::person_mask(photo.size()));
  const cv::Mat out = run();
  ASSERT_EQ(out.size(), cv::Size(40, 60));  // landscape: stacked
  // The photo above, the finished picture below, each whole, a white bar between.
  EXPECT_EQ(efx_test::max_difference(out(cv::Rect(0, 0, 40, 27)), photo(cv::Rect(0, 0, 40, 27))),
            0.0);
  EXPECT_EQ(efx_test::max_difference(out(cv::Rect(0, 33, 40, 27)),
                                     cv::Mat(27, 40, CV_8UC3, cv::Scalar(200, 40, 40))),
            0.0);
}

TEST_F(PostProc, ReferenceMixSplitsThreeToOneAndTilesMatchTheWhole) {
  runner.params().set("alpha_blend_val", 0.25);
  const cv::Mat whole = run();
  cv::Mat expected;
  cv::addWeighted(photo, 0.75, cv::Mat(photo.size(), CV_8UC3, cv::Scalar(200, 40, 40)), 0.25, 0,
                  expected);
  EXPECT_LE(efx_test::max_difference(whole, expected), 2.0);
  runner.params().set("split_grid_size", 3.0);
  runner.params().set("split_overlap", 3.0);
  runner.params().set("brightness_val", 10.0);
  const cv::Mat tiled = run();
  runner.params().unset("split_grid_size");
  EXPECT_LE(efx_test::max_difference(tiled, run()), 2.0) << "every tile gets the same brightness";
}

TEST_F(PostProc, FlagsThatSelectNoPictureAreAClearError) {
  runner.params().unset("nn1");
  runner.params().set("nn3", 0.0);
  try {
    run();
    ADD_FAILURE();
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("select no picture"), std::string::npos);
  }
}

TEST(Dcci, WithAPersonMaskTheEnlargementMeetsAScaledMask) {
  const cv::Mat photo = efx_test::photo({40, 30});
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  runner.set_slot("userPhotoMask", cv::Mat(30, 40, CV_8U, cv::Scalar(0)));
  runner.params().set("userPhotoHasMask", 1.0);
  runner.params().set("upscale", 2.0);
  const cv::Mat out = only(efx_test::run(runner, "dcci"));
  ASSERT_EQ(out.size(), cv::Size(160, 120));
  // All background: the photo comes back, scaled to the enlargement, not pasted in a corner.
  cv::Mat scaled;
  cv::resize(photo, scaled, out.size(), 0, 0, cv::INTER_LINEAR);
  EXPECT_LE(cv::norm(out, scaled, cv::NORM_L1) / out.total() / 3, 3.0);
}

}  // namespace
