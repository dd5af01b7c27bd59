// The montages' example scenes read as what they show around a person cut out by the mask: the
// ice of the ice cube is light around the person, as clear ice is, and the balloon floats clear
// of the face.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"
#include "tests/support/fixture.hpp"

namespace {

const cv::Size kPhoto(160, 160);

struct Shown {
  cv::Mat picture;  // the montage of a mid-grey photo
  cv::Mat person;   // where the person lands: the pixels that the photo's colour changes
};

// `effect`'s example on a plain photo, the drawn silhouette cut out by the mask.
Shown shown(const std::string& effect) {
  std::vector<cv::Mat> pictures;
  for (const cv::Scalar& colour : {cv::Scalar::all(128), cv::Scalar(40, 200, 40)}) {
    const cv::Mat photo(kPhoto, CV_8UC3, colour);
    auto runner = efx_test::runner_for(effect, photo);
    runner->params().set("userPhotoHasMask", 1.0);
    const host::DrawContext context{kPhoto, efx::Preset::sd, &runner->params(), photo};
    runner->set_slot("userPhotoMask", host::Drawings::built_in().draw("silhouette", context));
    pictures.push_back(efx_test::only_result(*runner, effect));
  }
  Shown out{pictures[0], {}};
  if (out.picture.empty() || pictures[1].size() != out.picture.size()) {
    return out;
  }
  cv::Mat diff;
  cv::absdiff(out.picture, pictures[1], diff);
  cv::cvtColor(diff, diff, cv::COLOR_BGR2GRAY);
  out.person = diff > 12;
  return out;
}

TEST(ExampleScenes, TheIceAroundTheFrozenPersonIsClear) {
  const Shown ice = shown("ice_cube");
  ASSERT_FALSE(ice.person.empty());
  // The cube's face, where the photo may show, less the person.
  const host::DrawContext context{kPhoto, efx::Preset::sd, nullptr, {}};
  cv::Mat face;
  cv::cvtColor(host::Drawings::built_in().draw("ice_cube_mask", context), face, cv::COLOR_BGR2GRAY);
  ASSERT_EQ(face.size(), ice.picture.size());
  const cv::Mat around = (face < 128) & ~ice.person;
  ASSERT_GT(cv::countNonZero(around), ice.picture.total() / 10);
  cv::Mat grey;
  cv::cvtColor(ice.picture, grey, cv::COLOR_BGR2GRAY);
  // Light, as ice is against the sky: well above the middle grey, not a dark block.
  EXPECT_GT(cv::mean(grey, around)[0], 140);
}

TEST(ExampleScenes, TheBalloonFloatsClearOfTheFace) {
  const Shown sky = shown("ballon");
  ASSERT_FALSE(sky.person.empty());
  const cv::Rect body = cv::boundingRect(sky.person);
  ASSERT_GT(body.area(), 0);
  // The face: the upper third of where the person stands, widened by a tenth each side.
  const cv::Rect face =
      cv::Rect(body.x - body.width / 10, body.y, body.width * 12 / 10, body.height / 3) &
      cv::Rect({0, 0}, sky.picture.size());
  // The balloon: far redder than the blue sky and the grey person under its tint.
  std::vector<cv::Mat> bgr;
  cv::split(sky.picture, bgr);
  cv::Mat red = (bgr[2] > bgr[0] + 40) & (bgr[2] > bgr[1] + 40);
  ASSERT_GT(cv::countNonZero(red), sky.picture.total() / 100) << "no balloon to be seen";
  EXPECT_EQ(cv::countNonZero(red(face)), 0);
}

}  // namespace
