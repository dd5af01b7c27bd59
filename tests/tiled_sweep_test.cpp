// Every effect in the table, tiled and whole, on its example: the tiled picture must look like the
// whole one, region by region, but for the feathered seams. An effect without a tiled path gives
// the same picture either way, so a tiled effect added later is covered by being added.
//
// EFX_TILED_PHOTO (a picture file) and EFX_TILED_GRIDS (such as "3,7,11") run the same
// comparison on another photo and grids, and print the measures of every effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>

#include "host/examples/drawings/drawings.hpp"
#include "host/runner/landmarks.hpp"
#include "tests/support/fixture.hpp"

namespace {

constexpr const char* kPortrait = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";

// How far a tiled picture is from the whole one, in levels and shares.
struct Likeness {
  double mean = 0;         // mean difference after a Gaussian blur of 6 px
  double worst = 0;        // largest mean difference in a window of a fiftieth of the width
  double edges_whole = 0;  // share of Canny (50, 150) edge pixels
  double edges_tiled = 0;
};

cv::Mat grey(const cv::Mat& picture) {
  cv::Mat eight;
  picture.convertTo(eight, CV_8U);
  if (eight.channels() == 1) {
    return eight;
  }
  cv::Mat out;
  cv::cvtColor(eight, out, eight.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
  return out;
}

Likeness likeness(const cv::Mat& whole, const cv::Mat& tiled) {
  Likeness l;
  cv::Mat a, b, diff;
  whole.convertTo(a, CV_32F);
  tiled.convertTo(b, CV_32F);
  cv::GaussianBlur(a, a, {0, 0}, 6);
  cv::GaussianBlur(b, b, {0, 0}, 6);
  cv::absdiff(a, b, diff);
  // The mean over the channels, pixel by pixel.
  cv::Mat channels_mean;
  cv::reduce(diff.reshape(1, static_cast<int>(diff.total())), channels_mean, 1, cv::REDUCE_AVG);
  channels_mean = channels_mean.reshape(1, whole.rows);
  l.mean = cv::mean(channels_mean)[0];
  const int window = std::max(1, whole.cols / 50);
  cv::Mat local;
  cv::blur(channels_mean, local, {window, window}, {-1, -1}, cv::BORDER_REFLECT);
  cv::minMaxLoc(local, nullptr, &l.worst);
  auto edges = [](const cv::Mat& picture) {
    cv::Mat e;
    cv::Canny(grey(picture), e, 50, 150);
    return cv::countNonZero(e) / static_cast<double>(e.total());
  };
  l.edges_whole = edges(whole);
  l.edges_tiled = edges(tiled);
  return l;
}

// Effects that store something other than one picture a call.
bool stores_one_picture(const std::string& name) {
  return name != "test" && name != "inkrun" && name != "split";
}

std::vector<int> grids() {
  std::vector<int> out;
  const char* given = std::getenv("EFX_TILED_GRIDS");
  std::stringstream in(given ? given : "3,7");
  std::string item;
  while (std::getline(in, item, ',')) {
    out.push_back(std::stoi(item));
  }
  return out;
}

cv::Mat test_photo() {
  const char* given = std::getenv("EFX_TILED_PHOTO");
  if (given != nullptr) {
    return cv::imread(given, cv::IMREAD_COLOR);
  }
  cv::Mat portrait = cv::imread(kPortrait, cv::IMREAD_COLOR);
  if (portrait.empty()) {
    return efx_test::photo({240, 280});
  }
  cv::Mat small;
  cv::resize(portrait, small, {240, 281}, 0, 0, cv::INTER_AREA);
  return small;
}

class TiledSweep : public testing::TestWithParam<std::string> {};

// The effect on its example, with `photo` as its input and the example's drawn slots made for
// it; tiled when `grid` is above 1. An empty picture when it stores none or more.
cv::Mat run_effect(const std::string& name, const cv::Mat& photo, int grid) {
  const host::Example* example = host::Examples::built_in().find(name);
  if (example == nullptr) {
    return {};
  }
  host::Runner runner;
  for (const auto& [param, value] : example->params) {
    runner.params().set(param, value);
  }
  const efx::ParamValue* resolution = runner.params().find("output_resolution");
  const std::string* preset = resolution ? std::get_if<std::string>(resolution) : nullptr;
  const host::DrawContext context{photo.size(), efx::preset_named(preset ? *preset : ""),
                                  &runner.params(), photo};
  for (const auto& [slot, drawing] : example->slots) {
    runner.set_slot(slot, host::Drawings::built_in().draw(drawing, context));
  }
  runner.set_slot(example->input_slot, photo);
  if (const auto units = host::landmark_units(name)) {
    const cv::Size size = photo.size();
    const auto face =
        efx_test::face_landmarks({size.width / 2.0, size.height / 2.0}, size.height * 0.6);
    runner.params().set("points_str",
                        efx_test::points_text({face}, size, *units == host::LandmarkUnits::pixels));
  }
  if (grid > 1) {
    runner.params().set("split_grid_size", static_cast<double>(grid));
  }
  const efx_test::Outcome outcome = efx_test::run(runner, name);
  if (outcome.stored.size() != 1) {
    return {};
  }
  // A tiled result is assembled in colour: a grey effect is compared in colour.
  cv::Mat out = outcome.stored[0];
  if (out.channels() == 1) {
    cv::cvtColor(out, out, cv::COLOR_GRAY2BGR);
  }
  return out;
}

TEST_P(TiledSweep, TiledLooksLikeWhole) {
  const std::string name = GetParam();
  if (!stores_one_picture(name)) {
    GTEST_SKIP() << "stores no single picture";
  }
  const cv::Mat photo = test_photo();
  ASSERT_FALSE(photo.empty());
  const cv::Mat whole = run_effect(name, photo, 0);
  ASSERT_FALSE(whole.empty());
  const bool report = std::getenv("EFX_TILED_GRIDS") != nullptr;
  for (const int grid : grids()) {
    const cv::Mat tiled = run_effect(name, photo, grid);
    ASSERT_EQ(tiled.size(), whole.size()) << "grid " << grid;
    ASSERT_EQ(tiled.type(), whole.type()) << "grid " << grid;
    if (cv::norm(whole, tiled, cv::NORM_INF) == 0) {
      continue;  // no tiled path, or one that gives the very same picture
    }
    const Likeness l = likeness(whole, tiled);
    if (report) {
      std::cout << "tiled " << name << " grid " << grid << " mean " << l.mean << " worst "
                << l.worst << " edges " << l.edges_whole << " " << l.edges_tiled << "\n";
    }
    EXPECT_LE(l.mean, 6) << "grid " << grid;
    EXPECT_LE(l.worst, 30) << "grid " << grid;
    // Edge shares within a fifth of each other, where the picture has edges to speak of.
    if (std::max(l.edges_whole, l.edges_tiled) > 0.005) {
      EXPECT_NEAR(l.edges_tiled, l.edges_whole, 0.2 * l.edges_whole) << "grid " << grid;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, TiledSweep, testing::ValuesIn(efx_test::effect_names()),
                         [](const auto& effect) { return effect.param; });

}  // namespace
