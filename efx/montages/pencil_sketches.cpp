// Pencil-sketch cut-outs: the person drawn in pencil and set into a scene.
#include "efx/filters/ink_sketch.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// A colour laid over `img` by "Addition": dark lines take it, white stays white.
void add_colour(Run& run, Handle img, Size size, Colour colour) {
  // The fill has to match `img` in size, so callers pass the picture's current size; this
  // temporary is released on return.
  Image layer = run.create(size);
  run.layer.fill(layer, colour);
  run.layer.blend(layer, img, img, BlendMode::Addition);
}

// Drawing, tint and optional colour overlay work on the cut-out at its own size; only then is the
// result placed on the canvas and multiplied into the scene.
void sketchbook(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kSketchbook);
    load_and_cut_out(montage, step);
    Image& photo = montage.photo();
    // The colour cut-out, kept to lay over the drawing.
    Image colour_layer;
    // Cloned before the pencil pass, which draws over `photo` in place and would leave no colours
    // to bring back.
    if (run.is_one("comp_orig_img")) {
      colour_layer = run.clone(photo);
    }
    Scope inner(layer, 0.80);
    pencil_sketch_pass(run, photo);
    const Colour tint = run.colour("b0", "g0", "r0");
    // Adding black changes nothing, so a 0, 0, 0 tint skips the extra image and blend. One
    // non-zero channel is enough to run it.
    if (tint.b != 0 || tint.g != 0 || tint.r != 0) {
      add_colour(run, photo, photo.size(), tint);
    }
    if (colour_layer.held()) {
      layer.blend(colour_layer, photo, photo, run.blend());
      colour_layer.reset();
    }
    inner.next(0.10);
    montage.place();
    montage.invert_alpha();
    const Handle scene = montage.scene();
    // The canvas is black around the placed photo and stays black when multiplied, so the
    // composite has to follow to bring the scene back there.
    layer.blend(montage.picture(), scene, montage.picture(), BlendMode::Multiply);
    montage.person_composite(scene);
    montage.store();
  });
}

void sketch_lost(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kSketchLost);
    load_and_cut_out(montage, step);
    Scope inner(layer, 0.80);
    pencil_sketch_pass(run, montage.photo());
    inner.next(0.10);
    montage.place();
    montage.invert_alpha();
    // The drawing and a copy of the scene lifted by the colour, then multiplied together.
    const Size canvas = montage.canvas().size;
    Image& c = montage.picture();
    // A copy, because the colour is screened into it below and the loaded scene must stay
    // unchanged.
    Image scene = run.clone(montage.scene());
    {
      Image colour = run.create(canvas);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      // With a colour channel of 51, a black line rises to 51 and a scene value of 100 to about
      // 131; their product is then about 26 instead of 0.
      layer.blend(colour, c, c, BlendMode::Addition);
      layer.blend(colour, scene, scene, BlendMode::Screen);
    }
    layer.blend(c, scene, c, BlendMode::Multiply);
    // Both steps take the lifted copy, so the surroundings and the foreground match the tone under
    // the drawing.
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    scene.reset();
    montage.store();
  });
}

void hands_draw(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kHandsDraw);
    load_and_cut_out(montage, step);
    step.next(0.40);
    Image& photo = montage.photo();
    layer.pencilsketch(photo, photo, run.number("sigma_s"), run.number("sigma_r"),
                       run.number("shade_factor"), static_cast<int>(run.number("bw")));
    // Runs in place before placing, so its window sizes count pixels of the cut-out, not of the
    // canvas.
    if (run.is_one("boost")) {
      layer.normalize_local(photo, photo, 3, 25, 0.04, 0.02, 1, 0, 255);
    }
    montage.place();
    montage.invert_alpha();
    const Handle scene = montage.scene();
    // No multiply comes first here, so the drawing covers the scene within the person instead of
    // letting it show through.
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

}  // namespace

void add_pencil_sketch_montages(EffectTable& table) {
  table.add("sketchbook", sketchbook);
  table.add("sketch_lost", sketch_lost);
  table.add("hands_draw", hands_draw);
}

}  // namespace efx
