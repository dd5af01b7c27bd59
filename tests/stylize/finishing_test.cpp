// The border frame, the watermarks, the mosaic, the pre-processing and the line-drawing
// animation through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>

#include "tests/support/fixture.hpp"

namespace {

// Border pieces with a `depth`-pixel opaque band on their outer side, edges `length` long.
void border_pieces(host::Runner& runner, int depth, int length) {
  const cv::Scalar wood(30, 80, 140, 255);
  const auto piece = [&](int w, int h, cv::Rect band) {
    cv::Mat m(h, w, CV_8UC4, cv::Scalar(0, 0, 0, 0));
    m(band).setTo(wood);
    return m;
  };
  runner.set_slot("tm", piece(length, depth + 6, {0, 0, length, depth}));
  runner.set_slot("bm", piece(length, depth + 6, {0, 6, length, depth}));
  runner.set_slot("ml", piece(depth + 6, length, {0, 0, depth, length}));
  runner.set_slot("mr", piece(depth + 6, length, {6, 0, depth, length}));
  for (const char* corner : {"tl", "tr", "bl", "br"}) {
    runner.set_slot(corner, piece(depth, depth, {0, 0, depth, depth}));
  }
}

TEST(ZendraFrame, SideBordersAreASeventhOfTheWidthAndShortPiecesAreRefused) {
  host::Runner runner;
  const cv::Mat photo = efx_test::photo({70, 50});
  runner.set_slot("userPhotoSrc", photo);
  border_pieces(runner, 43, 200);  // measured 43, less 3: 40 piece pixels
  const cv::Mat framed = efx_test::run(runner, "zendra_frame").stored.at(0);
  // ratio 70 / 280: borders of 10 pixels all round.
  ASSERT_EQ(framed.size(), cv::Size(90, 70));
  EXPECT_EQ(
      efx_test::max_difference(framed(cv::Rect(12, 12, 66, 46)), photo(cv::Rect(2, 2, 66, 46))), 0);
  EXPECT_EQ(framed.at<cv::Vec3b>(5, 45), cv::Vec3b(30, 80, 140));
  EXPECT_EQ(framed.at<cv::Vec3b>(35, 85), cv::Vec3b(30, 80, 140));
  border_pieces(runner, 43, 150);  // 150 x 0.25 is shorter than twice the overlap of 7
  runner.set_slot("tm", cv::Mat(49, 50, CV_8UC4, cv::Scalar(0, 0, 0, 255)));
  try {
    efx_test::run(runner, "zendra_frame");
    ADD_FAILURE();
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("'tm' is too short"), std::string::npos)
        << error.what();
  }
}

TEST(Watermarks, SizeAndPlaceOfTheMark) {
  struct Case {
    const char* effect;
    cv::Size mark;
    int expected_width;
  };
  const Case cases[] = {
      {"watermark", {20, 10}, 20},         // a quarter of 100 or narrower keeps its size
      {"watermark", {50, 10}, 25},         // wider: a quarter of the width
      {"zendra_watermark", {20, 10}, 16},  // a fifth of the shorter side (80), up or down
      {"zendra_post_watermark", {20, 10}, 16},
  };
  for (const Case& c : cases) {
    host::Runner runner;
    runner.set_slot("userPhotoSrc", cv::Mat(80, 100, CV_8UC3, cv::Scalar::all(0)));
    runner.set_slot("watermark", cv::Mat(c.mark, CV_8UC4, cv::Scalar(255, 255, 255, 255)));
    const cv::Mat out = efx_test::run(runner, c.effect).stored.at(0);
    cv::Mat white;
    cv::inRange(out, cv::Scalar::all(200), cv::Scalar::all(255), white);
    const cv::Rect box = cv::boundingRect(white);
    EXPECT_EQ(box.width, c.expected_width) << c.effect;
    EXPECT_EQ(box.x + box.width, 100 - 9) << c.effect;
    EXPECT_EQ(box.y + box.height, 80 - 9) << c.effect;
  }
}

// The mark laid on finished pictures takes one a call, whatever `frames` holds; the others
// have the frame loop.
TEST(Watermarks, OnlyThePostMarkRunsOncePerCall) {
  const struct {
    const char* effect;
    std::size_t stores;
  } cases[] = {{"zendra_post_watermark", 1}, {"zendra_watermark", 3}, {"watermark", 3}};
  for (const auto& c : cases) {
    host::Runner runner;
    runner.set_slot("userPhotoSrc", efx_test::photo({40, 30}));
    runner.set_slot("watermark", cv::Mat(5, 10, CV_8UC4, cv::Scalar(255, 255, 255, 255)));
    runner.params().set("frames", 3.0);
    const auto outcome = efx_test::run(runner, c.effect);
    EXPECT_EQ(outcome.stored.size(), c.stores) << c.effect;
    EXPECT_TRUE(outcome.balanced) << c.effect;
  }
}

TEST(Mosaic3, TheScaleSetsTheTileWidthAndStaysBelow101) {
  host::Runner runner;
  cv::Mat halves(20, 40, CV_8UC3, cv::Scalar(0, 0, 200));
  halves.colRange(20, 40).setTo(cv::Scalar(0, 200, 0));
  runner.set_slot("userPhotoSrc", halves);
  runner.params().set("tileSize", 99.0);  // 40 / 2: two tiles across
  runner.params().set("fillv", 255.0);
  runner.params().set("padtile", 2.0);
  const cv::Mat out = efx_test::run(runner, "mosaic3").stored.at(0);
  EXPECT_EQ(out.at<cv::Vec3b>(10, 20), cv::Vec3b(255, 255, 255));
  EXPECT_GT(out.at<cv::Vec3b>(10, 10)[2], 150);
  runner.params().set("tileSize", 101.0);
  EXPECT_THROW(efx_test::run(runner, "mosaic3"), efx::Error);
}

TEST(ZendraPreProc, TheTextureShareRunsFromThePictureToTheTexture) {
  host::Runner runner;
  const cv::Mat flat(30, 40, CV_8UC3, cv::Scalar(90, 120, 150));
  runner.set_slot("userPhotoSrc", flat);
  runner.set_slot("overlay", cv::Mat(16, 16, CV_8UC3, cv::Scalar(10, 200, 30)));
  runner.params().set("brush_alpha", 1.0);
  EXPECT_LE(efx_test::max_difference(efx_test::run(runner, "zendra_pre_proc").stored.at(0),
                                     cv::Mat(30, 40, CV_8UC3, cv::Scalar(10, 200, 30))),
            1.0);
  runner.params().set("brush_alpha", 0.0);
  const cv::Mat equalised = efx_test::run(runner, "zendra_pre_proc").stored.at(0);
  runner.params().unset("brush_alpha");
  EXPECT_EQ(
      efx_test::max_difference(equalised, efx_test::run(runner, "zendra_pre_proc").stored.at(0)),
      0);
}

TEST(Inkrun, DrawsOverTheBackgroundAndEndsWithinAHundredCycles) {
  host::Runner runner;
  const cv::Mat photo = efx_test::photo({64, 48});
  runner.set_slot("image", photo);
  runner.set_slot("fondo", cv::Mat(10, 10, CV_8UC3, cv::Scalar(230, 240, 250)));
  const efx_test::Outcome out = efx_test::run(runner, "inkrun");
  EXPECT_TRUE(out.balanced);
  ASSERT_GE(out.stored.size(), 2u);
  EXPECT_LE(out.stored.size(), 101u);
  // The first picture is paper with the first lines; the drawing only grows darker.
  cv::Mat paper(48, 64, CV_8UC3, cv::Scalar(230, 240, 250));
  EXPECT_GT(efx_test::max_difference(out.stored.front(), paper), 30);
  EXPECT_GT(cv::mean(out.stored.front())[0], cv::mean(out.stored.back())[0]);
  // A flat picture has no lines: one picture, the paper.
  runner.set_slot("image", cv::Mat(48, 64, CV_8UC3, cv::Scalar::all(90)));
  const efx_test::Outcome flat = efx_test::run(runner, "inkrun");
  ASSERT_EQ(flat.stored.size(), 1u);
  EXPECT_EQ(efx_test::max_difference(flat.stored[0], paper), 0);
}

}  // namespace
