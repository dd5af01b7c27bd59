// Ice: the person frozen into a cube, by a tinted ice texture screened over the photo, or by
// the photo lit three times by an ice scene under a colour cast.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void ice_cube(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    std::optional<Scope> rest;
    CutOut montage(run, kIceCube);
    load_and_cut_out(montage, rest);
    montage.place();
    montage.invert_alpha();
    Image& c = montage.picture();
    // The ice texture, tinted; screened over the person and shown around him.
    {
      Image ice = run.create(montage.canvas().size);
      layer.fill(ice, run.colour("b0", "g0", "r0"));
      layer.blend(ice, montage.scene("iceCubeMask"), ice, BlendMode::Overlay);
      layer.blend(ice, c, c, BlendMode::Screen);
      layer.blend_mask(c, ice, montage.alpha(), c);
      montage.alpha().reset();
    }
    const Handle scene = montage.scene();
    layer.blend(c, scene, c, BlendMode::Multiply);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

void ice_cube_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    std::optional<Scope> rest;
    CutOut montage(run, kIceCube2);
    load_and_cut_out(montage, rest);
    montage.place();
    montage.invert_alpha();
    Image& c = montage.picture();
    const Handle scene = montage.scene();
    // The photo over the scene three times, each over the result of the one before.
    Image light = run.clone(c);
    layer.blend(c, scene, light, BlendMode::Overlay);
    layer.blend(c, light, light, BlendMode::Overlay);
    layer.blend(c, light, c, BlendMode::Overlay);
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    // A colour cast over the whole picture, the scene in front included.
    layer.fill(light, run.colour("b0", "g0", "r0"));
    layer.blend(light, c, c, BlendMode::Overlay);
    light.reset();
    montage.store();
  });
}

}  // namespace

void add_ice_montages(EffectTable& table) {
  table.add("ice_cube", ice_cube);
  table.add("ice_cube_2", ice_cube_2);
}

}  // namespace efx
