// Every cut-out montage at each preset, with and without a person mask, gives a still of its
// canvas's size.
#include <gtest/gtest.h>

#include "efx/frame/scenes.hpp"
#include "efx/montages/cut_out_scenes.hpp"
#include "tests/support/fixture.hpp"

namespace {

using efx::Preset;
using namespace efx::scenes;

struct Member {
  std::string effect;
  efx::PerPreset<efx::Size> canvas;
};

// The canvases come from the scenes' own tables, so a changed canvas needs no change here. A
// montage is tested only once it has a row in this list.
std::vector<Member> members() {
  return {
      {"wax_stamp_3", kWaxStampCanvas},
      {"dices", kDicesCanvas},
      {"murlo_1", kMurlo1.canvas},
      {"murlo_2", kMurlo2.canvas},
      {"murlo_3", kMurlo3.canvas},
      {"murlo_4", kMurlo4.canvas},
      {"murlo_5", kMurlo5.canvas},
      {"murlo_6", kMurlo6.canvas},
      {"holding_silhouette", kHoldingSilhouette.canvas},
      {"road_sign_2", kRoadSign.canvas},
      {"crystal_ball_1", kCrystalBall1.scene.canvas},
      {"crystal_ball_2", kCrystalBall2.scene.canvas},
      {"crystal_ball_3", kCrystalBall3.scene.canvas},
      {"inside_bubble_1", kInsideBubble1.scene.canvas},
      {"inside_bubble_2", kInsideBubble2.scene.canvas},
      {"card", kCard.canvas},
      {"floating_underwater", kFloatingUnderwater.canvas},
      {"ice_cube", kIceCube.canvas},
      {"ice_cube_2", kIceCube2.canvas},
      {"lens", kLens.canvas},
      {"reflection", kReflection.scene.canvas},
      {"ballon", kBallon.scene.canvas},
      {"shatter_spiral", kShatterSpiral.scene.canvas},
      {"paint_splash_reflection", kPaintSplash.scene.canvas},
      {"cube_reflection", kCubeReflection.scene.canvas},
      {"cube_reflection_2", kCubeReflection2.scene.canvas},
      {"abstract_triangles", kAbstractTriangles.scene.canvas},
      {"neon_frame", kNeonFrame.canvas},
      {"sketchbook", kSketchbook.canvas},
      {"sketch_lost", kSketchLost.canvas},
      {"hands_draw", kHandsDraw.canvas},
      {"tattoo_1", kTattoo1.canvas},
      {"tattoo_2", kTattoo2.canvas},
      {"t_shirt", kTShirt.canvas},
      {"dollar", kDollar.canvas},
      {"coin", kCoin.canvas},
      {"newspaper_ad", kNewspaperAd.canvas},
      {"suit_up", kSuit.canvas},
      {"pants_label", kPantsLabel.canvas},
      {"water_splash_2", kWaterSplash.canvas},
  };
}

// gtest finds this by argument lookup, so it must stay in the namespace of Member. Without it a
// failure would print the raw bytes of the parameter.
void PrintTo(const Member& member, std::ostream* out) {
  *out << member.effect;
}

class Presets : public testing::TestWithParam<Member> {};

// Four presets, with and without a mask, make eight runs per montage.
TEST_P(Presets, EachPresetGivesItsCanvas) {
  const Member& member = GetParam();
  const host::Example* example = host::Examples::built_in().find(member.effect);
  // ASSERT, since the example is dereferenced below.
  ASSERT_NE(example, nullptr);
  const cv::Size photo(48, 36);
  const struct {
    const char* name;  // `output_resolution`; the empty name leaves it unset
    Preset preset;
  } presets[] = {
      {"hd", Preset::hd}, {"md", Preset::md}, {"sd", Preset::sd}, {"", Preset::smallest}};
  for (const auto& p : presets) {
    for (const bool masked : {false, true}) {
      // A copy, so the shared built-in example keeps its own resolution for the runs that follow.
      host::Example at = *example;
      // An example may name a resolution itself. It is removed first, so the one added below is
      // the sole entry, and the empty name really leaves the parameter unset.
      std::erase_if(at.params, [](const auto& v) { return v.first == "output_resolution"; });
      if (*p.name != '\0') {
        at.params.emplace_back("output_resolution", std::string(p.name));
      }
      host::Runner runner;
      // The slot is taken from the example, as montages need not share one input slot.
      runner.set_slot(at.input_slot, efx_test::photo(photo));
      efx_test::apply_example(runner, at, photo);
      if (masked) {
        runner.set_slot("userPhotoMask", efx_test::person_mask(photo));
        runner.params().set("userPhotoHasMask", 1.0);
      }
      const efx_test::Outcome outcome = efx_test::run(runner, member.effect);
      ASSERT_EQ(outcome.stored.size(), 1u) << p.name << (masked ? " masked" : "");
      // The expected size depends on the preset alone: a photo of 48 x 36 must not shape the
      // canvas, nor may the mask. With no resolution set, the smallest preset applies.
      const efx::Size canvas = member.canvas.at(p.preset);
      EXPECT_EQ(outcome.stored[0].cols, static_cast<int>(canvas.w)) << p.name;
      EXPECT_EQ(outcome.stored[0].rows, static_cast<int>(canvas.h)) << p.name;
      EXPECT_TRUE(outcome.balanced);
      // A right picture is not enough: the run must also leave nothing held behind it.
      EXPECT_EQ(outcome.held_after, 0u);
    }
  }
}

// The effect's name becomes part of the test's name. gtest accepts letters, digits and underscores
// there and wants no duplicates, so an effect can be listed once.
INSTANTIATE_TEST_SUITE_P(CutOut, Presets, testing::ValuesIn(members()),
                         [](const auto& member) { return member.param.effect; });

}  // namespace
