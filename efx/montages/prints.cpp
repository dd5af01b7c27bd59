// Prints: the person as grey, smoothed ink multiplied onto skin, or printed onto a garment.
#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// A colour laid over the canvas as the upper layer in `mode`.
void tint(CutOut& montage, Colour colour, BlendMode mode) {
  Image layer = montage.run().create(montage.canvas().size);
  montage.layer().fill(layer, colour);
  montage.layer().blend(layer, montage.picture(), montage.picture(), mode);
}

// The ink: the cut-out's contrast set, its mask feathered by a hundredth of its width, the
// light spread locally, grey, smoothed `iter` + 1 times along the forms.
void tattoo_ink(CutOut& montage) {
  Run& run = montage.run();
  ImageLayer& layer = run.layer;
  Image& photo = montage.photo();
  layer.brightness_contrast(photo, run.number("contrast"), run.number("brightness"));
  layer.blur(montage.mask(), montage.mask(), photo.w() / 100);
  if (layer.provides(Optional::normalize_local_painting)) {
    layer.normalize_local_painting(photo, photo, 11, 6, 5, 20, 1, 0, 255);
  } else {
    layer.normalize_local(photo, photo, 60, 10, 5, 20, 1, 0, 255);
  }
  layer.convert_rgb_to_bw(photo, photo);
  layer.convert_bw_to_rgb(photo, photo);
  layer.convert_to_float(photo, photo, 1.0 / 255);
  const int passes = whole_count(run.number("iter")) + 1;
  for (int pass = 0; pass < passes; ++pass) {
    layer.anisotropic_smooth(photo, photo, 7, 1, 1);
  }
  layer.convert_to_char(photo, photo, 255);
}

void tattoo(Run& run, const CutOutScene& scene) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, scene);
    load_and_cut_out(montage, step);
    tattoo_ink(montage);
    montage.place();
    montage.invert_alpha();
    // The dark ink takes the colour unless a channel is full; white stays white.
    const Colour colour = run.colour("b0", "g0", "r0");
    if (colour.b != 255 && colour.g != 255 && colour.r != 255) {
      tint(montage, colour, BlendMode::Addition);
    }
    const Handle skin = montage.scene();
    layer.blend(montage.picture(), skin, montage.picture(), BlendMode::Multiply);
    montage.person_composite(skin);
    montage.scene_in_front(skin, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

void tattoo_1(Run& run) {
  tattoo(run, kTattoo1);
}
void tattoo_2(Run& run) {
  tattoo(run, kTattoo2);
}

void t_shirt(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kTShirt);
    montage.load();
    montage.crop();
    if (montage.masked()) {
      step.next(0.10);
    }
    montage.fit_mask();
    // Smoothed, then hardened against itself.
    Image& photo = montage.photo();
    newbilateral(run, photo, photo, run.number("intensity"), run.number_or("iter", 2));
    {
      const Image copy = run.clone(photo);
      layer.blend(copy, photo, photo, BlendMode::Hardlight);
    }
    montage.place();
    montage.invert_alpha();
    // Tinted only when no channel is 0; a pure colour leaves the print as it is.
    const Colour colour = run.colour("b0", "g0", "r0");
    if (colour.b != 0 && colour.g != 0 && colour.r != 0) {
      tint(montage, colour, BlendMode::Softlight);
    }
    const Handle scene = montage.scene();
    layer.blend(montage.picture(), scene, montage.picture(), BlendMode::Screen);
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

}  // namespace

void add_print_montages(EffectTable& table) {
  table.add("tattoo_1", tattoo_1);
  table.add("tattoo_2", tattoo_2);
  table.add("t_shirt", t_shirt);
}

}  // namespace efx
