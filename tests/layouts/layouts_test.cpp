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
      // The marks rise by 4 levels a pixel, so a picture shifted by one pixel differs by 4 and
      // fails a tolerance of 1. They wrap after 64 pixels: column 63 is 252, column 64 is 0 again.
      out.at<cv::Vec3b>(y, x) =
          cv::Vec3b(static_cast<uchar>(x * 4 % 256), static_cast<uchar>(y * 4 % 256), 90);
    }
  }
  return out;
}

// Grey and even, so a pixel the photo does not fully cover differs from its neighbours, whatever
// the geometry did.
cv::Mat flat(cv::Size size, int value = 200) {
  return {size, CV_8UC3, cv::Scalar::all(value)};
}

// Runs `effect` on `photo` with its example, changed by `settings`; the pictures stored.
std::vector<cv::Mat> run_on(const std::string& effect, const cv::Mat& photo,
                            const Settings& settings = {}) {
  // A new runner for each call, so no parameter or slot of one run reaches the next.
  host::Runner runner;
  efx_test::apply_example(runner, effect, photo);
  // The settings go in after the example, so they win over its values; parameters not named here
  // keep what the example gave them.
  for (const auto& [name, value] : settings) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect).stored;
}

cv::Mat one_picture(const std::string& effect, const cv::Mat& photo,
                    const Settings& settings = {}) {
  std::vector<cv::Mat> stored = run_on(effect, photo, settings);
  // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value and do not compile in
  // a function that returns a picture. With nothing stored the caller gets an empty picture.
  EXPECT_EQ(stored.size(), 1u) << effect;
  return stored.empty() ? cv::Mat() : stored[0];
}

// The darkest value of a picture: a black hairline shows as a low minimum on a flat photo.
double darkest(const cv::Mat& m) {
  double least = 0;
  // Seen as one channel, the picture gives its minimum over blue, green and red together, so a
  // pixel dark in one channel counts. The rows stay as they are, so this also works on a region or
  // a column of a larger picture.
  cv::minMaxLoc(m.reshape(1), &least);
  return least;
}

// Corners as fractions of the side, in reading order: top left, top right, bottom left, bottom
// right. The order does not run around the quad, so swapping corners 2 and 3 would cross its
// sides.
const Settings kIdentityQuad{{"dx0", 0.0}, {"dy0", 0.0}, {"dx1", 1.0}, {"dy1", 0.0},
                             {"dx2", 0.0}, {"dy2", 1.0}, {"dx3", 1.0}, {"dy3", 1.0}};

// The offset runs from -1 to 1 over the room left on the long side: start = (long - short) *
// (offset + 1) / 2. For 40 x 30 the room is 10, so -1, 0 and 1 start at 0, 5 and 10; for 23 x 37
// it is 14. A square photo has no room, and the offset changes nothing.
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
    // A copy, since the quad is shared and constant. The quad must be the identity here, or the
    // crop could not be compared pixel by pixel.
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
    // Two frames make the run a video. The odd sides of 41 and 27 do not divide into equal cells,
    // so a missing resize back to the frame shows in the size.
    const std::vector<cv::Mat> frames = run_on(effect, marked(size), {{"frames", 2.0}});
    // ASSERT, because the next line reads the second frame and would run past the end of a shorter
    // list.
    ASSERT_EQ(frames.size(), 2u) << effect;
    EXPECT_EQ(frames[1].size(), size) << effect;
  }
}

// The photo is a flat 200, so a darker pixel can only come from the canvas showing between walls
// or levels. The cases mix odd and even sides, centred and shifted openings, and stretches that
// give fractional edges.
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
    // The tunnel is drawn on a square of the photo's short side: 61 x 47 gives 47 x 47.
    const int side = std::min(c.photo.width, c.photo.height);
    ASSERT_EQ(out.size(), cv::Size(side, side));
    // The limit leaves room for soft edges: a pixel with one fifth of black in it comes to 200 *
    // 0.8 = 160, and a wider gap falls below that.
    EXPECT_GE(darkest(out), 160) << "a gap shows at stretch " << c.stretch;
  }
}

TEST(Tunnel, InnermostOpeningHoldsTheSquare) {
  // One level of walls: the opening, 1/stretch of the side and centred, shows the square shrunk.
  const cv::Mat photo = marked({40, 40});
  // With stretch 2 the opening is 40 / 2 = 20 pixels wide and starts at (40 - 20) / 2 = 10.
  // Offsets of 0 keep it centred.
  const cv::Mat out = one_picture(
      "persp1454", photo, {{"stretch", 2.0}, {"offsetx", 0.0}, {"offsety", 0.0}, {"steps", 1.0}});
  cv::Mat shrunk;
  // Halving by area averages 2 x 2 pixels. The highest mark is 39 * 4 = 156, so no wrap from 252
  // to 0 falls inside an average.
  cv::resize(photo, shrunk, {20, 20}, 0, 0, cv::INTER_AREA);
  // 18 of the 20 pixels are compared: the last two rows and columns, where the opening meets the
  // wall, are left out.
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(10, 10, 18, 18)), shrunk(cv::Rect(0, 0, 18, 18))),
            2);
}

TEST(TiledBorder, CellsOfWholePixelsAroundThePhoto) {
  const cv::Mat photo = marked({67, 45});
  // 12 - 8 = 4 cells of 16 x 11: a grid of 64 x 44.
  const cv::Mat out = one_picture("tiled_border", photo, {{"size", 8.0}});
  // Cells are rounded down to whole pixels: 67 / 4 = 16 and 45 / 4 = 11. The picture is then 4 *
  // 16 by 4 * 11, and the 3 columns and 1 row left over are dropped.
  ASSERT_EQ(out.size(), cv::Size(64, 44));
  cv::Mat cell;
  cv::resize(photo, cell, {16, 11}, 0, 0, cv::INTER_AREA);
  // The last cell starts at 3 * 16 = 48 and 3 * 11 = 33. If cells had fractional sides, the error
  // would add up and be largest here.
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(48, 33, 16, 11)), cell), 1) << "a corner cell";
  // The photo lies one cell in from the edge and two cells wide and high. It is neither moved nor
  // scaled, hence the tolerance of 0.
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
  // Four cells a side: 40 / 4 = 10 wide and 32 / 4 = 8 high, both whole, so the cells can be
  // compared exactly.
  const cv::Mat out = one_picture("array", photo, {{"size", 7.0}, {"fade", 0.0}});
  ASSERT_EQ(out.size(), cv::Size(40, 32));
  cv::Mat cell;
  cv::resize(photo, cell, {10, 8}, 0, 0, cv::INTER_AREA);
  // Steps of 3 share no factor with 8 or 10, so the samples still reach every row and column of a
  // cell.
  for (int y = 0; y < 32; y += 3) {
    for (int x = 0; x < 40; x += 3) {
      // The 5 is half of the cell's 10 columns: output column 0 shows cell column 5, and column 5
      // shows cell column 0. Rows are not shifted.
      EXPECT_EQ(out.at<cv::Vec3b>(y, x), cell.at<cv::Vec3b>(y % 8, (x + 5) % 10)) << x << "," << y;
    }
  }
}

// Several ways to ask for no change. For warp the corners span the whole tiling of 3 by 3. For
// tiledrotation a full turn equals none, and a negative angle is expected to act like 0. For
// rotated_tiles the sides 33 and 27 divide by 3, so unturned cells of 11 x 9 join up into the
// photo.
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
  // A square photo keeps its size under a quarter turn, so the two pictures can be compared
  // directly.
  const cv::Mat photo = marked({30, 30});
  const cv::Mat out =
      one_picture("tiledrotation", photo,
                  {{"totalsize", 2.5}, {"zoom", 1.0}, {"mirror", 0.0}, {"angle", 90.0}});
  cv::Mat expected;
  // A positive angle turns clockwise. A centre of rotation off by one pixel would shift the marks
  // by 4 and fail.
  cv::rotate(photo, expected, cv::ROTATE_90_CLOCKWISE);
  EXPECT_LE(efx_test::max_difference(out, expected), 1);
}

TEST(Tile228, WindowStartsAThirdOfTheWayDownTheMirroredTiling) {
  const cv::Mat photo = marked({30, 24});
  // The window starts 24 / 3 = 8 rows down, so 16 rows remain of the first copy and 8 come from
  // the mirrored one.
  const cv::Mat out = one_picture("tile228", photo, {{"zoom", 1.0}});
  ASSERT_EQ(out.size(), photo.size());
  // Rows 8.. of the first copy, then the copy below, mirrored upside down.
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(0, 0, 30, 16)), photo(cv::Rect(0, 8, 30, 16))),
            0);
  cv::Mat flipped;
  // Flipping about the horizontal axis puts photo row 23 first, so that row appears twice at the
  // seam, in output rows 15 and 16.
  cv::flip(photo, flipped, 0);
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(0, 16, 30, 8)), flipped(cv::Rect(0, 0, 30, 8))),
            0);
}

// The photo is 90 and the background 250, so a cell that is missing or misplaced shows as a bright
// value at its centre.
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
    // Cell size is taken from the output, not the photo, since turning the cells changes the size
    // of the grid. For 45 x 33 turned by 90 the output is 33 x 45, with cells of 11 x 15.
    const int pw = out.cols / n, ph = out.rows / n;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // Cell centres are sampled because they are farthest from the soft edges; 2 levels allow
        // for interpolation.
        EXPECT_NEAR(out.at<cv::Vec3b>(i * ph + ph / 2, j * pw + pw / 2)[0], 90, 2)
            << c.photo << " cell " << i << "," << j;
      }
    }
  }
}

// The sizes sit exactly on the limit where no cell is left. The persp corners all lie on one
// diagonal, and three of the warp corners share a point, so neither quad can be mapped onto a
// picture.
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
    // A try block rather than EXPECT_THROW, as the wording matters too. An exception of another
    // type is not caught here, and gtest reports it as a failure.
    try {
      run_on(c.effect, photo, c.settings);
      ADD_FAILURE() << c.effect << " accepted bad input";
    } catch (const efx::Error& e) {
      // The text only has to occur somewhere in the message, so the rest of the wording may
      // change.
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// The cases cover an odd and an even length along the mirrored side, and axes away from the middle
// that can fall between pixels.
TEST(Mirror, HalvesMeetAtTheMiddleWithoutAHairline) {
  const struct {
    cv::Size photo;
    double mirrorh, mirrorv, centerh, centerv;
  } cases[] = {{{41, 30}, 1, 0, 0, 0}, {{40, 31}, 0, 1, 0, 0.5}, {{37, 29}, 1, 1, -0.4, 0.7}};
  for (const auto& c : cases) {
    const cv::Mat photo = marked(c.photo);
    const cv::Mat out = one_picture("mirror", photo,
                                    {{"mirrorh", c.mirrorh},
                                     {"mirrorv", c.mirrorv},
                                     {"centerh", c.centerh},
                                     {"centerv", c.centerv}});
    ASSERT_EQ(out.size(), photo.size());
    // Every pixel comes from the photo: red is 90 everywhere, nothing black was left.
    std::vector<cv::Mat> planes;
    cv::split(out, planes);
    // Channels are in blue, green, red order, so plane 2 is red. Blending two photo pixels leaves
    // red at 90, while any share of a black canvas lowers it.
    EXPECT_EQ(cv::countNonZero(planes[2] != 90), 0) << c.photo;
  }
  // Centred across: the right half is the photo's own, the left half its mirror image.
  const cv::Mat photo = marked({40, 20});
  // With 40 columns the axis lies between columns 19 and 20, so output column 19 repeats photo
  // column 20. No interpolation is needed, hence the tolerance of 0 below.
  const cv::Mat out =
      one_picture("mirror", photo, {{"mirrorh", 1.0}, {"mirrorv", 0.0}, {"centerh", 0.0}});
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(20, 0, 20, 20)), photo(cv::Rect(20, 0, 20, 20))),
            0);
  cv::Mat flipped;
  cv::flip(photo, flipped, 1);
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(0, 0, 20, 20)), flipped(cv::Rect(0, 0, 20, 20))),
            0);
}

TEST(Circle, NoSeamAlongThePolarRadius) {
  // A flat photo turned inside out stays flat inside the disc, also on the horizontal radius.
  for (const cv::Size size : {cv::Size(41, 33), cv::Size(50, 50)}) {
    for (const double invert : {0.0, 1.0}) {
      // The background is solid black and nothing is cropped, so a seam in the grey disc shows as
      // a dark line.
      const cv::Mat out = one_picture("circle", flat(size, 180),
                                      {{"invert", invert},
                                       {"crop", 0.0},
                                       {"solidbg", 1.0},
                                       {"b0", 0.0},
                                       {"g0", 0.0},
                                       {"r0", 0.0}});
      const int s = std::min(size.width, size.height);
      ASSERT_EQ(out.size(), cv::Size(s, s));
      // A centred square of half the side fits in the disc: its corner is about 0.35 of the side
      // from the centre, and the radius is 0.5.
      const cv::Rect inside(s / 4, s / 4, s / 2, s / 2);
      EXPECT_GE(darkest(out(inside)), 178) << size << " invert " << invert;
      EXPECT_LE(darkest(out(cv::Rect(0, 0, 2, 2))), 1) << "the canvas shows in the corners";
    }
  }
}

// A crop of 1 is the whole, so 1.2 must be refused rather than cut down to fit.
TEST(Circle, CropBeyondTheWholeIsAnError) {
  EXPECT_THROW(run_on("circle", marked({30, 30}), {{"crop", 1.2}}), efx::Error);
}

TEST(TurnedPanel, CanvasHoldsThePhotoItsGapAndItsReflection) {
  // 1000 x 800 scaled down: 100 x 80 with a reflection of 0.25 gives 100 x (80 + 20 + gap).
  const cv::Mat photo = marked({100, 80});
  // The two effects differ in their gap: 80 + 20 + 10 = 110 here and 80 + 20 + 2 = 102 for the
  // other.
  EXPECT_EQ(one_picture("reflect3d", photo, {{"shadow_height", 0.25}}).size(), cv::Size(100, 110));
  EXPECT_EQ(one_picture("persp408", photo, {{"shadow_height", 0.25}}).size(), cv::Size(100, 102));
  // Opaque and facing the viewer: the reflection is the photo's foot upside down below the gap.
  const cv::Mat out =
      one_picture("persp408", photo, {{"shadow_height", 0.25}, {"left", 0.0}, {"alpha", 255.0}});
  cv::Mat foot;
  cv::flip(photo(cv::Rect(0, 60, 100, 20)), foot, 0);
  // The reflection starts at row 80 + 2 = 82, so output row 84 is row 2 of the flipped foot, which
  // is photo row 77. The 12 levels allow three pixels of shift. The rows compared, 77 up to 70,
  // stay clear of the wrap of the marks at row 64.
  EXPECT_LE(efx_test::max_difference(out(cv::Rect(1, 84, 4, 8)), foot(cv::Rect(1, 2, 4, 8))), 12);
}

// A grid of 2 on 31 pixels makes cells of 15.5, so the border between cells runs through column
// 15. One colour with weight 1 paints all grey levels of a cell alike.
TEST(Popquad, CellsTakeConsecutivePaletteColours) {
  // A flat photo, one colour per cell: the cells show palette colours 0, 1, 2, 3.
  Settings settings{{"gridsize", 2.0},
                    {"colors", 1.0},
                    {"color1w", 1.0},
                    {"blur_intensity", 0.0},
                    {"circle_on_top", 0.0}};
  for (int j = 0; j < 27; ++j) {
    const std::string n = std::to_string(j);
    // Red rises and blue falls with the index, so a sampled pixel tells which palette entry it
    // took: entry 3 is red 30 and blue 240.
    settings.emplace_back("r" + n, 10.0 * j);
    settings.emplace_back("g" + n, 0.0);
    settings.emplace_back("b" + n, 255.0 - 5 * j);
  }
  const cv::Mat out = one_picture("popquad", flat({31, 31}, 120), settings);
  ASSERT_EQ(out.size(), cv::Size(31, 31));
  // Points are x then y, so the cells are read left to right, then down.
  const cv::Point centres[] = {{7, 7}, {23, 7}, {7, 23}, {23, 23}};
  for (int cell = 0; cell < 4; ++cell) {
    const cv::Vec3b v = out.at<cv::Vec3b>(centres[cell]);
    EXPECT_NEAR(v[2], 10 * cell, 1) << "cell " << cell;
    EXPECT_NEAR(v[0], 255 - 5 * cell, 1) << "cell " << cell;
  }
  std::vector<cv::Mat> planes;
  cv::split(out, planes);
  // Blue alone is checked, as green is 0 throughout this palette. The four colours shown have blue
  // of 240 to 255, and a blend of them stays in that range; a value under 200 needs black mixed
  // in.
  EXPECT_GE(darkest(planes[0].col(15)), 200) << "no black line between fractional cells";
}

TEST(Popquad, BadColourCountsAndWeightsAreErrors) {
  EXPECT_THROW(run_on("popquad", marked({20, 20}), {{"colors", 5.0}}), efx::Error);
  // Weights that add up to 0 give no shares by which to divide the grey levels.
  EXPECT_THROW(
      run_on("popquad", marked({20, 20}), {{"colors", 2.0}, {"color1w", 0.0}, {"color2w", 0.0}}),
      efx::Error);
  EXPECT_THROW(run_on("popquad", marked({20, 20}), {{"gridsize", 0.0}}), efx::Error);
}

TEST(Recursion, CopiesNestAndTheCanvasKeepsItsSize) {
  const cv::Mat photo = marked({45, 33});
  const cv::Mat horizontal = one_picture(
      "recursion_horizontal", photo,
      {{"steps", 1.0}, {"zoom", 0.5}, {"angle", 0.0}, {"offsetx", 0.0}, {"offsety", 0.0}});
  ASSERT_EQ(horizontal.size(), photo.size());
  // One half-size copy, centred: its middle shows the middle of the shrunk photo.
  cv::Mat half;
  // Half of 45 x 33 is 22.5 x 16.5, rounded up to 23 x 17. Centred, the copy starts at ((45 - 23)
  // / 2, (33 - 17) / 2) = (11, 8), so canvas point (16, 12) is point (5, 4) of the copy. The
  // tolerance of 8 is one pixel of the copy, for the rounding of size and place.
  cv::resize(photo, half, {23, 17}, 0, 0, cv::INTER_AREA);
  EXPECT_LE(
      efx_test::max_difference(horizontal(cv::Rect(16, 12, 12, 8)), half(cv::Rect(5, 4, 12, 8))),
      8);
  // This corner ends before column 11 and row 8, where the copy begins, so the photo must be
  // untouched.
  EXPECT_LE(efx_test::max_difference(horizontal(cv::Rect(0, 0, 8, 5)), photo(cv::Rect(0, 0, 8, 5))),
            0)
      << "the photo around it";
  EXPECT_EQ(one_picture("recursion_square", photo, {{"steps", 4.0}}).size(), cv::Size(33, 33));
  EXPECT_THROW(run_on("recursion_square", photo, {{"steps", 0.0}}), efx::Error);
}

TEST(OldPhoto, BorderPiecesAndATooSmallFrame) {
  // Without border and spots, the cast alone over the lifted grey photo, over the whole picture.
  const cv::Mat photo = flat({50, 30}, 100);
  // The boost lifts 100 to 120. Darken keeps the lower of two values, and a white cast is never
  // lower, so 120 remains.
  const cv::Mat plain = one_picture("oldphoto", photo,
                                    {{"add_frame", 0.0},
                                     {"add_spots", 0.0},
                                     {"blur_intensity", 0.0},
                                     {"brightness_boost", 20.0},
                                     {"mode", std::string("Darken")},
                                     {"b0", 255.0},
                                     {"g0", 255.0},
                                     {"r0", 255.0}});
  EXPECT_LE(efx_test::max_difference(plain, flat({50, 30}, 120)), 1);
  // A frame picture of 80 x 80 has no room for its 40-pixel border.
  host::Runner runner;
  // The runner is set up by hand because a picture slot has to change, and the helpers above
  // change parameters only.
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find("oldphoto"), photo.size());
  // Put in after the example, so this is the frame the run sees. Two borders of 40 use up the
  // whole 80 and leave nothing for the middle.
  runner.set_slot("res1", flat({80, 80}));
  try {
    efx_test::run(runner, "oldphoto");
    ADD_FAILURE() << "a small frame was accepted";
  } catch (const efx::Error& e) {
    EXPECT_NE(std::string(e.what()).find("40-pixel"), std::string::npos) << e.what();
  }
}

TEST(SplitTones, DarksTakeTheShadowColourAndLightsTheHighlight) {
  cv::Mat photo(10, 20, CV_8UC3, cv::Scalar::all(0));
  photo(cv::Rect(10, 0, 10, 10)).setTo(cv::Scalar::all(255));
  const cv::Mat out = one_picture(
      "split_tones", photo,
      {{"b1", 200.0}, {"g1", 0.0}, {"r1", 0.0}, {"b0", 0.0}, {"g0", 0.0}, {"r0", 255.0}});
  // Overlay keeps black black and white white: the colours show only in between.
  const cv::Mat mid = one_picture(
      "split_tones", flat({10, 10}, 128),
      {{"b1", 128.0}, {"g1", 128.0}, {"r1", 128.0}, {"b0", 128.0}, {"g0", 128.0}, {"r0", 128.0}});
  // Overlaying 128 on 128 gives about 2 * 128 * 128 / 255 = 128.5, so mid grey is nearly a fixed
  // point; 3 levels cover the rounding.
  EXPECT_LE(efx_test::max_difference(mid, flat({10, 10}, 128)), 3) << "grey tones stay grey";
  EXPECT_LE(darkest(out(cv::Rect(0, 0, 10, 10))), 1);
}

TEST(Colormap, NamesAMapAndListsThemForAnyOther) {
  const cv::Mat photo = marked({20, 20});
  const cv::Mat out = one_picture("colormap", photo,
                                  {{"colormap_str", std::string("JET")}, {"boost_details", 0.0}});
  cv::Mat grey, expected;
  // A colour map is looked up by grey level, so the expected picture needs the grey photo first.
  // Details are not boosted, or the levels would differ before the lookup.
  cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
  cv::applyColorMap(grey, expected, cv::COLORMAP_JET);
  EXPECT_LE(efx_test::max_difference(out, expected), 1);
  try {
    run_on("colormap", photo, {{"colormap_str", std::string("sepia")}});
    ADD_FAILURE() << "an unknown map was accepted";
  } catch (const efx::Error& e) {
    // One known name stands for the list: the message has to tell the user which maps exist.
    EXPECT_NE(std::string(e.what()).find("viridis"), std::string::npos) << e.what();
  }
}

TEST(Pixelate, BlocksTakeTheirMeanColour) {
  // Plain blocks (no edges) of 150 - 140 = 10 pixels on a photo of two flat halves.
  cv::Mat photo(20, 30, CV_8UC3, cv::Scalar(10, 20, 30));
  // The halves meet at column 15, in the middle of the block over columns 10 to 19. That block
  // averages 5 columns of each: (10 + 110) / 2 = 60 in blue.
  photo(cv::Rect(15, 0, 15, 20)).setTo(cv::Scalar(110, 120, 130));
  const cv::Mat out =
      one_picture("pixelate", photo, {{"size", 140.0}, {"brightness", 0.0}, {"patchwork", 0.0}});
  EXPECT_EQ(out.at<cv::Vec3b>(5, 5), cv::Vec3b(10, 20, 30));
  EXPECT_EQ(out.at<cv::Vec3b>(5, 15), cv::Vec3b(60, 70, 80)) << "the block across the edge";
  EXPECT_EQ(out.at<cv::Vec3b>(5, 25), cv::Vec3b(110, 120, 130));
}

TEST(Pixelate, AHalfWhiteMaskWeighsThePixelationTwice) {
  // The effect puts the photo back outside the person, and its store does so again: a mask of
  // one half gives the pixelated block a quarter of the weight.
  cv::Mat photo(20, 30, CV_8UC3, cv::Scalar(10, 20, 30));
  photo(cv::Rect(15, 0, 15, 20)).setTo(cv::Scalar(110, 120, 130));
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find("pixelate"), photo.size());
  for (const auto& [name, value] :
       Settings{{"size", 140.0}, {"brightness", 0.0}, {"patchwork", 0.0}}) {
    runner.params().set(name, value);
  }
  // The mask goes in together with its flag, after the example, so that the example's values do
  // not replace them.
  runner.set_slot("userPhotoMask", cv::Mat(photo.size(), CV_8UC1, cv::Scalar(128)));
  runner.params().set("userPhotoHasMask", 1.0);
  const std::vector<cv::Mat> stored = efx_test::run(runner, "pixelate").stored;
  ASSERT_EQ(stored.size(), 1u);
  // Photo 110, block mean 60: 110 - 50 / 4 rather than 110 - 50 / 2.
  EXPECT_NEAR(stored[0].at<cv::Vec3b>(5, 15)[0], 97.5, 2.0);
}

TEST(PersonMask, OutsideThePersonThePhotoComesBack) {
  const cv::Size size(41, 31);
  const cv::Mat photo = marked(size);
  const struct {
    const char* effect;
    Settings settings;
  } cases[] = {
      {"tile228", {}},          {"warp", {}},
      {"tiledrotation", {}},    {"mirror", {}},
      {"split_tones", {}},      {"gradient_tiles", {}},
      {"pixelate_texture", {}}, {"pixelate", {}},
      {"colormap", {}},         {"oldphoto", {}},
      {"combo1548", {}},        {"rotated_tiles", {{"angle", 0.0}, {"size", 1.0}}},
      {"combo1739", {}},  // a picture of the photo's width squared: only a square photo lines up
  };
  for (const auto& c : cases) {
    // For the other effects the picture must have the photo's size, or the mask would not line up
    // with it.
    const bool square_only = std::string(c.effect) == "combo1739";
    const cv::Mat input = square_only ? marked({31, 31}) : photo;
    host::Runner runner;
    runner.set_slot("userPhotoSrc", input);
    efx_test::apply_example(runner, *host::Examples::built_in().find(c.effect), input.size());
    for (const auto& [name, value] : c.settings) {
      runner.params().set(name, value);
    }
    runner.set_slot("userPhotoMask", efx_test::person_mask(input.size()));
    runner.params().set("userPhotoHasMask", 1.0);
    const std::vector<cv::Mat> stored = efx_test::run(runner, c.effect).stored;
    ASSERT_EQ(stored.size(), 1u) << c.effect;
    // Sizes are settled before the corner is cut out of both pictures. The corner of 4 x 4 lies
    // outside the person, so it must be the photo again, within one level of rounding.
    ASSERT_EQ(stored[0].size(), input.size()) << c.effect;
    EXPECT_LE(
        efx_test::max_difference(stored[0](cv::Rect(0, 0, 4, 4)), input(cv::Rect(0, 0, 4, 4))), 1)
        << c.effect;
  }
  // A turned grid has another size than the mask: no mask step, and no failure.
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find("rotated_tiles"), size);
  runner.set_slot("userPhotoMask", efx_test::person_mask(size));
  runner.params().set("userPhotoHasMask", 1.0);
  // A turn of 30 degrees enlarges the grid. Just the number of pictures is checked, since the
  // point is that the run completes.
  runner.params().set("angle", 30.0);
  EXPECT_EQ(efx_test::run(runner, "rotated_tiles").stored.size(), 1u);
}

TEST(Recursion, TheLoadedPhotoAsCanvasGivesTheSamePicture) {
  const cv::Mat photo = marked({37, 29});
  const Settings settings{{"steps", 3.0}, {"zoom", 0.4}, {"angle", 40.0}};
  Settings in_place = settings;
  // The two runs differ in this one parameter. The tolerance is 0, so both ways must give the same
  // levels even for three turned, interpolated copies.
  in_place.emplace_back("cache_disabled", 1.0);
  EXPECT_LE(efx_test::max_difference(one_picture("recursion_horizontal", photo, settings),
                                     one_picture("recursion_horizontal", photo, in_place)),
            0);
}

TEST(Layouts, ACanvasTooLargeToHoldIsAnError) {
  // A canvas of 1000 photos a side would be 30000 x 20000 pixels, about 1.8 GB at three bytes
  // each. The effect's own error is required; an exception of OpenCV or of the allocator fails the
  // test.
  EXPECT_THROW(run_on("tiledrotation", marked({30, 20}), {{"totalsize", 1000.0}}), efx::Error);
  EXPECT_THROW(run_on("warp", marked({30, 20}), {{"totalsize", 1000.0}}), efx::Error);
}

// The larger weight gets the narrower band here: 256 * 3 / 4 = 192 levels for the first colour and
// 256 / 4 = 64 for the second. A grid of 1 leaves one cell, which starts at palette entry 0.
TEST(Popquad, WeightsSetTheBandsOfGreyLevels) {
  // Two colours weighted 1 and 3: the first paints grey levels 0..191, the second 192..255.
  Settings settings{{"gridsize", 1.0}, {"colors", 2.0},         {"color1w", 1.0},
                    {"color2w", 3.0},  {"blur_intensity", 0.0}, {"circle_on_top", 0.0}};
  for (int j = 0; j < 27; ++j) {
    const std::string n = std::to_string(j);
    settings.emplace_back("r" + n, 100.0 * j);
    settings.emplace_back("g" + n, 0.0);
    settings.emplace_back("b" + n, 0.0);
  }
  cv::Mat photo(1, 256, CV_8UC3);
  for (int x = 0; x < 256; ++x) {
    photo.at<cv::Vec3b>(0, x) = cv::Vec3b::all(static_cast<uchar>(x));
  }
  cv::Mat square;
  // Nearest neighbour repeats the single row without blending, so the column number of the square
  // is its grey level.
  cv::resize(photo, square, {256, 256}, 0, 0, cv::INTER_NEAREST);
  const cv::Mat out = one_picture("popquad", square, settings);
  EXPECT_EQ(out.at<cv::Vec3b>(128, 100)[2], 0);
  // Levels 190 and 194 bracket the border at 192 closely without testing the border itself. Red is
  // 0 for the first colour and 100 for the second.
  EXPECT_EQ(out.at<cv::Vec3b>(128, 190)[2], 0);
  EXPECT_EQ(out.at<cv::Vec3b>(128, 194)[2], 100);
  EXPECT_EQ(out.at<cv::Vec3b>(128, 250)[2], 100);
}

}  // namespace
