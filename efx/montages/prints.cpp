// Prints: the person printed onto a garment.
#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/montages/cut_out_groups.hpp"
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
  table.add("t_shirt", t_shirt);
}

}  // namespace efx
