// Pencil-sketch cut-outs: the person drawn in pencil and set into a scene.
#include "efx/frame/standard_frame.hpp"
#include "efx/montages/cut_out_groups.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void hands_draw(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kHandsDraw);
    montage.load();
    if (montage.masked()) {
      step.next(0.10);
      montage.crop();
      step.next(0.10);
      montage.fit_mask();
    }
    step.next(0.40);
    Image& photo = montage.photo();
    layer.pencilsketch(photo, photo, run.number("sigma_s"), run.number("sigma_r"),
                       run.number("shade_factor"), static_cast<int>(run.number("bw")));
    if (run.is_one("boost")) {
      layer.normalize_local(photo, photo, 3, 25, 0.04, 0.02, 1, 0, 255);
    }
    montage.place();
    montage.invert_alpha();
    const Handle scene = montage.scene();
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

}  // namespace

void add_pencil_sketch_montages(EffectTable& table) {
  table.add("hands_draw", hands_draw);
}

}  // namespace efx
