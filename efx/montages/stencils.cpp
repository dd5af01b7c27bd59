// Stencils: the photo, cut out by the person mask where there is one, turned into two colours
// and set into a scene: smoothed with a soft shadow on a wall, a flat silhouette that lets the
// scene through its light parts, or multiplied onto a road sign.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// The photo in two colours: the stencil colour where it is no brighter than `intensity`, the
// light colour elsewhere.
void two_colours(Run& run, Handle photo, Colour light) {
  ImageLayer& layer = run.layer;
  layer.threshold(photo, photo, 0, run.number("intensity"));
  Image table = run.create({1, 256});
  layer.fill_lut(table, run.colour("b0", "g0", "r0"), 0, 1, 0);
  layer.fill_lut(table, light, 2, 255, 0);
  layer.convert_bw_to_rgb(photo, photo);
  layer.apply_lut(photo, photo, table);
}

// Four passes along the forms turn the stair-stepped edges into smooth strokes.
void smooth_strokes(Run& run, Handle photo) {
  ImageLayer& layer = run.layer;
  layer.convert_to_float(photo, photo, 1.0 / 255);
  for (int pass = 0; pass < 4; ++pass) {
    layer.anisotropic_smooth(photo, photo, 7, 1, 1);
  }
  layer.convert_to_char(photo, photo, 255);
}

// A soft dark halo around the shapes from a blurred copy multiplied under them; `blur_smooth`
// 0 leaves it out.
void shadow(Run& run, Handle photo) {
  const double blur = run.number("blur_smooth");
  if (blur != 0) {
    Image blurred = run.clone(photo);
    run.layer.blur(blurred, blurred, blur);
    run.layer.blend(photo, blurred, photo, BlendMode::Multiply);
  }
}

// The stencil laid onto the wall in `mode`, the wall around the person (the alpha already
// inverted), its foreground on top.
void onto_wall(CutOut& montage, bool scene_in_front) {
  const Handle scene = montage.scene();
  montage.layer().blend(montage.picture(), scene, montage.picture(), montage.run().blend());
  montage.person_composite(scene);
  if (scene_in_front) {
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
  }
}

// `murlo_1` and `murlo_2`: without a mask the stencil hangs from the top edge at the canvas
// size; with one it is sized by two thirds of the canvas and placed by `masked_at`.
template <class MaskedAt>
void place_on_wall(CutOut& montage, const CutOutScene& scene, MaskedAt masked_at) {
  if (montage.masked()) {
    montage.size(two_thirds(scene.canvas).at(montage.preset()), Fit::shorter_side);
    montage.anchor_at(masked_at(montage.photo().size()));
  } else {
    montage.size();
    montage.anchor();
  }
  montage.paste();
  montage.make_alpha();
}

void murlo_1(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    CutOut montage(run, kMurlo1);
    montage.load();
    std::optional<Scope> step;
    if (montage.masked()) {
      step.emplace(layer, 0.10);
      montage.crop();
      step.reset();
      step.emplace(layer, 0.10);
      montage.fit_mask();
    }
    two_colours(run, montage.photo(), kWhite);
    step.reset();
    step.emplace(layer, 0.40);
    smooth_strokes(run, montage.photo());
    step.reset();
    step.emplace(layer, 0.10);
    shadow(run, montage.photo());
    step.reset();
    step.emplace(layer, 0.10);
    const Canvas& canvas = montage.canvas();
    place_on_wall(montage, kMurlo1, [&](Size img) {
      return Point{canvas.size.w / 2 - img.w / 2, kMurlo1Line * canvas.constant_height - img.h};
    });
    step.reset();
    step.emplace(layer, 0.10);
    montage.invert_alpha();
    onto_wall(montage, true);
    montage.store();
  });
}

// The scopes of `murlo_2`, `murlo_4` and `murlo_5`: an empty 0.10, the loading and crop, the
// mask's fit with the two colours, 0.40 of smoothing, 0.10 of shadow; then the placement.
void stencil_in_scopes(CutOut& montage, Scope& step) {
  Run& run = montage.run();
  step.next(0.10);
  montage.load();
  montage.crop();
  if (montage.masked()) {
    step.next(0.10);
    montage.fit_mask();
  }
  two_colours(run, montage.photo(), kWhite);
  step.next(0.40);
  smooth_strokes(run, montage.photo());
  step.next(0.10);
  shadow(run, montage.photo());
}

void murlo_2(Run& run) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    CutOut montage(run, kMurlo2);
    stencil_in_scopes(montage, step);
    step.next(0.10);
    const Size canvas = montage.canvas().size;
    place_on_wall(montage, kMurlo2, [&](Size img) {
      return Point{canvas.w / 2 - img.w / 2, canvas.h / 2 - img.h / 2};
    });
    step.next(0.10);
    montage.invert_alpha();
    onto_wall(montage, true);
    montage.store();
  });
}

void murlo_3(Run& run) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kMurlo3);
    montage.load();
    montage.crop();
    if (montage.masked()) {
      step.next(0.10);
      montage.fit_mask();
    }
    step.next(0.3);
    two_colours(run, montage.photo(), kWhite);
    smooth_strokes(run, montage.photo());
    step.next(0.10);
    shadow(run, montage.photo());
    step.next(0.10);
    const Size photo = montage.photo().size();
    montage.size(photo.w > photo.h ? kMurlo3WideBase.at(montage.preset())
                                   : kMurlo3.base.at(montage.preset()),
                 Fit::shorter_side);
    montage.anchor();
    montage.paste();
    montage.make_alpha();
    montage.invert_alpha();
    step.next(0.10);
    onto_wall(montage, true);
    montage.store();
  });
}

void murlo_4(Run& run) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    CutOut montage(run, kMurlo4);
    stencil_in_scopes(montage, step);
    step.next(0.10);
    montage.place();
    step.next(0.10);
    montage.invert_alpha();
    onto_wall(montage, true);
    montage.store();
  });
}

void murlo_5(Run& run) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    CutOut montage(run, kMurlo5);
    stencil_in_scopes(montage, step);
    step.next(0.10);
    montage.place();
    montage.invert_alpha();
    step.next(0.10);
    onto_wall(montage, true);
    montage.store();
  });
}

void murlo_6(Run& run) {
  frame_loop(run, [&] {
    Scope step(run.layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kMurlo6);
    load_and_cut_out(montage, step);
    two_colours(run, montage.photo(), kWhite);
    step.next(0.40);
    smooth_strokes(run, montage.photo());
    step.next(0.10);
    shadow(run, montage.photo());
    step.next(0.10);
    montage.place();
    step.next(0.10);
    montage.invert_alpha();
    onto_wall(montage, false);
    montage.store();
  });
}

void holding_silhouette(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kHoldingSilhouette);
    load_and_cut_out(montage, step);
    two_colours(run, montage.photo(), kWhite);
    montage.place();
    montage.invert_alpha();
    const Handle scene = montage.scene();
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    // The silhouette as its own mask: the scene through its light parts.
    Image& c = montage.picture();
    layer.blend_mask(c, scene, c, c);
    step.next(0.10);
    montage.store();
  });
}

void road_sign_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kRoadSign);
    montage.load();
    montage.crop();
    step.next(0.10);
    montage.fit_mask();
    two_colours(run, montage.photo(), run.colour("b1", "g1", "r1"));
    step.next(0.40);
    montage.place();
    step.next(0.10);
    montage.invert_alpha();
    const Handle scene = montage.scene();
    layer.blend(montage.picture(), scene, montage.picture(), BlendMode::Multiply);
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

}  // namespace

void add_stencil_montages(EffectTable& table) {
  table.add("murlo_1", murlo_1);
  table.add("murlo_2", murlo_2);
  table.add("murlo_3", murlo_3);
  table.add("murlo_4", murlo_4);
  table.add("murlo_5", murlo_5);
  table.add("murlo_6", murlo_6);
  table.add("holding_silhouette", holding_silhouette);
  table.add("road_sign_2", road_sign_2);
}

}  // namespace efx
