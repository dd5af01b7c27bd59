// The contour drawings, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"

namespace {

const char* const kMembers[] = {
    "draw_contours",        "draw_contours_shape",    "draw_contours_bezier",
    "draw_contours_poly",   "draw_contours_poly_png", "draw_contours_cuthere",
    "draw_contours_string", "draw_contours_nails",    "draw_contours_trace",
};

// The "Color" canvas of the parameters, blue first.
cv::Scalar canvas_colour(host::Runner& runner) {
  auto channel = [&](const char* name) { return std::get<double>(*runner.params().find(name)); };
  return {channel("b0"), channel("g0"), channel("r0")};
}

// A dark disc on white: one clear line to draw.
cv::Mat disc_photo() {
  cv::Mat photo(48, 64, CV_8UC3, cv::Scalar::all(235));
  cv::circle(photo, {32, 24}, 13, cv::Scalar(40, 50, 60), cv::FILLED, cv::LINE_AA);
  return photo;
}

// A pen of the photo's colours reads the photo and never writes it: over three frames of one
// still with a person mask, every member stores one picture three times, and outside the person
// that is the photo.
TEST(ContourDrawings, APenOfThePhotosColoursLeavesThePhoto) {
  const cv::Mat photo = efx_test::photo({64, 48});
  const cv::Mat mask = efx_test::person_mask(photo.size());
  for (const char* effect : kMembers) {
    auto runner = efx_test::runner_for(effect, photo);
    runner->params().set("pen", "Photo");
    runner->params().set("frames", 3.0);
    runner->set_slot("userPhotoMask", mask);
    runner->params().set("userPhotoHasMask", 1.0);
    const efx_test::Outcome outcome = efx_test::run(*runner, effect);
    ASSERT_EQ(outcome.stored.size(), 3u) << effect;
    for (const cv::Mat& frame : outcome.stored) {
      EXPECT_EQ(efx_test::max_difference(frame, outcome.stored[0]), 0) << effect;
      cv::Mat outside;
      cv::absdiff(frame, photo, outside);
      outside.setTo(cv::Scalar::all(0), mask);
      EXPECT_EQ(cv::countNonZero(outside.reshape(1)), 0) << effect << ": outside the person";
    }
  }
}

TEST(ContourDrawings, AFlatPhotoLeavesTheBareCanvas) {
  const cv::Mat flat(40, 50, CV_8UC3, cv::Scalar(90, 120, 150));
  for (const char* effect : kMembers) {
    if (std::string(effect) == "draw_contours_nails") {
      continue;  // drawn on its board, whatever the canvas settings
    }
    auto runner = efx_test::runner_for(effect, flat);
    runner->params().set("background", "Color");
    runner->params().set("blur_intensity", 0.0);
    const cv::Mat out = efx_test::only_result(*runner, effect);
    const cv::Mat bare(flat.size(), CV_8UC3, canvas_colour(*runner));
    // The string drawings still set their frame of pins; no thread or line crosses the middle.
    const cv::Rect middle(10, 10, 30, 20);
    EXPECT_EQ(efx_test::max_difference(out(middle), bare(middle)), 0) << effect;
  }
}

TEST(ContourDrawings, LinesFollowTheEdgeAndNothingElse) {
  for (const char* effect : kMembers) {
    if (std::string(effect) == "draw_contours_nails") {
      continue;
    }
    auto runner = efx_test::runner_for(effect, disc_photo());
    runner->params().set("background", "Color");
    runner->params().set("blur_intensity", 0.0);
    const cv::Mat out = efx_test::only_result(*runner, effect);
    const cv::Scalar canvas = canvas_colour(*runner);
    cv::Mat changed;
    cv::absdiff(out, canvas, changed);
    cv::cvtColor(changed, changed, cv::COLOR_BGR2GRAY);
    // Ink near the disc's rim; none in its middle.
    cv::Mat ring = cv::Mat::zeros(out.size(), CV_8U);
    cv::circle(ring, {32, 24}, 13, cv::Scalar(255), 9);
    EXPECT_GT(cv::mean(changed, ring)[0], 4) << effect;
    if (std::string(effect) != "draw_contours_string" &&
        std::string(effect) != "draw_contours_nails") {
      EXPECT_LT(changed.at<uchar>(24, 32), 5) << effect;
    }
  }
}

// Widths below a pixel are drawn by coverage: from 0.5 a thinner pen lays less ink, and a
// width of 1 more still, in every member whose lines take the pen's width.
TEST(ContourDrawings, APenThinnerThanAPixelIsFainter) {
  const char* const members[] = {"draw_contours",         "draw_contours_shape",
                                 "draw_contours_bezier",  "draw_contours_poly",
                                 "draw_contours_cuthere", "draw_contours_trace"};
  for (const char* effect : members) {
    double last = 0;
    for (const double width : {0.5, 0.75, 1.0}) {
      auto runner = efx_test::runner_for(effect, disc_photo());
      runner->params().set("background", "Color");
      runner->params().set("blur_intensity", 0.0);
      runner->params().set("thickness", width);
      const cv::Mat out = efx_test::only_result(*runner, effect);
      cv::Mat changed;
      cv::absdiff(out, canvas_colour(*runner), changed);
      const double ink = cv::sum(changed)[0] + cv::sum(changed)[1] + cv::sum(changed)[2];
      EXPECT_GT(ink, last * 1.1) << effect << " at " << width;
      last = ink;
    }
  }
}

TEST(ContourDrawings, GradientsRunFromColourTwoToColourZero) {
  const cv::Mat flat(30, 40, CV_8UC3, cv::Scalar::all(128));
  const struct {
    const char* background;
    cv::Point first, second;
  } cases[] = {{"HGradient", {0, 15}, {39, 15}}, {"VGradient", {20, 0}, {20, 29}}};
  for (const auto& c : cases) {
    auto runner = efx_test::runner_for("draw_contours", flat);
    runner->params().set("background", c.background);
    runner->params().set("blur_intensity", 0.0);
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, double>>{
             {"r2", 250}, {"g2", 10}, {"b2", 20}, {"r0", 5}, {"g0", 100}, {"b0", 240}}) {
      runner->params().set(name, value);
    }
    const cv::Mat out = efx_test::only_result(*runner, "draw_contours");
    EXPECT_EQ(out.at<cv::Vec3b>(c.first), cv::Vec3b(20, 10, 250)) << c.background;
    EXPECT_EQ(out.at<cv::Vec3b>(c.second), cv::Vec3b(240, 100, 5)) << c.background;
  }
}

// Dark on the left, light on the right: the threads go to the dark, at a small size and at one
// where a thread is much finer than the picture.
TEST(ContourDrawings, StringArtLaysItsThreadsWhereThePhotoIsDark) {
  for (const int width : {64, 800}) {
    cv::Mat photo(width * 3 / 4, width, CV_8UC3, cv::Scalar::all(225));
    photo.colRange(0, width / 2).setTo(cv::Scalar::all(40));
    auto runner = efx_test::runner_for("draw_contours_string", photo);
    runner->params().set("blur_intensity", 0.0);
    runner->params().set("iters", 500.0);
    const cv::Mat out = efx_test::only_result(*runner, "draw_contours_string");
    cv::Mat ink;
    cv::absdiff(out, canvas_colour(*runner), ink);
    cv::cvtColor(ink, ink, cv::COLOR_BGR2GRAY);
    const int h = photo.rows;
    const double dark = cv::mean(ink(cv::Rect(width / 16, h / 8, width * 5 / 16, h * 3 / 4)))[0];
    const double light =
        cv::mean(ink(cv::Rect(width * 10 / 16, h / 8, width * 5 / 16, h * 3 / 4)))[0];
    EXPECT_GT(dark, 3 * light) << width << " wide: " << dark << " against " << light;
  }
}

TEST(ContourDrawings, ChoicesOutsideTheirListsAreErrors) {
  const struct {
    const char* effect;
    const char* name;
    efx::ParamValue value;
  } cases[] = {
      {"draw_contours", "background", std::string("Wallpaper")},
      {"draw_contours_poly_png", "numsprites", 6.0},
      {"draw_contours_cuthere", "numsprites", 0.0},
      {"draw_contours_string", "pin_enum", std::string("Hook")},
  };
  for (const auto& c : cases) {
    auto runner = efx_test::runner_for(c.effect, disc_photo());
    runner->params().set(c.name, c.value);
    EXPECT_THROW(efx_test::run(*runner, c.effect), efx::Error) << c.effect << " " << c.name;
  }
}

TEST(ContourDrawings, StallingValuesAreRaisedAndRunsRepeat) {
  // Gaps, steps and sizes of zero or less would stall a drawing loop: they draw at the least.
  const struct {
    const char* effect;
    const char* name;
    double value;
  } cases[] = {
      {"draw_contours_shape", "density", 400},   {"draw_contours_bezier", "gap", 0},
      {"draw_contours_poly", "gap", 900},        {"draw_contours_trace", "segments", -3},
      {"draw_contours_cuthere", "line_dash", 0}, {"draw_contours_string", "gap", -1},
  };
  for (const auto& c : cases) {
    auto first = efx_test::runner_for(c.effect, disc_photo());
    first->params().set(c.name, c.value);
    const cv::Mat a = efx_test::only_result(*first, c.effect);
    auto second = efx_test::runner_for(c.effect, disc_photo());
    second->params().set(c.name, c.value);
    const cv::Mat b = efx_test::only_result(*second, c.effect);
    EXPECT_EQ(efx_test::max_difference(a, b), 0) << c.effect;
  }
}

}  // namespace
