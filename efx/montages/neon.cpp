// The neon frame: the person drawn as glowing lines, the edge picture of the pasted photo
// brightened by a blurred copy of itself, under a colour.
#include <optional>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void neon_frame(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    { Scope empty(layer, 0.10); }
    Scope body(layer, 0.10);
    // The loading scope stays open around the rest; with a mask the crop and the rest of the
    // pass take a scope each inside it.
    Scope loading(layer, 0.10);
    CutOut montage(run, kNeonFrame);
    montage.load();
    std::optional<Scope> rest;
    if (montage.masked()) {
      {
        Scope crop(layer, 0.10);
        montage.crop();
      }
      rest.emplace(layer, 0.10);
      montage.fit_mask();
    }
    montage.place();
    // The lines: the edges of the pasted photo, its rectangle's outline included, glowing.
    Image& c = montage.picture();
    layer.gradient_norm(c, c, 3, 1);
    {
      Image glow = run.clone(c);
      layer.blur(glow, glow, 7);
      layer.blend(glow, c, c, BlendMode::Screen);
      layer.blend(glow, c, c, BlendMode::Screen);
    }
    layer.convert_bw_to_rgb(c, c);
    montage.invert_alpha(kNeonFeather.at(montage.preset()));
    const Handle scene = montage.scene();
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    {
      Image colour = run.create(montage.canvas().size);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      layer.blend(colour, c, c, BlendMode::Overlay);
    }
    Scope store(layer, 0.10);
    montage.store();
  });
}

}  // namespace

void add_neon_montages(EffectTable& table) {
  table.add("neon_frame", neon_frame);
}

}  // namespace efx
