// The montages that fit a person's shorter side to their box show the whole head, at their
// example settings, for every framing a phone takes: a drawn person, framed from a selfie to the
// full figure, keeps its crown inside the canvas and inside the scene's box.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"
#include "host/examples/portrait_framings.hpp"
#include "tests/support/fixture.hpp"

namespace {

const cv::Size kSource(240, 240);

struct Framed {
  host::FramedPortrait portrait;
  cv::Mat crowned;  // the photo with the top of the head white, all else black
};

// The drawn person in `framing`: a black photo, and one whose crown (the mask's first rows, a
// twenty-fifth of the source's height) is white.
Framed framed(const host::PortraitFraming& framing) {
  const host::DrawContext context{kSource, efx::Preset::sd, nullptr, {}};
  const cv::Mat mask = host::Drawings::built_in().draw("silhouette", context);
  Framed out{host::frame_portrait(cv::Mat(kSource, CV_8UC3, cv::Scalar::all(0)), mask, framing),
             {}};
  out.crowned = cv::Mat(out.portrait.photo.size(), CV_8UC3, cv::Scalar::all(0));
  const int top = host::head_top(out.portrait.mask);
  const cv::Rect crown(0, top, out.crowned.cols, kSource.height / 25);
  out.crowned(crown).setTo(cv::Scalar::all(255), out.portrait.mask(crown) > 127);
  return out;
}

struct Scene {
  std::unique_ptr<host::Runner> runner;
  cv::Mat front;  // the scene's mask, white where the scene stays in front; empty if none
};

// A runner with the example of `effect` at `preset`, its scene drawn for that preset, and the
// framed person's mask.
Scene scene_for(const std::string& effect, const std::string& preset, const Framed& person) {
  const host::Example* example = host::Examples::built_in().find(effect);
  EXPECT_NE(example, nullptr) << effect;
  Scene scene{std::make_unique<host::Runner>(), {}};
  efx::Params& params = scene.runner->params();
  for (const auto& [name, value] : example->params) {
    params.set(name, value);
  }
  params.set("output_resolution", preset);
  params.set("userPhotoHasMask", 1.0);
  const host::DrawContext context{person.portrait.photo.size(), efx::preset_named(preset), &params,
                                  person.portrait.photo};
  for (const auto& [slot, drawing] : example->slots) {
    cv::Mat picture = host::Drawings::built_in().draw(drawing, context);
    if (slot == "backgroundImgMask") {
      cv::cvtColor(picture, scene.front, cv::COLOR_BGR2GRAY);
    }
    scene.runner->set_slot(slot, std::move(picture));
  }
  scene.runner->set_slot("userPhotoMask", person.portrait.mask);
  return scene;
}

// What cuts the crown: "" when it shows whole, with room above it in the canvas, where no part
// of the scene covers the person (the box's frame, the note's border).
std::string crown_room(const cv::Mat& dark, const cv::Mat& crowned, const cv::Mat& front) {
  if (dark.empty() || crowned.empty()) {
    return "no picture";
  }
  // Where the crown lands: the pixels that the white crown changed.
  cv::Mat diff;
  cv::absdiff(dark, crowned, diff);
  cv::Mat grey;
  cv::cvtColor(diff, grey, cv::COLOR_BGR2GRAY);
  std::vector<cv::Point> changed;
  cv::findNonZero(grey > 24, changed);
  if (changed.size() < 4) {
    return "the crown does not show";
  }
  const cv::Point top = *std::min_element(changed.begin(), changed.end(),
                                          [](cv::Point a, cv::Point b) { return a.y < b.y; });
  const cv::Point above = top - cv::Point(0, 2);
  if (above.y < 0) {
    return "the head is cut at the canvas's top";
  }
  if (!front.empty() && front.at<std::uint8_t>(above) >= 128) {
    return "the head is cut at the box, row " + std::to_string(top.y);
  }
  return "";
}

TEST(HeadRoom, TheWholeHeadShowsInEveryFraming) {
  const char* effects[] = {"murlo_1", "murlo_5", "sketch_lost", "newspaper_ad", "dollar"};
  for (const host::PortraitFraming& framing : host::kPortraitFramings) {
    const Framed person = framed(framing);
    for (const std::string effect : effects) {
      for (const std::string preset : {"sd", "smallest"}) {
        SCOPED_TRACE(effect + " " + std::string(framing.name) + " " + preset);
        Scene scene = scene_for(effect, preset, person);
        scene.runner->set_slot("userPhotoSrc", person.portrait.photo);
        const cv::Mat dark = efx_test::only_result(*scene.runner, effect);
        scene.runner->set_slot("userPhotoSrc", person.crowned);
        const cv::Mat crowned = efx_test::only_result(*scene.runner, effect);
        EXPECT_EQ(crown_room(dark, crowned, scene.front), "");
      }
    }
  }
}

}  // namespace
