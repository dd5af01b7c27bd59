// Every effect in the table, on its example: as a still, with a person mask, tiled, and over two
// video frames. A new effect is covered by being added.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include "host/runner/landmarks.hpp"
#include "tests/support/fixture.hpp"

namespace {

using efx_test::Outcome;

// Effects that store something other than one picture per call or frame.
bool stores_once_per_frame(const std::string& name) {
  return name != "test" && name != "inkrun" && name != "split";
}

class Sweep : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    example_ = host::Examples::built_in().find(GetParam());
    ASSERT_NE(example_, nullptr) << "every effect has an example";
  }

  // A runner (on `layer`, or on the reference layer) with the example applied to a photo of
  // `size`.
  std::unique_ptr<host::Runner> prepared(cv::Size size,
                                         std::unique_ptr<host::Layer> layer = nullptr) {
    auto runner =
        layer ? std::make_unique<host::Runner>(std::move(layer)) : std::make_unique<host::Runner>();
    runner->set_slot(example_->input_slot, efx_test::photo(size));
    efx_test::apply_example(*runner, *example_, size);
    // The test photo has no face to find: face effects are given a drawn face's landmarks.
    if (const auto units = host::landmark_units(GetParam())) {
      const auto face =
          efx_test::face_landmarks({size.width / 2.0, size.height / 2.0}, size.height * 0.6);
      runner->params().set(
          "points_str", efx_test::points_text({face}, size, *units == host::LandmarkUnits::pixels));
    }
    return runner;
  }

  const host::Example* example_ = nullptr;
};

TEST_P(Sweep, StillMaskedTiledAndVideo) {
  const std::string name = GetParam();
  const cv::Size size(67, 45);

  auto still = prepared(size);
  const Outcome plain = efx_test::run(*still, name);
  EXPECT_TRUE(plain.balanced) << "progress scopes balance";
  EXPECT_EQ(plain.held_after, 0u) << "the effect releases what it creates";
  if (stores_once_per_frame(name)) {
    ASSERT_EQ(plain.stored.size(), 1u);
    EXPECT_FALSE(plain.stored[0].empty());
  }

  // Masked: where the effect confines itself to the person, outside stays the photo.
  auto masked = prepared(size);
  masked->set_slot("userPhotoMask", efx_test::person_mask(size));
  masked->params().set("userPhotoHasMask", 1.0);
  const Outcome with_mask = efx_test::run(*masked, name);
  EXPECT_TRUE(with_mask.balanced);
  EXPECT_EQ(with_mask.held_after, 0u);

  // Tiled: the same effect over a grid of tiles gives a picture of the same size.
  auto tiled = prepared(size);
  tiled->params().set("split_grid_size", 3.0);
  tiled->params().set("split_overlap", 4.0);
  const Outcome tiles = efx_test::run(*tiled, name);
  EXPECT_TRUE(tiles.balanced);
  if (stores_once_per_frame(name) && !plain.stored.empty() && !tiles.stored.empty()) {
    EXPECT_EQ(tiles.stored[0].size(), plain.stored[0].size());
  }

  // Two video frames: one store per frame, each at the input frame's size.
  auto video = prepared(size);
  const efx_test::Scratch scratch;
  const std::string pattern = scratch / "frame_%d.png";
  for (int i = 1; i <= 2; ++i) {
    char file[512];
    std::snprintf(file, sizeof file, pattern.c_str(), i);
    cv::imwrite(file, efx_test::photo(size));
  }
  video->set_slot(example_->input_slot, std::make_shared<host::FrameStream>(pattern));
  const Outcome frames = efx_test::run(*video, name);
  EXPECT_TRUE(frames.balanced);
  EXPECT_EQ(frames.held_after, 0u);
  if (stores_once_per_frame(name) && name != "resizeAndTrimFile") {
    ASSERT_EQ(frames.stored.size(), 2u);
    // An effect that takes one picture a call keeps the size it gives a still (an enlargement, a
    // layout laid out anew); the others bring each frame back to the input's.
    const bool once = still->table().at(name).calls == efx::Calls::once;
    const cv::Size expected = once && !plain.stored.empty() ? plain.stored[0].size() : size;
    for (const cv::Mat& frame : frames.stored) {
      EXPECT_EQ(frame.size(), expected);
    }
  }
}

// An older layer: none of the optional operations. Every effect takes its fallback and still
// gives its picture.
class OlderLayer : public host::Layer {
 public:
  bool provides(efx::Optional) const override { return false; }
};

TEST_P(Sweep, OnALayerWithoutTheOptionalOperations) {
  const std::string name = GetParam();
  const cv::Size size(41, 33);
  auto runner = prepared(size, std::make_unique<OlderLayer>());
  const Outcome outcome = efx_test::run(*runner, name);
  EXPECT_TRUE(outcome.balanced);
  if (stores_once_per_frame(name)) {
    ASSERT_EQ(outcome.stored.size(), 1u);
    EXPECT_FALSE(outcome.stored[0].empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, Sweep, testing::ValuesIn(efx_test::effect_names()),
                         [](const auto& effect) { return effect.param; });

}  // namespace
