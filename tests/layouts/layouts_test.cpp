// The geometric layouts and combos through pixels: small photos with marked pixels, odd sizes.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

using Settings = std::vector<std::pair<std::string, efx::ParamValue>>;

// A photo whose every pixel is marked: blue counts columns, green counts rows, red is fixed.
cv::Mat marked(cv::Size size) {
  cv::Mat out(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      out.at<cv::Vec3b>(y, x) =
          cv::Vec3b(static_cast<uchar>(x * 4 % 256), static_cast<uchar>(y * 4 % 256), 90);
    }
  }
  return out;
}

cv::Mat flat(cv::Size size, int value = 200) {
  return {size, CV_8UC3, cv::Scalar::all(value)};
}

// Runs `effect` on `photo` with its example, changed by `settings`; the pictures stored.
std::vector<cv::Mat> run_on(const std::string& effect, const cv::Mat& photo,
                            const Settings& settings = {}) {
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find(effect), photo.size());
  for (const auto& [name, value] : settings) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect).stored;
}

cv::Mat one_picture(const std::string& effect, const cv::Mat& photo,
                    const Settings& settings = {}) {
  std::vector<cv::Mat> stored = run_on(effect, photo, settings);
  EXPECT_EQ(stored.size(), 1u) << effect;
  return stored.empty() ? cv::Mat() : stored[0];
}

// The darkest value of a picture: a black hairline shows as a low minimum on a flat photo.
double darkest(const cv::Mat& m) {
  double least = 0;
  cv::minMaxLoc(m.reshape(1), &least);
  return least;
}

const Settings kIdentityQuad{{"dx0", 0.0}, {"dy0", 0.0}, {"dx1", 1.0}, {"dy1", 0.0},
                             {"dx2", 0.0}, {"dy2", 1.0}, {"dx3", 1.0}, {"dy3", 1.0}};

TEST(SquareCrop, OffsetPlacesTheSquareAlongTheLongSide) {
  const struct {
    cv::Size photo;
    double offset;
    cv::Rect square;
  } cases[] = {
      {{40, 30}, -1, {0, 0, 30, 30}}, {{40, 30}, 0, {5, 0, 30, 30}},
      {{40, 30}, 1, {10, 0, 30, 30}}, {{23, 37}, -1, {0, 0, 23, 23}},
      {{23, 37}, 1, {0, 14, 23, 23}}, {{25, 25}, 1, {0, 0, 25, 25}},
  };
  for (const auto& c : cases) {
    const cv::Mat photo = marked(c.photo);
    Settings settings = kIdentityQuad;
    settings.emplace_back("offset", c.offset);
    const cv::Mat out = one_picture("persp", photo, settings);
    EXPECT_LE(efx_test::max_difference(out, photo(c.square)), 1)
        << c.photo << " offset " << c.offset;
  }
}

TEST(Layouts, VideoFramesComeBackAtTheInputSize) {
  // Square and grid-sized pictures are cover-resized and cropped back to the frame.
  const cv::Size size(41, 27);
  for (const char* effect : {"persp", "persp1454", "cube", "tiled_border", "array", "rotated_tiles",
                             "combo1083", "combo608"}) {
    const std::vector<cv::Mat> frames = run_on(effect, marked(size), {{"frames", 2.0}});
    ASSERT_EQ(frames.size(), 2u) << effect;
    EXPECT_EQ(frames[1].size(), size) << effect;
  }
}

TEST(Tunnel, WallsAndLevelsMeetWithoutHairlines) {
  const struct {
    cv::Size photo;
    double stretch, offsetx, offsety, steps;
  } cases[] = {
      {{61, 47}, 1.8, 0.2, -0.1, 5},
      {{50, 50}, 2, 0, 0, 3},
      {{37, 59}, 1.3, -0.7, 0.6, 8},
      {{64, 48}, 3.1, 1, 1, 4},
  };
  for (const auto& c : cases) {
    const cv::Mat out = one_picture("persp1454", flat(c.photo),
                                    {{"stretch", c.stretch},
                                     {"offsetx", c.offsetx},
                                     {"offsety", c.offsety},
                                     {"steps", c.steps}});
    const int side = std::min(c.photo.width, c.photo.height);
    ASSERT_EQ(out.size(), cv::Size(side, side));
    EXPECT_GE(darkest(out), 160) << "a gap shows at stretch " << c.stretch;
  }
}

TEST(Tunnel, InnermostOpeningHoldsTheSquare) {
  // One level of walls: the opening, 1/stretch of the side and centred, shows the square shrunk.
  const cv::Mat photo = marked({40, 40});
  const cv::Mat out = one_picture(
      "persp1454", photo, {{"stretch", 2.0}, {"offsetx", 0.0}, {"offsety", 0.0}, {"steps", 1.0}});
  cv::Mat shrunk;
  cv::resize(photo, shrunk, {20, 20}, 0, 0, cv::INTER_AREA);
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(10, 10, 18, 18)), shrunk(cv::Rect(0, 0, 18, 18))),
            2);
}

TEST(TiledBorder, CellsOfWholePixelsAroundThePhoto) {
  const cv::Mat photo = marked({67, 45});
  // 12 - 8 = 4 cells of 16 x 11: a grid of 64 x 44.
  const cv::Mat out = one_picture("tiled_border", photo, {{"size", 8.0}});
  ASSERT_EQ(out.size(), cv::Size(64, 44));
  cv::Mat cell;
  cv::resize(photo, cell, {16, 11}, 0, 0, cv::INTER_AREA);
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(48, 33, 16, 11)), cell), 1) << "a corner cell";
  EXPECT_LE(
      efx_test::max_difference(out(cv::Rect(16, 11, 32, 22)), photo(cv::Rect(16, 11, 32, 22))), 0)
      << "the photo in the middle";
  // One cell: the photo itself.
  EXPECT_LE(efx_test::max_difference(one_picture("tiled_border", photo, {{"size", 11.0}}), photo),
            1);
}

TEST(Array, FadedGridLiesHalfACellLeftOfThePlainOne) {
  // With a hard square window the faded grid covers all: the cells moved left by half a cell.
  const cv::Mat photo = marked({40, 32});
  const cv::Mat out = one_picture("array", photo, {{"size", 7.0}, {"fade", 0.0}});
  ASSERT_EQ(out.size(), cv::Size(40, 32));
  cv::Mat cell;
  cv::resize(photo, cell, {10, 8}, 0, 0, cv::INTER_AREA);
  for (int y = 0; y < 32; y += 3) {
    for (int x = 0; x < 40; x += 3) {
      EXPECT_EQ(out.at<cv::Vec3b>(y, x), cell.at<cv::Vec3b>(y % 8, (x + 5) % 10)) << x << "," << y;
    }
  }
}

TEST(Tilings, NeutralSettingsGiveThePhotoBack) {
  const cv::Mat photo = marked({33, 27});
  const struct {
    const char* effect;
    Settings settings;
  } cases[] = {
      {"warp",
       {{"totalsize", 3.0},
        {"zoom", 1.0},
        {"mirror", 0.0},
        {"dx0", 0.0},
        {"dy0", 0.0},
        {"dx1", 3.0},
        {"dy1", 0.0},
        {"dx2", 0.0},
        {"dy2", 3.0},
        {"dx3", 3.0},
        {"dy3", 3.0},
        {"trx0", 1.0},
        {"try0", 1.0}}},
      {"tiledrotation", {{"totalsize", 2.5}, {"zoom", 1.0}, {"mirror", 0.0}, {"angle", 0.0}}},
      {"tiledrotation", {{"totalsize", 2.5}, {"zoom", 1.0}, {"mirror", 0.0}, {"angle", 360.0}}},
      {"tiledrotation", {{"totalsize", 2.5}, {"zoom", 1.0}, {"mirror", 0.0}, {"angle", -30.0}}},
      {"rotated_tiles", {{"size", 3.0}, {"angle", 0.0}}},
  };
  for (const auto& c : cases) {
    EXPECT_LE(efx_test::max_difference(one_picture(c.effect, photo, c.settings), photo), 1)
        << c.effect;
  }
}

TEST(TiledRotation, AQuarterTurnOfTheCentredTileTurnsThePhoto) {
  const cv::Mat photo = marked({30, 30});
  const cv::Mat out =
      one_picture("tiledrotation", photo,
                  {{"totalsize", 2.5}, {"zoom", 1.0}, {"mirror", 0.0}, {"angle", 90.0}});
  cv::Mat expected;
  cv::rotate(photo, expected, cv::ROTATE_90_CLOCKWISE);
  EXPECT_LE(efx_test::max_difference(out, expected), 1);
}

TEST(Tile228, WindowStartsAThirdOfTheWayDownTheMirroredTiling) {
  const cv::Mat photo = marked({30, 24});
  const cv::Mat out = one_picture("tile228", photo, {{"zoom", 1.0}});
  ASSERT_EQ(out.size(), photo.size());
  // Rows 8.. of the first copy, then the copy below, mirrored upside down.
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(0, 0, 30, 16)), photo(cv::Rect(0, 8, 30, 16))),
            0);
  cv::Mat flipped;
  cv::flip(photo, flipped, 0);
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(0, 16, 30, 8)), flipped(cv::Rect(0, 0, 30, 8))),
            0);
}

TEST(RotatedTiles, TurnedCellsLieEdgeToEdge) {
  const struct {
    cv::Size photo;
    double size, angle;
  } cases[] = {{{45, 33}, 3, 90}, {{41, 29}, 4, 17}, {{160, 12}, 2, 45}, {{12, 150}, 3, 60}};
  for (const auto& c : cases) {
    const cv::Mat out = one_picture(
        "rotated_tiles", flat(c.photo, 90),
        {{"size", c.size}, {"angle", c.angle}, {"b0", 250.0}, {"g0", 250.0}, {"r0", 250.0}});
    if (c.angle == 90) {
      // The cells turn a quarter: the picture is the photo's height by its width.
      EXPECT_EQ(out.size(), cv::Size(c.photo.height, c.photo.width));
    }
    // Every cell is there, also for a very wide or tall photo: its middle shows the photo.
    const int n = static_cast<int>(c.size);
    const int pw = out.cols / n, ph = out.rows / n;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        EXPECT_NEAR(out.at<cv::Vec3b>(i * ph + ph / 2, j * pw + pw / 2)[0], 90, 2)
            << c.photo << " cell " << i << "," << j;
      }
    }
  }
}

TEST(Layouts, BadInputIsAClearError) {
  const cv::Mat photo = marked({30, 20});
  const struct {
    const char* effect;
    Settings settings;
    const char* says;
  } cases[] = {
      {"tiled_border", {{"size", 12.0}}, "fewer than one cell"},
      {"array", {{"size", 11.0}}, "fewer than one cell"},
      {"rotated_tiles", {{"size", 0.0}}, "at least 1"},
      {"persp1454", {{"steps", 0.0}}, "steps"},
      {"persp1454", {{"stretch", 1.0}}, "stretch"},
      {"persp",
       {{"dx0", 0.2},
        {"dy0", 0.2},
        {"dx1", 0.5},
        {"dy1", 0.5},
        {"dx2", 0.5},
        {"dy2", 0.5},
        {"dx3", 0.8},
        {"dy3", 0.8}},
       "no area"},
      {"warp",
       {{"dx0", 0.0}, {"dy0", 0.0}, {"dx1", 0.0}, {"dy1", 0.0}, {"dx2", 0.0}, {"dy2", 0.0}},
       "no area"},
  };
  for (const auto& c : cases) {
    try {
      run_on(c.effect, photo, c.settings);
      ADD_FAILURE() << c.effect << " accepted bad input";
    } catch (const efx::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
