// The stroke, tone and painterly filters, through pixels on the real host.
#include <gtest/gtest.h>

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <set>

#include "tests/support/fixture.hpp"

namespace {

using Params = std::vector<std::pair<std::string, efx::ParamValue>>;

// Runs `effect` on its example and a photo of `size`, with `params` over the example's.
efx_test::Outcome run_with(const std::string& effect, const Params& params,
                           cv::Size size = {48, 36}) {
  host::Runner runner;
  runner.set_slot("userPhotoSrc", efx_test::photo(size));
  efx_test::apply_example(runner, *host::Examples::built_in().find(effect), size);
  for (const auto& [name, value] : params) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect);
}

// Returns the one stored picture. An ASSERT cannot be used in a function that returns a value, so
// a wrong count is recorded as a failure and the function goes on: with nothing stored it hands
// back an empty picture instead of reading past the end.
cv::Mat only(const efx_test::Outcome& outcome) {
  EXPECT_EQ(outcome.stored.size(), 1u);
  return outcome.stored.empty() ? cv::Mat() : outcome.stored[0];
}

// Counts the distinct colours of a three-channel, 8-bit picture. The three bytes are packed into
// one number, so (1, 2, 3) becomes 0x010203 and no two colours share a key.
std::size_t colours_in(const cv::Mat& img) {
  std::set<std::uint32_t> seen;
  for (int y = 0; y < img.rows; ++y) {
    for (int x = 0; x < img.cols; ++x) {
      const cv::Vec3b p = img.at<cv::Vec3b>(y, x);
      seen.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
    }
  }
  return seen.size();
}

TEST(SimpleTone, ThresholdGivesTwoLevelsSplitAtTheLevel) {
  const cv::Mat out =
      only(run_with("threshold", {{"threshold_type", 0.0}, {"threshold_value", 100.0}}));
  ASSERT_EQ(out.channels(), 1);
  cv::Mat grey;
  cv::cvtColor(efx_test::photo({48, 36}), grey, cv::COLOR_BGR2GRAY);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const int v = grey.at<uchar>(y, x);
      // Greys within 2 of the level are left out, since a rounding difference between this grey
      // conversion and the effect's could put them on either side. A grey of 103 must give 255 and
      // one of 97 must give 0.
      if (std::abs(v - 100) > 2) {
        EXPECT_EQ(out.at<uchar>(y, x), v > 100 ? 255 : 0) << x << "," << y;
      }
    }
  }
}

TEST(SimpleTone, DitherKeepsTheToneInDotsOfFullValues) {
  const cv::Mat out = only(run_with("dither", {{"scale", 128.0}}, {64, 64}));
  ASSERT_EQ(out.type(), CV_8UC3);
  cv::Mat middle;
  cv::inRange(out, cv::Scalar::all(1), cv::Scalar::all(254), middle);
  EXPECT_EQ(cv::countNonZero(middle), 0) << "every value is 0 or 255";
  const cv::Scalar a = cv::mean(out), b = cv::mean(efx_test::photo({64, 64}));
  // Dots of 0 and 255 can still average to the photo's tone, channel by channel, when the
  // threshold is in the middle of the range.
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(a[c], b[c], 8) << "the mean tone stays";
  }
  // A higher threshold darkens.
  EXPECT_LT(cv::mean(only(run_with("dither", {{"scale", 200.0}}, {64, 64})))[1], a[1] - 20);
}

// The limit is two to the power of `colors`: 0 gives 1, 1 gives 2 and 3 gives 8.
TEST(SimpleTone, QuantizeUsesTwoToTheColoursAtMost) {
  const struct {
    double colors;
    std::size_t most;
  } cases[] = {{0, 1}, {1, 2}, {3, 8}};
  for (const auto& c : cases) {
    const cv::Mat out = only(run_with("quantize", {{"colors", c.colors}}));
    EXPECT_LE(colours_in(out), c.most) << c.colors;
    // The lower bound is 1 for the single-colour case and 2 for the others, so a picture that
    // collapsed to one flat colour would fail wherever more are allowed.
    EXPECT_GE(colours_in(out), std::min<std::size_t>(c.most, 2)) << c.colors;
  }
}

TEST(SimpleTone, EmbossOfZeroChangesNothingAndGreyIsGrey) {
  const cv::Mat photo = efx_test::photo({48, 36});
  EXPECT_EQ(efx_test::max_difference(only(run_with("emboss", {{"amplitude", 0.0}})), photo), 0);
  const cv::Mat relief = only(run_with("emboss", {{"amplitude", 2.0}}));
  // Shows that the amplitude matters, so the exact match at 0 is not just an effect that does
  // nothing.
  EXPECT_GT(efx_test::max_difference(relief, photo), 20);
  const cv::Mat grey = only(run_with("emboss", {{"amplitude", 2.0}, {"bw", 1.0}}));
  std::vector<cv::Mat> planes;
  cv::split(grey, planes);
  // The infinity norm is the largest difference at any pixel, so 0 demands that blue and red agree
  // throughout the picture.
  EXPECT_EQ(cv::norm(planes[0], planes[2], cv::NORM_INF), 0);
}

TEST(Painterly, EveryOrientationPaintsItsOwnPicture) {
  std::vector<cv::Mat> pictures;
  for (const char* orient : {"Value", "Radius", "Radial", "Flowing", "Hue", "Adaptive"}) {
    pictures.push_back(only(
        run_with("impressionist", {{"orient", std::string(orient)}, {"size", 10.0}}, {64, 48})));
    // The L1 norm sums over 64 * 48 * 3 = 9216 samples; divided by that count it is the mean
    // difference per channel, which has to stay below 30 levels.
    EXPECT_LT(cv::norm(pictures.back(), efx_test::photo({64, 48}), cv::NORM_L1) / (64 * 48 * 3), 30)
        << orient << " keeps the photo recognisable";
  }
  // Compares the six pictures pair by pair. An orientation that fell through to another one's
  // branch would paint the same picture and give a difference of 0.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    for (std::size_t j = i + 1; j < pictures.size(); ++j) {
      EXPECT_GT(efx_test::max_difference(pictures[i], pictures[j]), 10) << i << " vs " << j;
    }
  }
}

// A dark spot much smaller than a dab on a light ground: finer dabs go where the large ones
// missed it, so the spot stays dark and small, and the ground around stays light.
TEST(Painterly, ImpressionistKeepsDetailSmallerThanItsDabs) {
  cv::Mat photo(64, 64, CV_8UC3, cv::Scalar(200, 210, 220));
  // The spot covers 30 to 34 both ways and has a grey of about 42, against about 212 for the
  // ground. The limits of 120 and 170 below lie between the two, leaving room for paint that mixes
  // a little of both.
  photo(cv::Rect(30, 30, 5, 5)).setTo(cv::Scalar(30, 40, 50));
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find("impressionist"), photo.size());
  // Nearly five times the width of the spot.
  runner.params().set("size", 24.0);
  const cv::Mat out = only(efx_test::run(runner, "impressionist"));
  cv::Mat grey;
  cv::cvtColor(out, grey, cv::COLOR_BGR2GRAY);
  EXPECT_LT(grey.at<uchar>(32, 32), 120) << "the spot";
  // Three points 16 pixels or more from the middle of the spot, where a dab that had picked up the
  // dark colour and spread it would show.
  for (const cv::Point p : {cv::Point(32, 16), cv::Point(16, 32), cv::Point(48, 48)}) {
    EXPECT_GT(grey.at<uchar>(p), 170) << "the ground at " << p;
  }
}

TEST(Painterly, NamesOutsideTheirListsAreClearErrors) {
  for (const auto& [effect, name, value] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"impressionist", "orient", "Sideways"},
           {"swirlen", "orient", "Random"},
           {"impressionist", "preset", "Sponge"}}) {
    host::Runner runner;
    runner.set_slot("userPhotoSrc", efx_test::photo({20, 20}));
    efx_test::apply_example(runner, *host::Examples::built_in().find(effect), {20, 20});
    runner.params().set("orienttype", 2.0);  // a stale code from an earlier run is not used
    runner.params().set(name, value);
    // Caught by hand because the message matters as well as the type: it must quote the offending
    // value. A run that returns normally reaches the line that records a failure.
    try {
      runner.run(effect, [](const cv::Mat&) {});
      ADD_FAILURE() << effect << " accepted " << value;
    } catch (const efx::Error& e) {
      EXPECT_NE(std::string(e.what()).find(value), std::string::npos) << e.what();
    }
  }
}

TEST(Painterly, ZigmarIsGreyLineArtOfThePhotosSize) {
  // No changes: the example's own settings on the default photo of 48 by 36, which is the size
  // expected below.
  const cv::Mat out = only(run_with("zigmar", {}));
  EXPECT_EQ(out.channels(), 1);
  EXPECT_EQ(out.size(), cv::Size(48, 36));
  EXPECT_GT(cv::mean(out)[0], 100) << "mostly light paper";
}

TEST(Painterly, MorphPaintsOnWhiteInEveryTile) {
  // A flat white photo painted on white stays white, tiled or not: no tile starts dark.
  for (const double grid : {0.0, 3.0}) {
    host::Runner runner;
    runner.set_slot("userPhotoSrc", cv::Mat(40, 60, CV_8UC3, cv::Scalar::all(255)));
    efx_test::apply_example(runner, *host::Examples::built_in().find("morph"), {60, 40});
    runner.params().set("split_grid_size", grid);
    const cv::Mat out = only(efx_test::run(runner, "morph"));
    double least = 0;
    // Viewing the picture as one channel makes this the least value among all channels of all
    // pixels, so a single dark spot in one tile is enough to fail.
    cv::minMaxLoc(out.reshape(1), &least);
    EXPECT_GT(least, 240) << grid;
  }
}

// Runs `effect` on its example over a given photo.
efx_test::Outcome run_on(const std::string& effect, const cv::Mat& photo, const Params& params) {
  host::Runner runner;
  efx_test::apply_example(runner, effect, photo);
  for (const auto& [name, value] : params) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect);
}

TEST(Regions, FlatOrTinyPhotosGiveTheBareCanvas) {
  const cv::Mat flat(30, 40, CV_8UC3, cv::Scalar(90, 120, 150));
  // What is left when no region is found. For the first effect the bare canvas is the photo's own
  // colour; for the second it is a dark paper that has nothing to do with the photo.
  const struct {
    std::string effect;
    cv::Scalar canvas;
  } cases[] = {{"fitpoly", {90, 120, 150}}, {"cutpoly", {70, 40, 30}}};
  for (const auto& c : cases) {
    const cv::Mat out = only(run_on(c.effect, flat, {}));
    cv::Mat off;
    cv::absdiff(out, c.canvas, off);
    EXPECT_LE(cv::norm(off.reshape(1), cv::NORM_INF), 3) << c.effect << ": no cracks, no lines";
    // Too small to hold a region worth outlining. Only the size is checked: the run must finish
    // and keep it, even for a single pixel.
    for (const cv::Size tiny : {cv::Size(1, 1), cv::Size(3, 2)}) {
      EXPECT_EQ(only(run_on(c.effect, efx_test::photo(tiny), {})).size(), tiny) << c.effect;
    }
  }
}

// Cut paper's settings with the sheet in blue, the pieces in red and no shadow or zoom, after
// `extra`.
Params blue_sheet_red_pieces(Params extra = {}) {
  // The fixed settings go behind those of `extra`. Parameters are set in list order, so these win
  // if a name occurs in both.
  extra.insert(extra.end(), {{"b0", 255.0},
                             {"g0", 0.0},
                             {"r0", 0.0},
                             {"b1", 0.0},
                             {"g1", 0.0},
                             {"r1", 255.0},
                             {"shadow", 0.0},
                             {"zoom", 1.0}});
  return extra;
}

TEST(Regions, CutPaperTakesTheColoursItsParametersName) {
  // Dark on the left, light on the right: the light half is cut from the second paper.
  cv::Mat halves(40, 60, CV_8UC3, cv::Scalar(20, 20, 20));
  halves.colRange(30, 60).setTo(cv::Scalar(230, 230, 230));
  const cv::Mat out = only(run_on("cutpoly", halves,
                                  {{"b0", 255.0},
                                   {"g0", 0.0},
                                   {"r0", 0.0},
                                   {"b1", 0.0},
                                   {"g1", 0.0},
                                   {"r1", 255.0},
                                   {"shadow", 0.0},
                                   {"zoom", 1.0}}));
  // The probes at columns 8 and 50 lie 20 or more away from the border at column 30, so a
  // simplified outline cannot reach them.
  EXPECT_EQ(out.at<cv::Vec3b>(20, 8), cv::Vec3b(255, 0, 0)) << "the sheet in blue";
  EXPECT_EQ(out.at<cv::Vec3b>(20, 50), cv::Vec3b(0, 0, 255)) << "the pieces in red";
}

TEST(Regions, NeighbouringPiecesOfOnePaperShowNoSeam) {
  // Two light regions of unlike hue side by side, over a dark band: both are cut from the second
  // paper, and along the wavy line where they meet, which each outline simplifies its own way,
  // the sheet below must not show through.
  cv::Mat photo(48, 64, CV_8UC3, cv::Scalar(240, 200, 200));
  // Marks the pixels to examine: a strip along the line where the two light regions meet.
  cv::Mat rim(photo.size(), CV_8U, cv::Scalar(0));
  for (int y = 0; y < 40; ++y) {
    // The line swings 6 columns either way about column 32: it is at 32 in row 0 and at 38 in row
    // 5, where the sine is close to 1.
    const int meet = 32 + static_cast<int>(std::lround(6 * std::sin(y / 3.0)));
    photo.row(y).colRange(meet, 64).setTo(cv::Scalar(200, 240, 200));
    // Three columns on either side of the line, drawn row by row so that the strip follows the
    // wave.
    rim.row(y).colRange(meet - 3, meet + 3).setTo(255);
  }
  photo.rowRange(40, 48).setTo(cv::Scalar(20, 20, 20));
  // Takes the dark band and the six rows above it out of the strip. The sheet is meant to show in
  // the band, and the lower outline of the pieces may bend a little above it.
  rim.rowRange(34, 48).setTo(0);
  for (const std::string kind : {"Polygon", "Bezier"}) {
    const cv::Mat out =
        only(run_on("cutpoly", photo,
                    blue_sheet_red_pieces({{"fill_shape", kind}, {"bilateral_intensity", 0.0}})));
    std::vector<cv::Mat> planes;
    cv::split(out, planes);
    double most_blue = 0;
    // The largest blue within the strip; the null arguments are results not wanted. Pieces are
    // pure red with a blue of 0 and the sheet has 255, so even a faint gap shows up here.
    cv::minMaxLoc(planes[0], nullptr, &most_blue, nullptr, nullptr, rim);
    EXPECT_LE(most_blue, 3) << kind << ": the blue sheet shows between the pieces";
  }
}

TEST(Regions, ContourCurvesDifferByKind) {
  const cv::Mat photo = efx_test::photo({64, 48});
  const cv::Mat polygon =
      only(run_on("curvecont", photo, {{"fill_shape", std::string("Polygon")}}));
  const cv::Mat bezier = only(run_on("curvecont", photo, {{"fill_shape", std::string("Bezier")}}));
  // A name that is neither of the two kinds is not an error here: it selects a third way of
  // drawing the contour.
  const cv::Mat traced = only(run_on("curvecont", photo, {{"fill_shape", std::string("Other")}}));
  EXPECT_GT(efx_test::max_difference(polygon, bezier), 30);
  EXPECT_GT(efx_test::max_difference(bezier, traced), 30);
}

TEST(Strokes, PaperOfTheMeanColourInEveryTile) {
  // A flat photo grows no hairs: what remains is the paper, the photo's own colour, tile by tile.
  const cv::Mat flat(40, 60, CV_8UC3, cv::Scalar(200, 180, 160));
  for (const double grid : {0.0, 3.0}) {
    const cv::Mat out = only(run_on("strokes", flat, {{"autobg", 1.0}, {"split_grid_size", grid}}));
    // The small allowance covers rounding in the mean. A tile left without paper would be off by
    // far more.
    EXPECT_LE(efx_test::max_difference(out, flat), 2) << grid;
  }
}

TEST(Patterns, ShapesAndStitchesLieOverTheBackgroundInEveryTile) {
  // A flat light photo on a light background: anything dark would be a tile that started black.
  const cv::Mat flat(45, 67, CV_8UC3, cv::Scalar(200, 210, 220));
  for (const std::string effect : {"cont_circ2", "txt_synth"}) {
    for (const double grid : {0.0, 3.0}) {
      const cv::Mat out = only(run_on(effect, flat,
                                      {{"b0", 160.0},
                                       {"g0", 170.0},
                                       {"r0", 180.0},
                                       {"split_grid_size", grid},
                                       {"split_overlap", 4.0}}));
      double least = 0;
      cv::minMaxLoc(out.reshape(1), &least);
      EXPECT_GT(least, 100) << effect << " grid " << grid;
    }
  }
}

TEST(Patterns, EachShapeHasItsOwnLook) {
  const cv::Mat photo = efx_test::photo({64, 48});
  std::vector<cv::Mat> looks;
  // The third name stands for whatever is neither a circle nor a square, and has to give a look of
  // its own.
  for (const char* shape : {"Circle", "Square", "Other"}) {
    looks.push_back(only(run_on("cont_circ2", photo, {{"shape_enum", std::string(shape)}})));
  }
  EXPECT_GT(efx_test::max_difference(looks[0], looks[1]), 30);
  EXPECT_GT(efx_test::max_difference(looks[1], looks[2]), 30);
}

TEST(StrokeRendering, GreyOnlyWhenKeepColourIsZero) {
  const cv::Mat photo = efx_test::photo({64, 48});
  // The largest gap between blue and red at any pixel. It is 0 for a grey picture and grows with
  // the strength of the colour.
  const auto spread = [](const cv::Mat& img) {
    std::vector<cv::Mat> planes;
    cv::split(img, planes);
    return cv::norm(planes[0], planes[2], cv::NORM_INF);
  };
  EXPECT_EQ(spread(only(run_on("bwsbr", photo, {{"keep_color", 0.0}}))), 0);
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find("bwsbr"), photo.size());
  // The runner is set up by hand because `run_on` can only set values, not remove one. With the
  // example's value gone, the effect falls back on its own default, which keeps the colour.
  runner.params().unset("keep_color");
  EXPECT_GT(spread(only(efx_test::run(runner, "bwsbr"))), 20) << "unset restores the colour";
}

TEST(StrokeRendering, EveryLayerAndStepOfTheSpritePainterShows) {
  const cv::Mat photo = efx_test::photo({64, 48});
  const cv::Mat base = only(run_on("sbr", photo, {}));
  // One parameter is changed at a time against the same base, so a difference can be put down to
  // that parameter alone.
  const Params changes[] = {{{"fine_detail", 0.0}},
                            {{"hintensity", 0.0}},
                            {{"emboss_intensity", 0.0}},
                            {{"l1width", 6.0}},
                            {{"l1intensity", 20.0}}};
  for (const Params& change : changes) {
    EXPECT_GT(efx_test::max_difference(only(run_on("sbr", photo, change)), base), 8)
        << change[0].first;
  }
  // The comparisons above rely on this: if two equal runs differed, a change could pass through
  // chance alone.
  EXPECT_EQ(efx_test::max_difference(only(run_on("sbr", photo, {})), base), 0) << "repeatable";
}

TEST(Edges, GradientNormTiledLooksLikeWhole) {
  const cv::Mat photo = efx_test::photo({90, 60});
  const cv::Mat whole = only(run_on("gradient_norm", photo, {}));
  // The overlap gives the tiles a margin of shared pixels, so gradients near a cut see some of the
  // neighbouring tile.
  const cv::Mat tiled =
      only(run_on("gradient_norm", photo, {{"split_grid_size", 3.0}, {"split_overlap", 6.0}}));
  // `total` counts pixels, hence the factor 3 for the channels. The mean difference must stay
  // below 6 levels, which tolerates slight traces of the tiles but not a different picture.
  EXPECT_LT(cv::norm(whole, tiled, cv::NORM_L1) / double(whole.total() * 3), 6);
}

}  // namespace
