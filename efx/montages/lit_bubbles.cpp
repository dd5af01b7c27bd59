// Lit bubbles: the photo set into the glass of a crystal ball or a bubble, lit by the scene
// through two blends in the host's `mode`, its edge feathered into the scene.
#include <optional>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// The placed photo blended over the scene and over itself, in the bubble's order. Outside the
// photo the canvas is black, so there black is laid over the scene in `mode`.
void light(CutOut& montage, Handle scene, LightOrder order, BlendMode mode) {
  ImageLayer& layer = montage.layer();
  Image& c = montage.picture();
  const Image copy = montage.run().clone(c);
  if (order == LightOrder::over_scene_first) {
    layer.blend(c, scene, c, mode);
    layer.blend(copy, c, c, mode);
  } else {
    layer.blend(copy, c, c, mode);
    layer.blend(c, scene, c, mode);
  }
}

// From the cut-out to the finished canvas: placed, lit, feathered into the scene, the scene's
// foreground in front.
void set_into_bubble(CutOut& montage, const LitBubble& bubble) {
  montage.place();
  const Handle scene = montage.scene();
  light(montage, scene, bubble.order, montage.run().blend());
  montage.invert_alpha(bubble.feather.at(montage.preset()));
  montage.person_composite(scene);
  montage.scene_in_front(scene, montage.scene("backgroundImgMask", bubble.mask_with_alpha));
}

// How a crystal ball loads the photo and cuts the person out, within `body`'s scope; a scope
// it opens in `rest` stays open until the store.
using CutOutSteps = void (*)(CutOut& montage, Scope& body, std::optional<Scope>& rest);

// A crystal ball's pass: an empty 0.10; then 0.10 holding the rest, within it 0.10 holding the
// photo, loaded and cut out by `cut`, set into the bubble, and last 0.10 around the store.
void crystal_ball(Run& run, const LitBubble& bubble, CutOutSteps cut) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    step.next(0.10);
    Scope body(run.layer, 0.10);
    CutOut montage(run, bubble.scene);
    std::optional<Scope> rest;
    cut(montage, body, rest);
    set_into_bubble(montage, bubble);
    Scope store(run.layer, 0.10);
    montage.store();
  });
}

void crystal_ball_1(Run& run) {
  crystal_ball(run, kCrystalBall1, [](CutOut& montage, Scope&, std::optional<Scope>&) {
    montage.load();
    montage.cut_out();
  });
}

void crystal_ball_2(Run& run) {
  crystal_ball(run, kCrystalBall2, [](CutOut& montage, Scope& body, std::optional<Scope>&) {
    load_and_cut_out(montage, body);
  });
}

// With a mask the crop takes 0.10 and the rest of the pass a new 0.10.
void crystal_ball_3(Run& run) {
  crystal_ball(run, kCrystalBall3, [](CutOut& montage, Scope&, std::optional<Scope>& rest) {
    montage.load();
    if (montage.masked()) {
      {
        Scope crop(montage.layer(), 0.10);
        montage.crop();
      }
      rest.emplace(montage.layer(), 0.10);
      montage.fit_mask();
    }
  });
}

void inside_bubble_1(Run& run) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kInsideBubble1.scene);
    montage.load();
    if (montage.masked()) {
      montage.crop();
      step.next(0.10);
      montage.fit_mask();
    }
    set_into_bubble(montage, kInsideBubble1);
    Scope store(run.layer, 0.10);
    montage.store();
  });
}

void inside_bubble_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    std::optional<Scope> rest;
    CutOut montage(run, kInsideBubble2.scene);
    load_and_cut_out(montage, rest);
    set_into_bubble(montage, kInsideBubble2);
    // A colour burnt into the whole picture, the scene in front included.
    {
      Image colour = run.create(montage.canvas().size);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      layer.blend(colour, montage.picture(), montage.picture(), BlendMode::Burn);
    }
    Scope store(layer, 0.10);
    montage.store();
  });
}

}  // namespace

void add_lit_bubble_montages(EffectTable& table) {
  table.add("crystal_ball_1", crystal_ball_1);
  table.add("crystal_ball_2", crystal_ball_2);
  table.add("crystal_ball_3", crystal_ball_3);
  table.add("inside_bubble_1", inside_bubble_1);
  table.add("inside_bubble_2", inside_bubble_2);
}

}  // namespace efx
