// The diffusion, ink and palette operations and the filters built on them, through pixels on the
// real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <set>

#include "host/layer/layer.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;

// Gives each test its own host, from which it uses `put` to upload a picture for a handle, `layer`
// to run an operation and `at` to read the result. Most tests pass one handle as both source and
// target, so they also prove that the operation works in place.
class Ops : public testing::Test, protected efx_test::OnHost {};

// A grey step from `dark` to `light` at the middle column, softened by `blur` pixels.
cv::Mat step_edge(cv::Size size, double dark, double light, double blur) {
  // For a width of 40, columns 0 to 19 are dark and 20 to 39 light: the column at `width / 2` is
  // the first light one.
  cv::Mat m(size, CV_8UC3, cv::Scalar::all(dark));
  m.colRange(size.width / 2, size.width).setTo(cv::Scalar::all(light));
  // Without a kernel size OpenCV derives it from the sigma, so a sigma of 0 would leave it nothing
  // to work with and raise an error.
  if (blur > 0) {
    cv::GaussianBlur(m, m, cv::Size(), blur);
  }
  return m;
}

std::set<std::uint32_t> colours_of(const cv::Mat& m) {
  std::set<std::uint32_t> out;
  for (int y = 0; y < m.rows; ++y) {
    for (int x = 0; x < m.cols; ++x) {
      const cv::Vec3b c = m.at<cv::Vec3b>(y, x);
      // Packs the three bytes into one number, blue lowest, so that equal colours collapse in the
      // set: (0, 0, 200) becomes 200 << 16. The picture must be CV_8UC3.
      out.insert(c[0] | (c[1] << 8) | (c[2] << 16));
    }
  }
  return out;
}

TEST_F(Ops, EuclideanNormIsTheLengthOfTheColourAndGmaxItsPeak) {
  // The length is sqrt(9 + 16 + 144) = 13, a whole number that leaves no rounding to argue about.
  cv::Mat m(3, 4, CV_8UC3, cv::Scalar(3, 4, 12));
  m.at<cv::Vec3b>(1, 2) = {255, 255, 255};
  const Handle img = put(m);
  layer.euclidean_norm(img, img);
  // The operation replaces the three byte channels under the handle with one float channel, which
  // the `at<float>` below relies on.
  ASSERT_EQ(at(img).type(), CV_32FC1);
  EXPECT_FLOAT_EQ(at(img).at<float>(0, 0), 13.0f);
  // The single white pixel is the peak, about 441.67. A byte result would have stopped at 255.
  EXPECT_NEAR(layer.gmax(img), 255 * std::sqrt(3.0), 1e-3);
}

TEST_F(Ops, XDoGInksEdgesAndDarkAreasAndLeavesLightPaperWhite) {
  // Light paper (0.9) with a dark square (0.1): white stays white, the square turns to ink.
  cv::Mat grey(40, 40, CV_32F, cv::Scalar(0.9));
  // The square covers 10 to 29 both ways, so the two pixels read below, (2, 2) and (20, 20), lie
  // at least eight pixels from its edge and show flat paper and flat ink, not the line between
  // them.
  grey(cv::Rect(10, 10, 20, 20)).setTo(0.1);
  const Handle img = put(grey);
  efx::XDoG s{.sigma = 1, .k = 1.6, .threshold = 0.5, .sharpen = 20, .phi = 10};
  layer.xDoG(img, img, s, 1);
  const cv::Mat& out = at(img);
  ASSERT_EQ(out.type(), CV_32FC1);
  EXPECT_FLOAT_EQ(out.at<float>(2, 2), 1.0f) << "paper";
  EXPECT_LT(out.at<float>(20, 20), 0.05f) << "ink";
  // No steepness, no ink: every value is white.
  const Handle soft = put(grey);
  // The other settings stay, so only the steepness can explain the difference. The lowest value
  // being 1 rules out ink anywhere in the picture.
  s.phi = 0;
  layer.xDoG(soft, soft, s, 1);
  double lowest = 0;
  cv::minMaxLoc(at(soft), &lowest);
  EXPECT_FLOAT_EQ(static_cast<float>(lowest), 1.0f);
}

TEST_F(Ops, XDoGPassesThickenTheLines) {
  // A thin dark line on paper: more passes ink more pixels.
  cv::Mat grey(40, 40, CV_32F, cv::Scalar(0.85));
  cv::line(grey, {5, 20}, {35, 20}, cv::Scalar(0.45), 1);
  const efx::XDoG s{.sigma = 1.2, .k = 1.6, .threshold = 0.6, .sharpen = 25, .phi = 8};
  // The filter writes over its input, so each count starts from a new handle; a second run on the
  // same one would filter the lines of the first.
  const auto inked = [&](double passes) {
    const Handle img = put(grey);
    layer.xDoG(img, img, s, passes);
    return cv::countNonZero(at(img) < 0.5);
  };
  // One pass must already draw something, or the comparison below could hold with a filter that
  // needs several passes to show a line.
  EXPECT_GT(inked(1), 0);
  EXPECT_GT(inked(3), inked(1));
}

TEST_F(Ops, ShockFilterSteepensASoftEdgeAndKeepsFlatAreas) {
  // A step of 140 levels blurred with sigma 3 climbs by about 19 levels per pixel at its steepest,
  // so the filter has to reach more than about 37.
  const cv::Mat soft = step_edge({40, 12}, 60, 200, 3);
  const auto steepest = [](const cv::Mat& m) {
    double top = 0;
    for (int x = 1; x < m.cols; ++x) {
      // The largest jump between neighbours in row 6, the middle of the 12 rows. Adding 0.0 makes
      // the difference a double, since `std::max` needs two arguments of one type.
      top = std::max(top, std::abs(m.at<cv::Vec3b>(6, x)[0] - m.at<cv::Vec3b>(6, x - 1)[0] + 0.0));
    }
    return top;
  };
  const Handle img = put(soft);
  layer.shock_filter(img, img, 1, 1, 1, 12);
  EXPECT_GT(steepest(at(img)), 2 * steepest(soft));
  // The sides keep their values; nothing overshoots them.
  EXPECT_NEAR(at(img).at<cv::Vec3b>(6, 2)[0], 60, 1);
  // Columns 2 and 37 are beyond the reach of the blur around column 20, so they still hold the
  // plain 60 and 200 of the step.
  EXPECT_NEAR(at(img).at<cv::Vec3b>(6, 37)[0], 200, 1);
  double lo = 0, hi = 0;
  // `minMaxLoc` finds positions only in a single channel, so the colours are laid out as one. The
  // bounds of 59 and 201 leave one level for rounding.
  cv::minMaxLoc(at(img).reshape(1), &lo, &hi);
  EXPECT_GE(lo, 59);
  EXPECT_LE(hi, 201);
  // Amount 0 keeps the source.
  const Handle kept = put(soft);
  // Here the source must come back to the exact level, where the checks above allow one.
  layer.shock_filter(kept, kept, 1, 1, 0, 12);
  EXPECT_EQ(efx_test::max_difference(at(kept), soft), 0);
}

TEST_F(Ops, AnisotropicSmoothFollowsLinesAlikeOn0To1And0To255) {
  // Horizontal stripes with noise: smoothing along them keeps the stripes and removes the noise.
  cv::Mat stripes(48, 48, CV_32FC3);
  // A fixed seed gives the same noise on every run, so the limits below cannot fail by chance.
  cv::RNG rng(7);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      // Stripes are four rows high: row 25 has 25 / 4 = 6, even and dark, and row 21 has 5, odd
      // and light. The checks below read these two rows.
      const float v = (y / 4) % 2 == 0 ? 60.0f : 190.0f;
      // One draw serves all three channels, so reading the first is enough later on. Floats keep
      // the noise from being clipped.
      stripes.at<cv::Vec3f>(y, x) = cv::Vec3f::all(v + static_cast<float>(rng.gaussian(12)));
    }
  }
  const Handle wide = put(stripes);
  layer.anisotropic_smooth(wide, wide, 2, 1, 8);
  // The same picture on the 0 to 1 scale, with the same settings. Scaled back by 255 it may differ
  // by less than half a level, so the filter must not depend on the range of its values.
  const Handle unit = put(stripes / 255);
  layer.anisotropic_smooth(unit, unit, 2, 1, 8);
  EXPECT_LT(efx_test::max_difference(at(unit) * 255, at(wide)), 0.5) << "same look";
  // Stripe contrast stays; the spread along a row falls.
  const cv::Mat& out = at(wide);
  const auto row_spread = [](const cv::Mat& m, int y) {
    cv::Scalar mean, dev;
    // Leaves out eight columns at each side, so that the treatment of the border does not enter
    // the spread.
    cv::meanStdDev(m.row(y).colRange(8, 40), mean, dev);
    return std::pair{mean[0], dev[0]};
  };
  const auto [dark, dark_before] = row_spread(stripes, 25);
  const auto [dark_after_mean, dark_after] = row_spread(out, 25);
  const auto [light_mean, unused] = row_spread(out, 21);
  EXPECT_NEAR(dark_after_mean, dark, 8);
  // The stripes start about 130 levels apart. Averaging across them would also lower the spread
  // along a row, so the contrast is checked together with the noise.
  EXPECT_GT(light_mean - dark_after_mean, 100);
  EXPECT_LT(dark_after, dark_before / 2);
}

TEST_F(Ops, IndexColorsTakesOnlyPaletteColours) {
  cv::Mat palette(1, 3, CV_8UC3);
  palette.at<cv::Vec3b>(0, 0) = {0, 0, 200};
  palette.at<cv::Vec3b>(0, 1) = {200, 0, 0};
  palette.at<cv::Vec3b>(0, 2) = {240, 240, 240};
  const cv::Mat photo = efx_test::photo({40, 30});
  const Handle img = put(photo);
  const Handle pal = put(palette);
  layer.index_colors(img, img, pal);
  // Equal sets say two things: no colour from outside the palette appears, and the photo makes use
  // of all three entries.
  EXPECT_EQ(colours_of(at(img)), colours_of(palette));
  // A palette colour maps onto itself; red-ish goes to the red entry.
  cv::Mat probe(1, 2, CV_8UC3);
  probe.at<cv::Vec3b>(0, 0) = {200, 0, 0};
  // Squared distance to the red entry is 900 + 400 + 900 = 2200, to the blue one 28900 + 400 +
  // 28900 = 58200, so red is clearly the nearest.
  probe.at<cv::Vec3b>(0, 1) = {30, 20, 170};
  const Handle p = put(probe);
  layer.index_colors(p, p, pal);
  EXPECT_EQ(at(p).at<cv::Vec3b>(0, 0), cv::Vec3b(200, 0, 0));
  EXPECT_EQ(at(p).at<cv::Vec3b>(0, 1), cv::Vec3b(0, 0, 200));
  // A palette picture of more than 256 colours gives at most 256.
  cv::Mat ramp(32, 32, CV_8UC3);
  // Gives 1024 different colours: `i / 4` names a group of four and `i % 256` tells its members
  // apart. For i = 300 the pixel is (75, 44, 180).
  for (int i = 0; i < 1024; ++i) {
    ramp.at<cv::Vec3b>(i / 32, i % 32) = {static_cast<uchar>(i / 4), static_cast<uchar>(i % 256),
                                          static_cast<uchar>(255 - i / 4)};
  }
  const Handle many = put(photo);
  layer.index_colors(many, many, put(ramp));
  EXPECT_LE(colours_of(at(many)).size(), 256u);
  // Without a lower bound, a result reduced to a single colour would pass the limit of 256.
  EXPECT_GT(colours_of(at(many)).size(), 8u);
}

TEST_F(Ops, CimgTestShowsTheDirectionOfTheStructure) {
  const auto colour_at_centre = [&](const cv::Mat& m) {
    const Handle img = put(m);
    layer.cimg_test(img, img);
    return at(img).at<cv::Vec3b>(m.rows / 2, m.cols / 2);
  };
  // The edge sits at column 15 and, after the rotation, at row 15. The centre pixel (15, 15) is on
  // it both times, so only the direction differs.
  const cv::Mat vertical = step_edge({30, 30}, 40, 220, 0);
  cv::Mat horizontal;
  cv::rotate(vertical, horizontal, cv::ROTATE_90_CLOCKWISE);
  EXPECT_NE(colour_at_centre(vertical), colour_at_centre(horizontal));
  EXPECT_EQ(colour_at_centre(cv::Mat(30, 30, CV_8UC3, cv::Scalar::all(90))), cv::Vec3b(0, 0, 0))
      << "no structure, no light";
}

// Effects, on the runner with their examples.
class Filters : public testing::Test {
 protected:
  // Runs an effect on a clean runner with its built-in example. The settings go in last so that
  // they win over the example's values. The effect must have an example, because the result of
  // `find` is used without a check.
  efx_test::Outcome run(const std::string& effect, const cv::Mat& photo,
                        const std::vector<std::pair<std::string, double>>& settings = {},
                        bool masked = false) {
    runner.clear_slots();
    runner.params().clear();
    runner.set_slot("userPhotoSrc", photo);
    if (masked) {
      runner.set_slot("userPhotoMask", efx_test::person_mask(photo.size()));
      runner.params().set("userPhotoHasMask", 1.0);
    }
    efx_test::apply_example(runner, *host::Examples::built_in().find(effect), photo.size());
    for (const auto& [name, value] : settings) {
      runner.params().set(name, value);
    }
    return efx_test::run(runner, effect);
  }
  // Shared by all runs within one test, so slots and parameters stay behind after a run and have
  // to be cleared before the next.
  host::Runner runner;
};

TEST_F(Filters, CoherenceFilterWithoutPassesKeepsThePhoto) {
  const cv::Mat photo = efx_test::photo({30, 20});
  const auto out = run("coherence_filter", photo, {{"iter", 0.0}});
  ASSERT_EQ(out.stored.size(), 1u);
  EXPECT_LE(efx_test::max_difference(out.stored[0], photo), 1);
}

TEST_F(Filters, ExtendedDogCountsItsSettingsDown) {
  const cv::Mat photo = efx_test::photo({40, 30});
  const auto lines = run("extended_dog", photo);
  ASSERT_EQ(lines.stored.size(), 1u);
  ASSERT_EQ(lines.stored[0].channels(), 3);
  EXPECT_GT(cv::countNonZero(lines.stored[0].reshape(1) < 128), 0) << "some ink";
  // phi 20 or more leaves no steepness, sigma 5 no scale: white paper only.
  for (const auto& [name, value] : {std::pair{"phi", 25.0}, std::pair{"sigma", 5.0}}) {
    const auto blank = run("extended_dog", photo, {{name, value}});
    EXPECT_EQ(cv::countNonZero(blank.stored[0].reshape(1) < 255), 0) << name;
  }
}

// The line scale follows the shorter side, over 750 in a portrait and over 500 otherwise: a
// landscape at `sigma` 3 (scale 2) is the portrait turned on its side at `sigma` 2 (scale 3).
TEST_F(Filters, ExtendedDogScalesPortraitsAndLandscapesApart) {
  // Both pictures have a shorter side of 40. By the rule above the landscape gets 40 / 500 * 2 =
  // 0.16 and the portrait 40 / 750 * 3 = 0.16, hence the same lines once one is transposed back.
  const cv::Mat landscape = efx_test::photo({60, 40});
  const cv::Mat portrait = landscape.t();
  const cv::Mat wide = run("extended_dog", landscape, {{"sigma", 3.0}}).stored.at(0);
  const cv::Mat tall = run("extended_dog", portrait, {{"sigma", 2.0}}).stored.at(0);
  EXPECT_LE(efx_test::max_difference(wide, tall.t()), 1);
  // At an equal `sigma` the portrait gets only 40 / 750 * 2, about 0.107, so its lines must
  // differ.
  const cv::Mat same_sigma = run("extended_dog", portrait, {{"sigma", 3.0}}).stored.at(0);
  EXPECT_GT(efx_test::max_difference(wide, same_sigma.t()), 1);
}

TEST_F(Filters, FilterFrameKeepsThePhotoOutsideThePerson) {
  const cv::Size size(40, 30);
  const cv::Mat photo = efx_test::photo(size);
  for (const std::string effect : {"extended_dog", "three_tone", "index_colors"}) {
    const auto out = run(effect, photo, {}, true);
    ASSERT_EQ(out.stored.size(), 1u) << effect;
    // The top row stands for the area outside the person mask, and it must match to the level.
    EXPECT_EQ(efx_test::max_difference(out.stored[0].row(0), photo.row(0)), 0) << effect;
  }
}

TEST_F(Filters, FramesLayTheTintedFrameWhereItIsWhite) {
  const cv::Mat photo = efx_test::photo({40, 30});
  // The frame goes into its slot after the example, so that the example cannot replace it. At 60 x
  // 50 it does not match the photo of 40 x 30, so it also has to be fitted.
  const auto with_frame = [&](double level) {
    runner.clear_slots();
    runner.params().clear();
    runner.set_slot("userPhotoSrc", photo);
    efx_test::apply_example(runner, *host::Examples::built_in().find("frames"), photo.size());
    runner.set_slot("backgroundImg", cv::Mat(50, 60, CV_8UC3, cv::Scalar::all(level)));
    return efx_test::run(runner, "frames").stored.at(0);
  };
  EXPECT_EQ(efx_test::max_difference(with_frame(0), photo), 0) << "a black frame picture";
  const cv::Mat tinted = with_frame(255);
  const auto* params = &runner.params();
  // The tint is read from the parameters the last run left on the runner, in OpenCV's blue, green,
  // red order, so the test follows the example's colour instead of repeating it.
  const cv::Vec3b colour(static_cast<uchar>(std::get<double>(*params->find("b0"))),
                         static_cast<uchar>(std::get<double>(*params->find("g0"))),
                         static_cast<uchar>(std::get<double>(*params->find("r0"))));
  EXPECT_EQ(efx_test::max_difference(tinted, cv::Mat(photo.size(), CV_8UC3, cv::Scalar(colour))),
            0);
}

}  // namespace

namespace {

// A 256 x 1 grey ramp: column k holds k.
cv::Mat grey_ramp() {
  cv::Mat ramp(1, 256, CV_8UC3);
  for (int k = 0; k < 256; ++k) {
    ramp.at<cv::Vec3b>(0, k) = cv::Vec3b::all(static_cast<uchar>(k));
  }
  return ramp;
}

TEST_F(Filters, GradientMapTableStepsTowardsTheSecondColour) {
  // The entries fit one rule: level k goes (k - 1) / 255 of the way to the second colour, rounded,
  // with k - 1 held to 0..253. Level 5 of the third case has red 200 - 150 * 4 / 255 = 197.6, so
  // 198. From black to white the top is therefore 253, not 255.
  const struct {
    double r1, g1, b1, r2, g2, b2;
    std::vector<std::pair<int, cv::Vec3b>> entries;  // grey level, expected colour (b, g, r)
  } cases[] = {
      {0,
       0,
       0,
       255,
       255,
       255,
       {{0, {0, 0, 0}},
        {1, {0, 0, 0}},
        {100, {99, 99, 99}},
        {254, {253, 253, 253}},
        {255, {253, 253, 253}}}},
      {0, 0, 0, 100, 100, 100, {{2, {0, 0, 0}}, {253, {99, 99, 99}}, {255, {99, 99, 99}}}},
      {200, 50, 50, 50, 50, 200, {{0, {50, 50, 200}}, {2, {51, 50, 199}}, {5, {52, 50, 198}}}},
      {90, 20, 140, 90, 20, 140, {{0, {140, 20, 90}}, {128, {140, 20, 90}}, {255, {140, 20, 90}}}},
  };
  for (const auto& c : cases) {
    const auto out = run("gradient_map", grey_ramp(),
                         {{"r1", c.r1},
                          {"g1", c.g1},
                          {"b1", c.b1},
                          {"r2", c.r2},
                          {"g2", c.g2},
                          {"b2", c.b2},
                          {"keep_tones", 0.0}});
    ASSERT_EQ(out.stored.size(), 1u);
    for (const auto& [level, colour] : c.entries) {
      EXPECT_EQ(out.stored[0].at<cv::Vec3b>(0, level), colour) << "level " << level;
    }
  }
}

TEST_F(Filters, GradientMapTiledEqualsWholeAndGreyPhotosIgnoreKeepTones) {
  cv::Mat grey;
  cv::cvtColor(efx_test::photo({60, 40}), grey, cv::COLOR_BGR2GRAY);
  // Back to three equal channels: a colour picture without any colour of its own, so there are no
  // tones to keep.
  cv::cvtColor(grey, grey, cv::COLOR_GRAY2BGR);
  const cv::Mat whole = run("gradient_map", grey).stored.at(0);
  const cv::Mat tiled =
      run("gradient_map", grey, {{"split_grid_size", 3.0}, {"split_overlap", 4.0}}).stored.at(0);
  EXPECT_LE(efx_test::max_difference(whole, tiled), 1);
  const cv::Mat kept = run("gradient_map", grey, {{"keep_tones", 1.0}}).stored.at(0);
  EXPECT_LE(efx_test::max_difference(whole, kept), 1);
}

TEST_F(Filters, SketchInkIsBlackOrTheTintOnWhitePaper) {
  const cv::Mat photo = efx_test::photo({48, 36});
  for (const std::string effect : {"hard_sketch", "stencil"}) {
    const cv::Mat plain =
        run(effect, photo, {{"comp_orig_img", 0.0}, {"b0", 0.0}, {"g0", 0.0}, {"r0", 0.0}})
            .stored.at(0);
    const cv::Mat red =
        run(effect, photo, {{"comp_orig_img", 0.0}, {"b0", 0.0}, {"g0", 0.0}, {"r0", 200.0}})
            .stored.at(0);
    ASSERT_EQ(plain.size(), photo.size()) << effect;
    // Most of the picture is paper; the ink is dark in one and red in the other.
    EXPECT_GT(cv::countNonZero(plain.reshape(1) > 250), static_cast<int>(plain.total())) << effect;
    for (int y = 0; y < plain.rows; ++y) {
      for (int x = 0; x < plain.cols; ++x) {
        const cv::Vec3b ink = plain.at<cv::Vec3b>(y, x);
        const cv::Vec3b tinted = red.at<cv::Vec3b>(y, x);
        // Adding the tint saturates: black ink goes from 0 to 200, while paper at 255 stays at
        // 255. This is how the tint shows in the ink only.
        EXPECT_EQ(tinted[2], cv::saturate_cast<uchar>(ink[2] + 200)) << effect;
        EXPECT_EQ(tinted[0], ink[0]) << effect;
      }
    }
    EXPECT_GT(cv::countNonZero(plain.reshape(1) < 60), 0) << effect << " has ink";
  }
}

// With `autobg` the host's colour only switches the tint on: its shade is the photo's own.
TEST_F(Filters, HardSketch2TintsWithThePhotosMeanWhenAsked) {
  const cv::Mat photo = efx_test::photo({48, 36});
  const auto sketch = [&](double autobg, double b0, double g0, double r0) {
    return run("hard_sketch_2", photo, {{"autobg", autobg}, {"b0", b0}, {"g0", g0}, {"r0", r0}})
        .stored.at(0);
  };
  const cv::Mat own = sketch(1, 200, 100, 50);
  // Two very different host colours give the same picture, so with `autobg` only zero or not zero
  // matters.
  EXPECT_EQ(efx_test::max_difference(own, sketch(1, 0, 0, 1)), 0);
  EXPECT_GT(efx_test::max_difference(own, sketch(0, 200, 100, 50)), 20);
  EXPECT_GT(efx_test::max_difference(own, sketch(1, 0, 0, 0)), 0) << "no colour, no tint";
}

TEST_F(Filters, BrightContrGammaAdjustsTheBackgroundToo) {
  const cv::Mat photo = efx_test::photo({40, 30});
  const auto out = run("bright_contr_gamma", photo, {}, true);
  ASSERT_EQ(out.stored.size(), 1u);
  // The opposite of the frame test above: here the top row, outside the person, has to change as
  // well.
  EXPECT_GT(efx_test::max_difference(out.stored[0].row(0), photo.row(0)), 3);
}

}  // namespace

namespace {

TEST_F(Filters, BadInputGivesAClearError) {
  const struct {
    std::string effect;
    std::string param, value;
    cv::Mat slot;  // put under the name in `value` when not empty
    std::string message;
  } cases[] = {
      {"analog_colors", "clut", "clut", cv::Mat(100, 70, CV_8UC3, cv::Scalar::all(9)), "Hald"},
      {"liquify", "mode", "twirl", {}, "twirl"},
      {"index_colors", "palette", "nopalette", {}, "slot 'nopalette'"},
  };
  for (const auto& c : cases) {
    // Sets up the runner by hand because `run` takes only numbers as settings, and these cases
    // pass text.
    runner.clear_slots();
    runner.params().clear();
    runner.set_slot("userPhotoSrc", efx_test::photo({30, 20}));
    efx_test::apply_example(runner, *host::Examples::built_in().find(c.effect), {30, 20});
    runner.params().set(c.param, c.value);
    // For the first case the text in `value` is also the slot's name. A Hald table is a square
    // picture, so one of 100 rows and 70 columns is refused. The last case leaves its slot empty
    // on purpose.
    if (!c.slot.empty()) {
      runner.set_slot(c.value, c.slot);
    }
    try {
      efx_test::run(runner, c.effect);
      // Reached only when nothing was thrown. It records the failure and lets the loop go on to
      // the next case.
      ADD_FAILURE() << c.effect << " ran";
    } catch (const efx::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
