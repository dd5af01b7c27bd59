// The window montages through pixels on the real host: a marked photo on a plain scene lands on
// its quad, pans the stated way, and the scene stays in front where its mask is white.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <optional>
#include <vector>

#include "efx/frame/scenes.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"
#include "tests/support/fixture.hpp"

namespace {

using namespace efx::scenes;

constexpr double kSmallest = 350.0 / 1920;  // the scale of "hd" quads at the smallest preset

// A photo in four quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right.
cv::Mat quadrants(cv::Size size) {
  cv::Mat photo(size, CV_8UC3);
  const int w = size.width / 2;
  const int h = size.height / 2;
  photo(cv::Rect(0, 0, w, h)).setTo(cv::Scalar(0, 0, 255));
  photo(cv::Rect(w, 0, size.width - w, h)).setTo(cv::Scalar(0, 255, 0));
  photo(cv::Rect(0, h, w, size.height - h)).setTo(cv::Scalar(255, 0, 0));
  photo(cv::Rect(w, h, size.width - w, size.height - h)).setTo(cv::Scalar(255, 255, 255));
  return photo;
}

// A photo whose blue channel counts its columns: 0 at the left, 250 at the right.
cv::Mat ramp(cv::Size size) {
  cv::Mat photo(size, CV_8UC3, cv::Scalar(0, 128, 128));
  for (int x = 0; x < size.width; ++x) {
    photo.col(x).setTo(cv::Scalar(250.0 * x / (size.width - 1), 128, 128));
  }
  return photo;
}

cv::Size canvas_size_at(const efx::PerPreset<efx::Size>& canvas, efx::Preset preset) {
  const efx::Size size = canvas.at(preset);
  return {static_cast<int>(size.w), static_cast<int>(size.h)};
}

cv::Size canvas_size(const efx::WindowScene& scene) {
  return {static_cast<int>(scene.canvas.smallest.w), static_cast<int>(scene.canvas.smallest.h)};
}

// A runner at the smallest preset with a plain scene of `tone` and every scene mask black, so
// that the picture shows wherever it is drawn.
std::unique_ptr<host::Runner> plain_scene(cv::Size canvas, const cv::Mat& photo, double tone) {
  auto runner = std::make_unique<host::Runner>();
  runner->set_slot("userPhotoSrc", photo);
  runner->set_slot("backgroundImg", cv::Mat(canvas, CV_8UC3, cv::Scalar::all(tone)));
  const cv::Mat black(canvas, CV_8UC3, cv::Scalar::all(0));
  runner->set_slot("backgroundImgMask", black);
  for (int i = 1; i <= 7; ++i) {
    runner->set_slot("backgroundImgMask" + std::to_string(i), black);
  }
  runner->params().set("zoom", 1.0);
  runner->params().set("centerh", 0.0);
  runner->params().set("centerv", 0.0);
  for (const char* name : {"b0", "g0", "r0", "intensity"}) {
    runner->params().set(name, 0.0);
  }
  return runner;
}

cv::Mat run_once(host::Runner& runner, const std::string& effect) {
  const efx_test::Outcome outcome = efx_test::run(runner, effect);
  EXPECT_TRUE(outcome.balanced) << effect;
  EXPECT_EQ(outcome.held_after, 0u) << effect;
  return outcome.stored.size() == 1 ? outcome.stored[0] : cv::Mat();
}

// The point of a quad at (u, v) of its picture (bilinear between the corners), canvas pixels.
cv::Point inside(const efx::Quad& q, double u, double v, double scale) {
  const double x = (1 - v) * ((1 - u) * q.tl.x + u * q.tr.x) + v * ((1 - u) * q.bl.x + u * q.br.x);
  const double y = (1 - v) * ((1 - u) * q.tl.y + u * q.tr.y) + v * ((1 - u) * q.bl.y + u * q.br.y);
  return {static_cast<int>(x * scale), static_cast<int>(y * scale)};
}

struct QuadCase {
  std::string effect;
  const efx::WindowScene* scene;
  efx::Quad quad;
  double tone;  // the scene's neutral tone under the effect's blend
};

const QuadCase kQuadCases[] = {
    {"tvs_stack", &kTvsStack, kTvsStackScreens[1], 128},
    {"tvs", &kTvs, kTvsScreens[0], 128},
    {"cross_puzzle", &kCrossPuzzle, kCrossPuzzleQuad, 255},
};

TEST(WindowMontages, AMarkedPhotoLandsOnItsQuad) {
  for (const QuadCase& c : kQuadCases) {
    auto runner = plain_scene(canvas_size(*c.scene), quadrants({120, 100}), c.tone);
    const cv::Mat out = run_once(*runner, c.effect);
    ASSERT_EQ(out.size(), canvas_size(*c.scene)) << c.effect;
    const struct {
      double u, v;
      cv::Vec3b colour;
    } marks[] = {{0.15, 0.15, {0, 0, 255}},
                 {0.85, 0.15, {0, 255, 0}},
                 {0.15, 0.85, {255, 0, 0}},
                 {0.85, 0.85, {255, 255, 255}}};
    for (const auto& m : marks) {
      const cv::Point p = inside(c.quad, m.u, m.v, kSmallest);
      const cv::Vec3b got = out.at<cv::Vec3b>(p);
      EXPECT_LT(cv::norm(cv::Vec3d(got) - cv::Vec3d(m.colour)), 30)
          << c.effect << " at " << m.u << ", " << m.v << ": " << got;
    }
  }
}

TEST(WindowMontages, TheWindowPansTheStatedWay) {
  // With the sign +1 a positive centerh shows more of the photo's right part (the picture moves
  // left); with -1 more of its left part (the picture moves right).
  const struct {
    std::string effect;
    const efx::WindowScene* scene;
    efx::Quad quad;
    double tone;
    double way;  // +1: the photo's right part comes into view
  } cases[] = {
      {"tvs_stack", &kTvsStack, kTvsStackScreens[1], 128, +1},
      {"tvs", &kTvs, kTvsScreens[0], 128, -1},
      {"wall_frame", &kWallFrame, {{0, 0}, {1920, 0}, {0, 1920}, {1920, 1920}}, 255, +1},
      {"circular_geometry", &kCircularGeometry, kCircularGeometryTiles[3], 255, -1},
      {"geometric", &kGeometric, {{0, 0}, {1920, 0}, {0, 1920}, {1920, 1920}}, 128, -1},
  };
  for (const auto& c : cases) {
    double centre_blue[2];
    for (int i = 0; i < 2; ++i) {
      auto runner = plain_scene(canvas_size(*c.scene), ramp({400, 300}), c.tone);
      runner->params().set("centerh", i == 0 ? 0.0 : 1.0);
      const cv::Mat out = run_once(*runner, c.effect);
      ASSERT_FALSE(out.empty()) << c.effect;
      centre_blue[i] = out.at<cv::Vec3b>(inside(c.quad, 0.5, 0.5, kSmallest))[0];
    }
    const double moved = centre_blue[1] - centre_blue[0];
    EXPECT_GT(moved * c.way, 20) << c.effect << ": " << centre_blue[0] << " then "
                                 << centre_blue[1];
  }
}

TEST(WindowMontages, TheSceneStaysInFrontWhereItsMaskIsWhite) {
  const struct {
    std::string effect;
    const efx::WindowScene* scene;
  } cases[] = {
      {"tvs_stack", &kTvsStack},       {"tvs", &kTvs},
      {"cross_puzzle", &kCrossPuzzle}, {"puzzle_build", &kPuzzleBuild},
      {"wall_frame", &kWallFrame},     {"puzzle_build_2", &kPuzzleBuild2},
      {"arcade_console", &kArcade},
  };
  for (const auto& c : cases) {
    const cv::Size canvas = canvas_size(*c.scene);
    auto runner = plain_scene(canvas, quadrants({300, 300}), 200);
    // The scene: a pattern that no blend of the photo gives back; the mask white on the left.
    cv::Mat scene(canvas, CV_8UC3);
    cv::randu(scene, 0, 255);
    runner->set_slot("backgroundImg", scene);
    cv::Mat mask(canvas, CV_8UC3, cv::Scalar::all(0));
    mask(cv::Rect(0, 0, canvas.width / 2, canvas.height)).setTo(cv::Scalar::all(255));
    runner->set_slot("backgroundImgMask", mask);
    runner->params().set("size", 4.0);
    runner->params().set("thresh", 100.0);
    runner->params().set("mode", std::string("Softlight"));
    const cv::Mat out = run_once(*runner, c.effect);
    ASSERT_EQ(out.size(), canvas) << c.effect;
    const cv::Rect left(0, 0, canvas.width / 2, canvas.height);
    EXPECT_EQ(efx_test::max_difference(out(left), scene(left)), 0) << c.effect;
    const cv::Rect right(canvas.width / 2, 0, canvas.width - canvas.width / 2, canvas.height);
    EXPECT_GT(efx_test::max_difference(out(right), scene(right)), 40) << c.effect;
  }
}

TEST(WindowMontages, FilmStripRepeatsTheEdgesOfTheMiddleFrame) {
  const cv::Size canvas = canvas_size(kFilmStrip);
  auto runner = plain_scene(canvas, ramp({800, 600}), 128);
  runner->set_slot("sprite_circle", cv::Mat(canvas, CV_8UC1, cv::Scalar(255)));
  runner->params().set("bg_blur_intensity", 0.0);
  runner->params().set("edge_blur_intensity", 0.0);
  const cv::Mat out = run_once(*runner, "film_strip");
  ASSERT_EQ(out.size(), canvas);
  const double cw = canvas.width / kFilmStrip.canvas.hd.w;
  const int y = canvas.height / 2;
  auto blue_at = [&](double hd_x) { return out.at<cv::Vec3b>(y, static_cast<int>(hd_x * cw))[0]; };
  // The left frame shows what the middle frame shows from x 1800, the right frame its start.
  EXPECT_NEAR(blue_at(100), blue_at(1900), 4);
  EXPECT_NEAR(blue_at(2407 + 100), blue_at(608 + 100), 4);
  EXPECT_LT(blue_at(700), blue_at(2200)) << "the middle frame keeps the photo's left on the left";
  EXPECT_EQ(out.at<cv::Vec3b>(y, static_cast<int>(550 * cw))[0], 0) << "the gap stays black";
}

TEST(WindowMontages, TheLoosePieceRepeatsItsSquareOfThePicture) {
  // The photo's blue counts its columns, so a column of the stretched picture far below the
  // piece shows what the square at (389, 413) held at its middle.
  const cv::Size canvas = canvas_size(kPuzzleBuild);
  auto runner = plain_scene(canvas, ramp({400, 300}), 255);
  const cv::Mat out = run_once(*runner, "puzzle_build");
  ASSERT_EQ(out.size(), canvas);
  const double cw = canvas.width / kPuzzleBuild.canvas.hd.w;
  const double ch = canvas.height / kPuzzleBuild.canvas.hd.h;
  const efx::Rect from = kPuzzleBuildPiece.from;
  const efx::Quad& to = kPuzzleBuildPiece.to;
  auto blue_at = [&](double hd_x, double hd_y) {
    return static_cast<double>(
        out.at<cv::Vec3b>(static_cast<int>(hd_y * ch), static_cast<int>(hd_x * cw))[0]);
  };
  const double middle_x = (to.tl.x + to.tr.x + to.bl.x + to.br.x) / 4;
  const double middle_y = (to.tl.y + to.tr.y + to.bl.y + to.br.y) / 4;
  const double piece = blue_at(middle_x, middle_y);
  EXPECT_NEAR(piece, blue_at(from.x + from.w / 2, 1800), 4);
  EXPECT_GT(std::abs(piece - blue_at(middle_x, 1800)), 10)
      << "the piece is not the picture under it";
}

TEST(WindowMontages, TwoPiecesShowTheSceneWhereThePiecesOverlap) {
  const cv::Size canvas = canvas_size(kTwoPieces);
  auto runner = plain_scene(canvas, quadrants({200, 150}), 255);
  // Both masks black over the whole scene: the pieces overlap everywhere.
  const cv::Mat out = run_once(*runner, "two_pieces");
  ASSERT_EQ(out.size(), canvas);
  EXPECT_EQ(cv::countNonZero(out.reshape(1) != 255), 0);
}

TEST(WindowMontages, LayersJoinThroughTheirMasksInOrder) {
  // Masks not listed stay black. `split_details`: a black mask lets its panel's layer replace
  // the picture, the first panel last; each panel takes its own tint, the fourth none and lies
  // on top. `wall_intervention`: a surface behind a black mask replaces the white wall (and the
  // second surface drawn on it), and the wall is multiplied into the scene.
  const cv::Vec3b white(255, 255, 255);
  const cv::Vec3b red(0, 0, 255);
  struct Montage {
    const char* effect;
    const efx::WindowScene* scene;
    cv::Vec3b photo;
  };
  const Montage split{"split_details", &kSplitDetails, white};
  const Montage wall{"wall_intervention", &kWallIntervention, red};
  const struct {
    Montage montage;
    std::vector<int> white_masks;
    efx::Quad quad;
    double u, v;
    cv::Vec3b expected;
  } cases[] = {
      {split, {}, kSplitDetailsPanels[0], 0.1, 0.5, {255, 0, 0}},
      {split, {}, kSplitDetailsTop, 0.5, 0.5, white},
      {split, {1}, kSplitDetailsPanels[1], 0.1, 0.5, {0, 255, 0}},
      {split, {1, 2}, kSplitDetailsPanels[2], 0.1, 0.5, red},
      {wall, {1, 2, 3, 4, 5}, kWallInterventionSurfaces[1].quad, 0.5, 0.5, {0, 0, 200}},
      {wall, {1, 2, 3, 4, 5}, kWallInterventionSurfaces[2].quad, 0.5, 0.5, {200, 200, 200}},
      {wall, {1, 3, 4, 5}, kWallInterventionSurfaces[2].quad, 0.5, 0.5, {0, 0, 200}},
      {wall, {1, 3, 4, 5}, kWallInterventionSurfaces[1].quad, 0.5, 0.5, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const Montage& m = c.montage;
    const cv::Size canvas = canvas_size(*m.scene);
    auto runner = plain_scene(
        canvas, cv::Mat(cv::Size(90, 60), CV_8UC3, cv::Scalar(m.photo[0], m.photo[1], m.photo[2])),
        200);
    for (const int i : c.white_masks) {
      runner->set_slot("backgroundImgMask" + std::to_string(i),
                       cv::Mat(canvas, CV_8UC3, cv::Scalar::all(255)));
    }
    const double tints[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int t = 0; t < 3; ++t) {
      const std::string n = std::to_string(t);
      runner->params().set("b" + n, tints[t][0]);
      runner->params().set("g" + n, tints[t][1]);
      runner->params().set("r" + n, tints[t][2]);
    }
    const cv::Mat out = run_once(*runner, m.effect);
    ASSERT_EQ(out.size(), canvas) << m.effect;
    const cv::Vec3b got = out.at<cv::Vec3b>(inside(c.quad, c.u, c.v, kSmallest));
    EXPECT_LT(cv::norm(cv::Vec3d(got) - cv::Vec3d(c.expected)), 6)
        << m.effect << " with " << c.white_masks.size() << " white masks: " << got;
  }
}

TEST(WindowMontages, WithAPersonMaskOnlyThePersonShowsOnTheQuad) {
  // The person's window and the mask's window are cut alike, so on the page the scene shows
  // around the person, and the person's pixels land where the mask's white does.
  const cv::Size canvas = canvas_size(kNewspaper);
  const cv::Mat photo = quadrants({200, 160});
  auto runner = plain_scene(canvas, photo, 255);
  const host::Example* example = host::Examples::built_in().find("newspaper");
  ASSERT_NE(example, nullptr);
  efx_test::apply_example(*runner, *example, photo.size());
  const cv::Mat scene(canvas, CV_8UC3, cv::Scalar(90, 200, 160));
  runner->set_slot("backgroundImg", scene);
  runner->set_slot("backgroundImgMask", cv::Mat(canvas, CV_8UC3, cv::Scalar::all(0)));
  runner->set_slot("userPhotoMask", efx_test::person_mask(photo.size()));
  runner->params().set("userPhotoHasMask", 1.0);
  runner->params().set("zoom", 1.0);
  runner->params().set("output_resolution", std::string("smallest"));
  const cv::Mat out = run_once(*runner, "newspaper");
  ASSERT_EQ(out.size(), canvas);
  const cv::Point page = inside(kNewspaperPage, 0.5, 0.5, canvas.width / kNewspaper.canvas.hd.w);
  const cv::Point corner =
      inside(kNewspaperPage, 0.02, 0.02, canvas.width / kNewspaper.canvas.hd.w);
  EXPECT_NE(out.at<cv::Vec3b>(page), cv::Vec3b(90, 200, 160)) << "the person is on the page";
  EXPECT_EQ(out.at<cv::Vec3b>(corner), cv::Vec3b(90, 200, 160)) << "the scene around them";
}

TEST(WindowMontages, TheSketchReplacesTheSceneOnItsSurfaceOnly) {
  // At "hd" with zoom 1 the phone's window is its screen's size in photo pixels.
  const cv::Size canvas(1920, 1920);
  auto runner = plain_scene(canvas, quadrants({600, 900}), 0);
  const cv::Mat scene(canvas, CV_8UC3, cv::Scalar(30, 90, 160));
  runner->set_slot("backgroundImg", scene);
  runner->params().set("output_resolution", std::string("hd"));
  for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
           {"strokes", 1}, {"iter", 0}, {"detail", 120}}) {
    runner->params().set(name, value);
  }
  const cv::Mat out = run_once(*runner, "sketch_phone");
  ASSERT_EQ(out.size(), canvas);
  const cv::Point on_screen = inside(kSketchPhoneQuad, 0.3, 0.3, 1);
  const cv::Vec3b drawn = out.at<cv::Vec3b>(on_screen);
  EXPECT_TRUE(drawn[0] == drawn[1] && drawn[1] == drawn[2])
      << "grey pencil on the screen " << drawn;
  EXPECT_EQ(out.at<cv::Vec3b>(inside(kSketchPhoneQuad, -0.2, 0.5, 1)), cv::Vec3b(30, 90, 160))
      << "the scene, untinted, beside it";
}

TEST(WindowMontages, SunglassesKeepThePhotosSize) {
  auto runner = std::make_unique<host::Runner>();
  const host::Example* example = host::Examples::built_in().find("sunglasses_2");
  ASSERT_NE(example, nullptr);
  for (const cv::Size size : {cv::Size(160, 100), cv::Size(90, 140)}) {
    runner->set_slot("userPhotoSrc", quadrants(size));
    efx_test::apply_example(*runner, *example, size);
    const cv::Mat out = run_once(*runner, "sunglasses_2");
    ASSERT_EQ(out.size(), size);
  }
}

struct CanvasCase {
  std::string effect;
  const efx::PerPreset<efx::Size>* canvas;  // null: the output has the photo's own size
};

const CanvasCase kCanvasCases[] = {
    {"tvs_stack", &kTvsStack.canvas},
    {"tvs", &kTvs.canvas},
    {"film_strip", &kFilmStrip.canvas},
    {"cross_puzzle", &kCrossPuzzle.canvas},
    {"two_pieces", &kTwoPieces.canvas},
    {"puzzle_build", &kPuzzleBuild.canvas},
    {"last_piece", &kLastPiece.canvas},
    {"puzzle_build_2", &kPuzzleBuild2.canvas},
    {"wall_frame", &kWallFrame.canvas},
    {"split_details", &kSplitDetails.canvas},
    {"pieces", &kPieces.canvas},
    {"circular_geometry", &kCircularGeometry.canvas},
    {"wall_intervention", &kWallIntervention.canvas},
    {"geometric", &kGeometric.canvas},
    {"newspaper", &kNewspaper.canvas},
    {"chalkboard", &kChalkboard.canvas},
    {"sketch_page", &kSketchPage.canvas},
    {"sketch_phone", &kSketchPhone.canvas},
    {"sketch_computer", &kSketchComputer.canvas},
    {"sunglasses_2", nullptr},
};

class EveryPreset : public testing::TestWithParam<CanvasCase> {};

TEST_P(EveryPreset, GivesItsCanvasWithOrWithoutAMask) {
  const CanvasCase& c = GetParam();
  const host::Example* example = host::Examples::built_in().find(c.effect);
  ASSERT_NE(example, nullptr) << c.effect;
  const cv::Size photo_size(70, 50);
  for (const efx::Preset preset :
       {efx::Preset::hd, efx::Preset::md, efx::Preset::sd, efx::Preset::smallest}) {
    static constexpr const char* kNames[] = {"hd", "md", "sd", "any"};
    const char* name = kNames[static_cast<int>(preset)];
    host::Example at = *example;
    std::erase_if(at.params, [](const auto& p) { return p.first == "output_resolution"; });
    at.params.emplace_back("output_resolution", name);
    host::Runner runner;
    runner.set_slot("userPhotoSrc", quadrants(photo_size));
    efx_test::apply_example(runner, at, photo_size);
    const cv::Size expected = c.canvas != nullptr ? canvas_size_at(*c.canvas, preset) : photo_size;
    EXPECT_EQ(run_once(runner, c.effect).size(), expected) << name;
    runner.set_slot("userPhotoMask", efx_test::person_mask(photo_size));
    runner.params().set("userPhotoHasMask", 1.0);
    EXPECT_EQ(run_once(runner, c.effect).size(), expected) << name << ", masked";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowMontages, EveryPreset, testing::ValuesIn(kCanvasCases),
                         [](const auto& effect) { return effect.param.effect; });

TEST(WindowMontages, AnyOtherResolutionGivesTheSmallestCanvas) {
  // Texts that name no preset, a number, and nothing at all.
  const std::optional<efx::ParamValue> others[] = {std::string("xl"), std::string("HD"), 2.0,
                                                   std::nullopt};
  for (const auto& value : others) {
    auto runner = plain_scene(canvas_size(kTvs), quadrants({60, 40}), 128);
    if (value) {
      runner->params().set("output_resolution", *value);
    }
    EXPECT_EQ(run_once(*runner, "tvs").size(), canvas_size(kTvs));
  }
}

TEST(WindowMontages, BadInputGetsAClearError) {
  auto runner = plain_scene({100, 100}, quadrants({60, 40}), 128);
  try {
    efx_test::run(*runner, "tvs");
    ADD_FAILURE() << "a scene of the wrong size was taken";
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("350 x 350"), std::string::npos) << error.what();
  }
  runner = plain_scene(canvas_size(kTvs), quadrants({60, 40}), 128);
  runner->params().set("zoom", 0.0);
  EXPECT_THROW(efx_test::run(*runner, "tvs"), efx::Error);
}

}  // namespace
