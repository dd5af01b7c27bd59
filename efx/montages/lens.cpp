// The lens: the photo twice in one scene, blurred and multiplied into the backdrop, and sharp,
// as the person cut out, in the glass of a lens.
#include <algorithm>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// The scene with the blurred photo multiplied into it where its mask is black. The photo fills
// the canvas height with its own aspect, from the left edge; beyond it the backdrop is black.
Image lens_scene(CutOut& montage) {
  Run& run = montage.run();
  ImageLayer& layer = run.layer;
  const Canvas& canvas = montage.canvas();
  Image backdrop = run.create(canvas.size);
  {
    Image copy = run.clone(montage.photo());
    const Size photo = montage.frame_size();
    layer.blur(copy, copy, kLensBackdropBlur * canvas.constant_width);
    layer.resize(copy, copy, {canvas.size.h * photo.w / photo.h, canvas.size.h});
    layer.copyTo(copy, backdrop, {0, 0, std::min(copy.w(), canvas.size.w), canvas.size.h}, {});
  }
  Image scene = run.clone(montage.scene());
  layer.blend(backdrop, scene, backdrop, BlendMode::Multiply);
  layer.blend_mask(backdrop, scene, montage.scene("backgroundImgMask"), scene);
  return scene;
}

void lens(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kLens);
    montage.load();
    step.close();
    const Image scene = lens_scene(montage);
    montage.crop();
    Scope rest(layer, 0.10);
    montage.fit_mask();
    montage.place();
    montage.invert_alpha();
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask2"));
    montage.store();
  });
}

}  // namespace

void add_lens_montages(EffectTable& table) {
  table.add("lens", lens);
}

}  // namespace efx
