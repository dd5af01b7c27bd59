// Displacement through the scene: the placed photo, and its alpha with it, bent pixel by pixel
// by the light and dark structure of the scene, then composited with the scene through its own
// displaced, feathered mask: lit by the scene, blended into a tinted copy of it, or
// grain-merged with the map.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// The map: the scene in grey, blurred by the member's size for the preset.
Image map_of(CutOut& montage, Handle scene, const DisplacedScene& displaced) {
  Run& run = montage.run();
  Image map = run.clone(scene);
  run.layer.convert_rgb_to_bw(map, map);
  run.layer.blur(map, map, displaced.map_blur.at(montage.preset()));
  return map;
}

// The canvas, with the alpha as its fourth channel where there is one, shifted by the map by
// `intensity` pixels both ways.
void displace(CutOut& montage, Handle map) {
  Run& run = montage.run();
  ImageLayer& layer = run.layer;
  Image& c = montage.picture();
  Image& a = montage.alpha();
  if (a.held()) {
    layer.convert_rgb_to_rgba(c, c);
    layer.setTo_channel(c, a, 3, 0);
  }
  {
    const Image source = run.clone(c);
    const double intensity = run.number("intensity");
    layer.displacement(source, map, c, intensity, intensity);
  }
}

// The alpha takes the displaced mask back from the canvas.
void displaced_alpha(CutOut& montage) {
  Image& a = montage.alpha();
  if (a.held()) {
    montage.layer().setTo_channel(a, montage.picture(), 0, 3);
    montage.layer().convert_rgba_to_rgb(montage.picture(), montage.picture());
  }
}

// Places the photo and bends it, and its alpha, through the scene.
void place_and_displace(CutOut& montage, Handle scene, const DisplacedScene& displaced) {
  montage.place();
  const Image map = map_of(montage, scene, displaced);
  displace(montage, map);
  displaced_alpha(montage);
}

double feather_of(const CutOut& montage) {
  return kDisplacedFeather.at(montage.preset());
}

// The placed photo laid over the scene and over itself in "Overlay".
void lit_by_scene(CutOut& montage, Handle scene, Image& light) {
  ImageLayer& layer = montage.layer();
  Image& c = montage.picture();
  light = montage.run().clone(c);
  layer.blend(light, scene, c, BlendMode::Overlay);
  layer.blend(light, c, c, BlendMode::Overlay);
}

void reflection(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kReflection.scene);
    load_and_cut_out(montage, step);
    const Handle scene = montage.scene();
    place_and_displace(montage, scene, kReflection);
    // Translucent: 100 of the scene through the photo, 155 around it, feathered between.
    Image& a = montage.alpha();
    layer.absdiff(a, 255, a);
    layer.absdiff(a, 100, a);
    layer.blur(a, a, feather_of(montage));
    Image light;
    lit_by_scene(montage, scene, light);
    light.reset();
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    Scope store(layer, 0.10);
    montage.store();
  });
}

void ballon(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    Scope inner(layer, 0.10);
    CutOut montage(run, kBallon.scene);
    montage.load();
    montage.crop();
    if (montage.masked()) {
      inner.next(0.10);
    }
    montage.fit_mask();
    const Handle scene = montage.scene();
    place_and_displace(montage, scene, kBallon);
    Image& a = montage.alpha();
    if (a.held()) {
      layer.absdiff(a, 255, a);
    }
    Image& c = montage.picture();
    {
      Image light;
      lit_by_scene(montage, scene, light);
      layer.blend(light, c, c, BlendMode::Multiply);
    }
    if (a.held()) {
      layer.blur(a, a, feather_of(montage));
      montage.person_composite(scene);
    }
    {
      Image colour = run.create(montage.canvas().size);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      layer.blend(colour, c, c, BlendMode::Overlay);
    }
    Scope store(layer, 0.10);
    montage.store();
  });
}

// The tinted-scene members: the photo blended over a copy of the scene tinted by the colour,
// the tinted scene outside the photo.
enum class Tinting { shatter, paint_splash, cube };

void into_tinted_scene(CutOut& montage, Handle scene, Tinting tinting) {
  Run& run = montage.run();
  ImageLayer& layer = run.layer;
  Image& c = montage.picture();
  if (tinting == Tinting::paint_splash) {
    const Image copy = run.clone(c);
    layer.blend(c, copy, c, BlendMode::Overlay);
  }
  Image tinted = run.create(montage.canvas().size);
  layer.fill(tinted, run.colour("b0", "g0", "r0"));
  if (tinting == Tinting::paint_splash) {
    layer.blend(scene, tinted, tinted, BlendMode::Hardlight);
  } else {
    layer.blend(tinted, scene, tinted, BlendMode::Overlay);
  }
  layer.blend(c, tinted, c, tinting == Tinting::shatter ? BlendMode::Multiply : BlendMode::Overlay);
  // The displaced alpha made solid again, feathered, inverted.
  Image& a = montage.alpha();
  layer.convert_bw_to_rgb(a, a);
  layer.threshold(a, a, 0, 1);
  layer.blur(a, a, feather_of(montage));
  layer.absdiff(a, 255, a);
  montage.person_composite(tinted);
}

void tinted_scene_montage(Run& run, const DisplacedScene& displaced, Tinting tinting) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, displaced.scene);
    std::optional<Scope> inner;
    inner.emplace(layer, 0.10);
    montage.load();
    if (montage.masked()) {
      inner.reset();
      montage.crop();
      step.next(0.10);
    }
    montage.fit_mask();
    const Handle scene = montage.scene();
    place_and_displace(montage, scene, displaced);
    into_tinted_scene(montage, scene, tinting);
    Scope store(layer, 0.10);
    montage.store();
  });
}

void shatter_spiral(Run& run) {
  tinted_scene_montage(run, kShatterSpiral, Tinting::shatter);
}
void cube_reflection(Run& run) {
  tinted_scene_montage(run, kCubeReflection, Tinting::cube);
}
void cube_reflection_2(Run& run) {
  tinted_scene_montage(run, kCubeReflection2, Tinting::cube);
}

void paint_splash_reflection(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    std::optional<Scope> rest;
    CutOut montage(run, kPaintSplash.scene);
    load_and_cut_out(montage, rest);
    const Handle scene = montage.scene();
    place_and_displace(montage, scene, kPaintSplash);
    into_tinted_scene(montage, scene, Tinting::paint_splash);
    Scope store(layer, 0.10);
    montage.store();
  });
}

void abstract_triangles(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    { Scope empty(layer, 0.10); }
    std::optional<Scope> loading;
    loading.emplace(layer, 0.2);
    CutOut montage(run, kAbstractTriangles.scene);
    montage.load();
    if (montage.masked()) {
      montage.crop();
      loading.reset();
      Scope fit(layer, 0.10);
      montage.fit_mask();
    }
    Scope phase(layer, 0.2);
    montage.size();
    phase.next(0.2);
    montage.anchor();
    montage.paste();
    montage.make_alpha();
    phase.next(0.1);
    const Handle scene = montage.scene();
    Image map = map_of(montage, scene, kAbstractTriangles);
    displace(montage, map);
    phase.next(0.1);
    displaced_alpha(montage);
    // The map and the scene grain-merged into the photo.
    Image& c = montage.picture();
    layer.convert_bw_to_rgb(map, map);
    layer.blend(map, c, c, BlendMode::GrainMerge);
    map.reset();
    layer.blend(c, scene, c, BlendMode::GrainMerge);
    phase.next(0.1);
    montage.invert_alpha(feather_of(montage));
    montage.person_composite(scene);
    montage.store();
  });
}

}  // namespace

void add_displaced_montages(EffectTable& table) {
  table.add("reflection", reflection);
  table.add("ballon", ballon);
  table.add("shatter_spiral", shatter_spiral);
  table.add("paint_splash_reflection", paint_splash_reflection);
  table.add("cube_reflection", cube_reflection);
  table.add("cube_reflection_2", cube_reflection_2);
  table.add("abstract_triangles", abstract_triangles);
}

}  // namespace efx
