// The cut-out montages through pixels: a marked photo on a plain scene lands on its anchor,
// pans the stated way, shows only the person where there is a mask, and stays behind the scene
// where the scene's mask is white.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "tests/support/fixture.hpp"

namespace {

using namespace efx::scenes;

const cv::Size kPhoto(40, 30);
const cv::Scalar kGrey(100, 100, 100);
const cv::Scalar kMark(0, 0, 255);

// A plain grey photo with a red top-left corner.
cv::Mat marked_photo(cv::Size size = kPhoto) {
  cv::Mat photo(size, CV_8UC3, kGrey);
  photo(cv::Rect(0, 0, size.width / 4, size.height / 4)).setTo(kMark);
  return photo;
}

cv::Mat plain(efx::Size size, cv::Scalar colour) {
  return {cv::Size(static_cast<int>(size.w), static_cast<int>(size.h)), CV_8UC3, colour};
}

// The box of the pixels that differ from `background`.
cv::Rect changed(const cv::Mat& picture, cv::Scalar background) {
  cv::Mat diff;
  cv::absdiff(picture, background, diff);
  cv::Mat grey;
  cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
  return cv::boundingRect(grey > 20);
}

// Where the picture is plainly red: red above green and blue by more than 100 levels.
cv::Mat red_of(const cv::Mat& picture) {
  std::vector<cv::Mat> bgr;
  cv::split(picture, bgr);
  cv::Mat other;
  cv::max(bgr[0], bgr[1], other);
  cv::Mat lead;
  cv::subtract(bgr[2], other, lead);
  return lead > 100;
}

// The centre of the red mark.
cv::Point2d mark_of(const cv::Mat& picture) {
  const cv::Moments m = cv::moments(red_of(picture), true);
  return {m.m10 / m.m00, m.m01 / m.m00};
}

// A runner at the smallest preset with a black scene, nothing of it in front, and the lighting
// blends in "Lighten", so that the placed photo shows as it is.
std::unique_ptr<host::Runner> on_black(const efx::CutOutScene& scene) {
  auto runner = std::make_unique<host::Runner>();
  const efx::Size canvas = scene.canvas.smallest;
  runner->set_slot("userPhotoSrc", marked_photo());
  runner->set_slot("backgroundImg", plain(canvas, cv::Scalar::all(0)));
  runner->set_slot("backgroundImgMask", plain(canvas, cv::Scalar::all(0)));
  for (const auto& [name, value] :
       std::initializer_list<std::pair<const char*, double>>{{"zoom", 1},
                                                             {"centerh", 0},
                                                             {"centerv", 0},
                                                             {"b0", 255},
                                                             {"g0", 255},
                                                             {"r0", 255},
                                                             {"b1", 255},
                                                             {"g1", 255},
                                                             {"r1", 255}}) {
    runner->params().set(name, value);
  }
  runner->params().set("mode", std::string("Lighten"));
  return runner;
}

cv::Mat only_store(host::Runner& runner, const std::string& effect) {
  const efx_test::Outcome outcome = efx_test::run(runner, effect);
  EXPECT_TRUE(outcome.balanced) << effect;
  EXPECT_EQ(outcome.held_after, 0u) << effect;
  EXPECT_EQ(outcome.stored.size(), 1u) << effect;
  return outcome.stored.empty() ? cv::Mat() : outcome.stored[0];
}

// The photo's placed size from its box, shorter side fitted.
efx::Size placed(const efx::CutOutScene& scene) {
  return efx::setup_resize(scene.base.smallest, 1, {40, 30}, scene.fit == efx::Fit::shorter_side);
}

TEST(CutOut, ThePhotoLandsOnItsAnchorAndPans) {
  const struct {
    std::string effect;
    const efx::CutOutScene& scene;
    bool pans;
  } cases[] = {
      {"crystal_ball_1", kCrystalBall1.scene, true},
      {"crystal_ball_2", kCrystalBall2.scene, true},
      {"crystal_ball_3", kCrystalBall3.scene, true},
      {"inside_bubble_1", kInsideBubble1.scene, false},
  };
  for (const auto& c : cases) {
    auto runner = on_black(c.scene);
    const cv::Mat still = only_store(*runner, c.effect);
    const efx::Size size = placed(c.scene);
    const efx::Point anchor = c.scene.anchor.smallest;
    ASSERT_EQ(still.cols, static_cast<int>(c.scene.canvas.smallest.w)) << c.effect;
    ASSERT_EQ(still.rows, static_cast<int>(c.scene.canvas.smallest.h)) << c.effect;
    // Centred on the anchor, clipped to the canvas.
    const cv::Rect box = changed(still, cv::Scalar::all(0));
    EXPECT_NEAR(box.x, std::max(0.0, anchor.x - size.w / 2), 1.5) << c.effect;
    EXPECT_NEAR(box.y, std::max(0.0, anchor.y - size.h / 2), 1.5) << c.effect;
    EXPECT_NEAR(box.br().y, std::min(still.rows - 1.0, anchor.y + size.h / 2), 1.5) << c.effect;
    // The red corner is the photo's top-left 10 x 7 pixels.
    const cv::Point2d mark = mark_of(still);
    EXPECT_NEAR(mark.y, anchor.y - size.h / 2 + size.h * 3.5 / 30, 1.5) << c.effect;

    // A pan of one fifth of the placed size to the right and down.
    runner->params().set("centerh", 1.0);
    runner->params().set("centerv", 1.0);
    const cv::Point2d panned = mark_of(only_store(*runner, c.effect));
    EXPECT_NEAR(panned.x - mark.x, c.pans ? size.w / 5 : 0, 1.5) << c.effect;
    EXPECT_NEAR(panned.y - mark.y, c.pans ? size.h / 5 : 0, 1.5) << c.effect;
  }
}

TEST(CutOut, AnchorKindsHoldThePhotoWhereTheSceneSays) {
  const cv::Mat whole_person(kPhoto, CV_8UC1, cv::Scalar(255));
  const struct {
    std::string effect;
    const efx::CutOutScene& scene;
    bool masked;
    efx::Size size;         // the placed photo
    double x, top, bottom;  // where it lies on the canvas
    double level = 0;       // the plain scene's level: white under a multiplied composite
  } cases[] = {
      // Without a mask the stencil hangs from the top edge, sized by the canvas.
      {"murlo_1", kMurlo1, false, {466.7, 350}, (374 - 466.7) / 2, 0, 349},
      // With one it is sized by two thirds of the canvas and stands on the line.
      {"murlo_1",
       kMurlo1,
       true,
       {311.1, 233.3},
       (374 - 311.1) / 2,
       kMurlo1Line * 350 / 1920 - 233.3,
       kMurlo1Line * 350 / 1920},
      // The longer side fitted to a square of 550 hd pixels, on the sign's centre.
      {"road_sign_2",
       kRoadSign,
       true,
       {100.3, 75.2},
       1178 * 350.0 / 1920 - 50.1,
       687 * 449.0 / 2461 - 37.6,
       687 * 449.0 / 2461 + 37.6,
       255},
      // Seven eighths of the sticker above the card's line.
      {"card",
       kCard,
       true,
       {347.6, 260.7},
       (525 - 347.6) / 2,
       1429 * 350.0 / 1920 - 228.1,
       1429 * 350.0 / 1920 + 32.6},
  };
  for (const auto& c : cases) {
    auto runner = on_black(c.scene);
    runner->params().set("intensity", 255.0);
    runner->params().set("blur_smooth", 0.0);
    runner->params().set("border_size", 0.0);
    runner->set_slot("backgroundImg", plain(c.scene.canvas.smallest, cv::Scalar::all(c.level)));
    runner->set_slot("backgroundImgMask", plain(c.scene.canvas.smallest, cv::Scalar::all(0)));
    runner->set_slot("userPhotoMask", whole_person);
    // The stencils wholly in a dark colour on a white scene, in white on a black one.
    for (const char* channel : {"b0", "g0", "r0"}) {
      runner->params().set(channel, 255 - c.level);
    }
    runner->params().set("userPhotoHasMask", c.masked ? 1.0 : 0.0);
    const cv::Mat out = only_store(*runner, c.effect);
    const cv::Rect box = changed(out, cv::Scalar::all(c.level));
    const std::string name = c.effect + (c.masked ? " masked" : "");
    EXPECT_NEAR(box.x, std::max(0.0, c.x), 2) << name;
    EXPECT_NEAR(box.y, std::max(0.0, c.top), 2) << name;
    EXPECT_NEAR(box.br().y, std::min(out.rows - 1.0, c.bottom), 2) << name;
    EXPECT_NEAR(box.width, std::min(out.cols - 1.0, c.size.w), 3) << name;
  }
}

TEST(CutOut, ThePersonAloneShowsAndTheSceneStaysInFront) {
  auto runner = on_black(kCrystalBall1.scene);
  // A person on the photo's right half only.
  cv::Mat person(kPhoto, CV_8UC1, cv::Scalar(0));
  person(cv::Rect(20, 0, 20, 30)).setTo(255);
  runner->set_slot("userPhotoMask", person);
  runner->params().set("userPhotoHasMask", 1.0);
  const cv::Mat cut = only_store(*runner, "crystal_ball_1");
  // Cropped to the person (20 x 30 plus the margin of 5 within the photo: 25 x 30), centred.
  const efx::Size size = efx::setup_resize(kCrystalBall1.scene.base.smallest, 1, {25, 30}, true);
  const cv::Rect box = changed(cut, cv::Scalar::all(0));
  EXPECT_NEAR(box.width, size.w * 20 / 25, 5) << "the margin beside the person is not shown";
  EXPECT_EQ(cv::countNonZero(red_of(cut)), 0) << "the red corner lies outside the person";

  // The scene in front where its mask is white: the left half of the canvas.
  const efx::Size canvas = kCrystalBall1.scene.canvas.smallest;
  cv::Mat front = plain(canvas, cv::Scalar::all(0));
  front.colRange(0, front.cols / 2).setTo(cv::Scalar::all(255));
  runner->set_slot("backgroundImg", plain(canvas, cv::Scalar(0, 200, 0)));
  runner->set_slot("backgroundImgMask", front);
  const cv::Mat covered = only_store(*runner, "crystal_ball_1");
  for (const int x : {0, covered.cols / 2 - 2}) {
    EXPECT_EQ(covered.at<cv::Vec3b>(covered.rows / 2, x), cv::Vec3b(0, 200, 0)) << x;
  }
  EXPECT_NE(covered.at<cv::Vec3b>(covered.rows / 2, covered.cols / 2 + 40), cv::Vec3b(0, 200, 0));
}

TEST(CutOut, WaterReflectionHangsFromTheFeetLine) {
  auto runner = on_black(kWaterSplash);
  runner->set_slot("userPhotoMask", cv::Mat(kPhoto, CV_8UC1, cv::Scalar(255)));
  const efx::Size canvas = kWaterSplash.canvas.smallest;
  runner->set_slot("backgroundImg", plain(canvas, cv::Scalar::all(230)));
  runner->params().set("b0", 128.0);
  runner->params().set("g0", 128.0);
  runner->params().set("r0", 128.0);
  const cv::Mat out = only_store(*runner, "water_splash_2");
  const double feet = kWaterSplash.anchor.smallest.y;
  const cv::Scalar water = out.at<cv::Vec3b>(0, 0);
  // The person stands on the line; below it the mirrored picture reaches the bottom edge.
  const cv::Rect person = changed(out.rowRange(0, static_cast<int>(feet) - 1), water);
  EXPECT_NEAR(person.br().y, feet - 1, 2);
  const efx::Size size = efx::setup_resize(kWaterSplash.base.smallest, 1, {40, 30}, false);
  EXPECT_NEAR(person.height, size.h, 3);
  const cv::Rect below = changed(out.rowRange(static_cast<int>(feet) + 1, out.rows), water);
  EXPECT_GE(below.br().y, out.rows - static_cast<int>(feet) - 3) << "down to the bottom edge";
  EXPECT_GT(below.width, person.width) << "widening towards the viewer";
  // Mirrored: the red top of the person lies at the bottom of the reflection.
  const cv::Mat water_part = out.rowRange(static_cast<int>(feet) + 1, out.rows);
  EXPECT_GT(mark_of(water_part).y, water_part.rows * 0.6);
}

TEST(CutOut, TheSceneBendsThePhotoByItsGreyLevel) {
  // A flat scene above mid-grey shifts the whole photo one way by the same amount; the
  // grain merges lift it evenly, so its box against the scene shows where it went.
  auto runner = on_black(kAbstractTriangles.scene);
  const efx::Size canvas = kAbstractTriangles.scene.canvas.smallest;
  runner->set_slot("backgroundImg", plain(canvas, cv::Scalar::all(192)));
  runner->params().set("zoom", 0.5);
  cv::Rect boxes[2];
  for (const int i : {0, 1}) {
    runner->params().set("intensity", i == 0 ? 0.0 : 20.0);
    boxes[i] = changed(only_store(*runner, "abstract_triangles"), cv::Scalar::all(192));
  }
  const double shift = 20 * (192 - 128) / 127.0;
  EXPECT_NEAR(std::abs(boxes[1].x - boxes[0].x), shift, 2);
  EXPECT_NEAR(std::abs(boxes[1].y - boxes[0].y), shift, 2);
  EXPECT_NEAR(boxes[1].width, boxes[0].width, 2) << "the photo keeps its size";
  EXPECT_NEAR(boxes[0].height, 175, 3) << "the photo as placed: half the canvas high";
}

TEST(CutOut, BadInputGetsAClearError) {
  const struct {
    std::string effect;
    std::function<void(host::Runner&)> spoil;
    std::string message;
  } cases[] = {
      {"crystal_ball_1",
       [](host::Runner& r) {
         r.set_slot("backgroundImg", plain({300, 300}, kGrey));
       },
       "this scene needs 350 x 350"},
      {"crystal_ball_1",
       [](host::Runner& r) {
         r.set_slot("backgroundImgMask", plain({351, 350}, kGrey));
       },
       "slot 'backgroundImgMask'"},
      {"lens", [](host::Runner&) {}, "slot 'userPhotoMask'"},
      {"water_splash_2",
       [](host::Runner& r) { r.set_slot("userPhotoMask", cv::Mat(20, 20, CV_8UC1)); },
       "must have the photo's size, 40 x 30"},
      {"ice_cube_2", [](host::Runner& r) { r.params().set("zoom", 0.0); },
       "'zoom' must be above 0"},
  };
  for (const auto& c : cases) {
    auto runner = on_black(kCrystalBall1.scene);
    c.spoil(*runner);
    try {
      efx_test::run(*runner, c.effect);
      ADD_FAILURE() << c.effect << " ran";
    } catch (const efx::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(CutOut, AnEmptyMaskAPersonAtTheEdgeAndAFarPanStillGiveAPicture) {
  const struct {
    cv::Mat mask;
    double centerh;
  } cases[] = {
      {cv::Mat(kPhoto, CV_8UC1, cv::Scalar(0)), 0},
      {[] {
         cv::Mat m(kPhoto, CV_8UC1, cv::Scalar(0));
         m.colRange(35, 40).setTo(255);
         return m;
       }(),
       0},
      {cv::Mat(kPhoto, CV_8UC1, cv::Scalar(255)), 400},
  };
  for (const auto& c : cases) {
    auto runner = on_black(kCrystalBall1.scene);
    runner->set_slot("userPhotoMask", c.mask);
    runner->params().set("userPhotoHasMask", 1.0);
    runner->params().set("centerh", c.centerh);
    const cv::Mat out = only_store(*runner, "crystal_ball_1");
    EXPECT_EQ(out.size(), cv::Size(350, 350));
  }
}

}  // namespace
