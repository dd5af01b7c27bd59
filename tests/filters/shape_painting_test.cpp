// Shape painting, sketch and blurred-shape filters, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

TEST(ShapePainting, EveryTileStartsBlack) {
  // Red on the left, blue on the right: a tile on the right must not carry the red stamps of
  // the tile before it.
  cv::Mat photo(48, 96, CV_8UC3, cv::Scalar(30, 30, 220));
  // Colours are in blue, green, red order, so this half is blue and the one before it red, with
  // the border at column 48.
  photo(cv::Rect(48, 0, 48, 48)).setTo(cv::Scalar(220, 30, 30));
  auto runner = efx_test::runner_for("shapeism", photo);
  runner->params().set("split_grid_size", 3.0);
  runner->params().set("split_overlap", 2.0);
  const cv::Mat out = efx_test::only_result(*runner, "shapeism");
  int red_on_the_right = 0;
  for (int y = 0; y < out.rows; ++y) {
    // Starts 12 columns past the border, so that stamps reaching over it from the red half are not
    // counted.
    for (int x = 60; x < out.cols; ++x) {
      const cv::Vec3b p = out.at<cv::Vec3b>(y, x);
      // Adds 1 for a pixel that is both strong in red and more than 60 above its blue. The blue
      // half's own colour, with red 30 and blue 220, meets neither condition.
      red_on_the_right += p[2] > 120 && p[2] > p[0] + 60;
    }
  }
  EXPECT_EQ(red_on_the_right, 0);
}

TEST(ShapePainting, BadInputIsAClearError) {
  const cv::Mat photo = efx_test::photo({40, 30});
  const struct {
    const char* effect;
    const char* name;
    efx::ParamValue value;
  } cases[] = {
      {"sketch", "iters", 0.0},
      {"blurred_shape", "shape", std::string("Hexagon")},
  };
  // Each case alters one value of a working example, so the error can only come from that value:
  // no passes at all for the sketch, or a shape name that is not known.
  for (const auto& c : cases) {
    auto runner = efx_test::runner_for(c.effect, photo);
    runner->params().set(c.name, c.value);
    EXPECT_THROW(efx_test::run(*runner, c.effect), efx::Error) << c.effect;
  }
}

TEST(ShapePainting, BlurredShapeIsSharpInsideAndInvertSwaps) {
  const cv::Mat photo = efx_test::photo({60, 60});
  for (double invert : {0.0, 1.0}) {
    auto runner = efx_test::runner_for("blurred_shape", photo);
    runner->params().set("shape", "Square");
    runner->params().set("zoom", 0.5);
    runner->params().set("offsetx", 0.5);
    runner->params().set("offsety", 0.5);
    runner->params().set("edge_blur_intensity", 0.0);
    runner->params().set("invert", invert);
    const cv::Mat out = efx_test::only_result(*runner, "blurred_shape");
    // With the zoom and both offsets at one half, the square sits about the middle of the 60 by 60
    // photo. The first rectangle covers 24 to 35 both ways, well within it; the second is the top
    // left corner, well outside.
    const cv::Rect inside(24, 24, 12, 12), outside(0, 0, 8, 8);
    const double in = efx_test::max_difference(out(inside), photo(inside));
    const double out_of = efx_test::max_difference(out(outside), photo(outside));
    // A difference of at most 1 means the photo came through unblurred. Inverting exchanges the
    // two areas, so both comparisons turn round.
    if (invert == 0) {
      EXPECT_LE(in, 1) << "the photo inside the shape";
      EXPECT_GT(out_of, 1) << "blurred around it";
    } else {
      EXPECT_GT(in, 1);
      EXPECT_LE(out_of, 1);
    }
  }
}

TEST(ShapePainting, MosaicSharpensAlikeAndLeavesItsValues) {
  // The host's deblur values are not used; the ones used stay in the parameter set.
  const cv::Mat photo = efx_test::photo({40, 30});
  auto plain = efx_test::runner_for("mosaic2", photo);
  auto odd = efx_test::runner_for("mosaic2", photo);
  odd->params().set("deblur_int", 0.0);
  odd->params().set("deblur_thick", 5.0);
  EXPECT_EQ(efx_test::max_difference(efx_test::only_result(*plain, "mosaic2"),
                                     efx_test::only_result(*odd, "mosaic2")),
            0);
  // These point into the parameter set and are null for a name that is not there, hence the
  // assertion before they are read. The 20 and 1 found below have replaced the 0 and 5 set above.
  const efx::ParamValue* iterations = odd->params().find("deblur_int");
  const efx::ParamValue* amplitude = odd->params().find("deblur_thick");
  ASSERT_TRUE(iterations && amplitude);
  EXPECT_EQ(std::get<double>(*iterations), 20);
  EXPECT_EQ(std::get<double>(*amplitude), 1);
}

TEST(ShapePainting, RunsRepeatByteForByte) {
  const cv::Mat photo = efx_test::photo({50, 40});
  for (const char* effect : {"shapeism", "shapeism_bg", "corners", "mosaic2", "sketch", "vhs"}) {
    // Two runners in one process: a random sequence that carried on from the first run into the
    // second would make the pictures differ.
    auto first = efx_test::runner_for(effect, photo);
    auto second = efx_test::runner_for(effect, photo);
    EXPECT_EQ(efx_test::max_difference(efx_test::only_result(*first, effect),
                                       efx_test::only_result(*second, effect)),
              0)
        << effect;
  }
}

}  // namespace
