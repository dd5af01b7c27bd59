// Every effect in the table, on its example: as a still, with a person mask, tiled, over two
// video frames and over three frames of one still; no run changes the pixels of a slot (the
// fixture's `run` holds every run to that). A new effect is covered by being added.
#include <gtest/gtest.h>

#include <map>
#include <opencv2/imgcodecs.hpp>
#include <set>

#include "host/runner/landmarks.hpp"
#include "tests/support/fixture.hpp"

namespace {

using efx::Handle;
using efx_test::Outcome;

// Effects that store something other than one picture per call or frame.
bool stores_once_per_frame(const std::string& name) {
  return name != "test" && name != "inkrun" && name != "split";
}

// Effects whose frames differ by design when every frame is the same still, and why.
// (`zendra_prevideo` is not among them: the previous frames it steadies against are slots the
// host fills for each frame, and the same slots give the same picture.)
const std::map<std::string, std::string>& frames_that_change() {
  static const std::map<std::string, std::string> kReasons{
      {"inkrun", "draws its line drawing a few steps further at every call, storing each step"},
  };
  return kReasons;
}

// Effects that lay back outside the person a photo they have changed on purpose, and why.
const std::map<std::string, std::string>& outside_changed() {
  static const std::map<std::string, std::string> kReasons{
      {"watermark", "the mark is laid on the photo itself, so that it stays with a person mask"},
      {"zendra_watermark", "the same mark at another size"},
      {"zendra_post_watermark", "the same mark at another size"},
  };
  return kReasons;
}

// A layer that follows the store step's person mask: a stored picture that last came out of
// `blend_mask` over the loaded photo (or a clone of it) with the loaded person mask is the effect
// laid back onto the photo outside the person.
class MaskWatch : public host::Layer {
 public:
  explicit MaskWatch(std::string photo_slot) : photo_slot_(std::move(photo_slot)) {}

  Handle load_image(std::string_view slot) override {
    return noted(host::Layer::load_image(slot), slot);
  }
  Handle load_image_alpha(std::string_view slot) override {
    return noted(host::Layer::load_image_alpha(slot), slot);
  }
  Handle load_image_bw(std::string_view slot) override {
    return noted(host::Layer::load_image_bw(slot), slot);
  }
  // A clone of the photo counts as the photo: an effect that changed it before laying it back
  // changed what shows outside the person.
  Handle clone_image(Handle img) override {
    const Handle copy = host::Layer::clone_image(img);
    if (photos_.contains(img.id)) {
      photos_.insert(copy.id);
    }
    return copy;
  }
  void blend_mask(Handle a, Handle b, Handle m, Handle dst) override {
    host::Layer::blend_mask(a, b, m, dst);
    if (photos_.contains(a.id) && masks_.contains(m.id)) {
      kept_.insert(dst.id);
    } else {
      kept_.erase(dst.id);
    }
  }
  void save_image(Handle img, std::string_view slot) override {
    if (slot == "result" || slot == "output") {
      stored_kept_.push_back(kept_.contains(img.id));
    }
    host::Layer::save_image(img, slot);
  }
  // For each picture stored in "result", whether the photo was laid back outside the person.
  const std::vector<bool>& stored_kept() const { return stored_kept_; }

 private:
  Handle noted(Handle h, std::string_view slot) {
    if (slot == photo_slot_) {
      photos_.insert(h.id);
    } else if (slot == "userPhotoMask") {
      masks_.insert(h.id);
    }
    return h;
  }
  std::string photo_slot_;
  std::set<std::int64_t> photos_, masks_, kept_;
  std::vector<bool> stored_kept_;
};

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

  // Masked: where the effect lays the photo back outside the person, outside is the photo
  // exactly (the mask is hard: 0 or 255).
  auto watch = std::make_unique<MaskWatch>(example_->input_slot);
  const MaskWatch& watched = *watch;
  auto masked = prepared(size, std::move(watch));
  const cv::Mat mask = efx_test::person_mask(size);
  masked->set_slot("userPhotoMask", mask);
  masked->params().set("userPhotoHasMask", 1.0);
  const Outcome with_mask = efx_test::run(*masked, name);
  EXPECT_TRUE(with_mask.balanced);
  EXPECT_EQ(with_mask.held_after, 0u);
  ASSERT_EQ(watched.stored_kept().size(), with_mask.stored.size());
  const cv::Mat photo = efx_test::photo(size);
  for (std::size_t i = 0; i < with_mask.stored.size(); ++i) {
    const cv::Mat& stored = with_mask.stored[i];
    if (watched.stored_kept()[i] && !outside_changed().contains(name) && stored.size() == size &&
        stored.type() == photo.type()) {
      cv::Mat outside;
      cv::absdiff(stored, photo, outside);
      outside.setTo(cv::Scalar::all(0), mask);
      EXPECT_EQ(cv::countNonZero(outside.reshape(1)), 0) << "outside the person is the photo";
    }
  }

  // Tiled, with a small overlap: scopes balance and the slots stay as they were (the tiled
  // sweep compares the picture with the whole one).
  auto tiled = prepared(size);
  tiled->params().set("split_grid_size", 3.0);
  tiled->params().set("split_overlap", 4.0);
  const Outcome tiles = efx_test::run(*tiled, name);
  EXPECT_TRUE(tiles.balanced);
  EXPECT_EQ(tiles.held_after, 0u);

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

// Three frames of one still give one picture three times: an effect with the frame loop is run
// with `frames` 3 on a still (every frame loads the same slot picture), one that takes one
// picture a call on a video of three copies of it. Those that carry something from frame to
// frame are listed with their reason.
TEST_P(Sweep, ThreeFramesOfOneStillAreOnePicture) {
  const std::string name = GetParam();
  if (const auto it = frames_that_change().find(name); it != frames_that_change().end()) {
    GTEST_SKIP() << it->second;
  }
  if (!stores_once_per_frame(name)) {
    GTEST_SKIP() << "stores other than one picture a frame";
  }
  const cv::Size size(45, 33);
  auto runner = prepared(size);
  const efx_test::Scratch scratch;
  if (runner->table().at(name).calls == efx::Calls::frame_loop) {
    runner->params().set("frames", 3.0);
  } else {
    const std::string pattern = scratch / "still_%d.png";
    for (int i = 1; i <= 3; ++i) {
      cv::imwrite(scratch / ("still_" + std::to_string(i) + ".png"), efx_test::photo(size));
    }
    runner->set_slot(example_->input_slot, std::make_shared<host::FrameStream>(pattern));
  }
  const Outcome outcome = efx_test::run(*runner, name);
  ASSERT_EQ(outcome.stored.size(), 3u);
  for (std::size_t i = 1; i < outcome.stored.size(); ++i) {
    EXPECT_EQ(efx_test::max_difference(outcome.stored[i], outcome.stored[0]), 0)
        << "frame " << i + 1 << " differs from the first";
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
