// Window montages on square scenes of geometry and walls: a window projected onto the eight tiles
// of a geometric picture and lighting the rest of it, a window stretched over a relief of facets
// and bent by it, and a window projected onto six surfaces of a wall, five of them cut by the
// scene's masks.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void circular_geometry(Run& run) {
  window_frames(
      run, kCircularGeometry, 0.5, [&](WindowMontage& montage, Image window, Scope& phase) {
        ImageLayer& layer = run.layer;
        Image tiles = montage.black();
        montage.project(window, tiles, kCircularGeometryTiles, 0);
        // The window stretched over the whole picture stays a layer of its own.
        const Canvas& canvas = montage.canvas();
        layer.resize(window, window, canvas.size);
        phase.next(0.1);
        const Handle scene = montage.scene();
        layer.blend(window, scene, window, BlendMode::Hardlight);
        // White where a tile was drawn, feathered.
        Image inside = run.clone(tiles);
        layer.threshold(inside, inside, 0, 1);
        layer.blur(inside, inside, kCircularGeometryFeather * canvas.constant_width);
        layer.blend_mask(window, scene, inside, window);
        layer.blend(tiles, scene, tiles, BlendMode::Multiply);
        // The multiplied tiles inside, the hard-lit window outside.
        layer.absdiff(inside, 255, inside);
        layer.blend_mask(tiles, window, inside, tiles);
        window.reset();
        inside.reset();
        {
          Image colour = montage.black();
          layer.fill(colour, run.colour("b0", "g0", "r0"));
          layer.blend_mask(tiles, colour, montage.scene("backgroundImgMask"), tiles);
        }
        layer.blend(montage.scene("backgroundImgMask2"), tiles, tiles, BlendMode::Addition);
        phase.next(0.1);
        montage.store(tiles);
      });
}

void geometric(Run& run) {
  window_frames(run, kGeometric, 0.5, [&](WindowMontage& montage, Image window, Scope& phase) {
    ImageLayer& layer = run.layer;
    const Canvas& canvas = montage.canvas();
    Image picture = montage.black();
    layer.resize(window, picture, canvas.size);
    window.reset();
    // The scene's own relief, grey and softened, bends the picture.
    const Handle scene = montage.scene();
    {
      Image relief = run.clone(scene);
      layer.convert_rgb_to_bw(relief, relief);
      layer.blur(relief, relief, kGeometricMapBlur.at(montage.preset()));
      const Image straight = run.clone(picture);
      const double amount = run.number("intensity") * kGeometricDisplacement;
      layer.displacement(straight, relief, picture, amount * canvas.constant_width,
                         amount * canvas.constant_height);
    }
    phase.next(0.1);
    montage.double_blend(picture, BlendMode::Overlay);
    layer.blend(montage.scene("backgroundImgMask2"), picture, picture, BlendMode::Overlay);
    // The coloured texture where the scene's mask is white.
    {
      Image texture = montage.black();
      layer.fill(texture, run.colour("b0", "g0", "r0"));
      layer.blend(texture, montage.scene("backgroundImgMask3"), texture, BlendMode::GrainMerge);
      layer.blend_mask(picture, texture, montage.scene("backgroundImgMask"), picture);
    }
    phase.next(0.1);
    montage.store(picture);
  });
}

void wall_intervention(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    WindowMontage montage(run, kWallIntervention);
    montage.load();
    Scope phase(layer, 0.40);
    phase.next(0.10);
    Image window = montage.cut_window();
    // A white wall; each surface on the quad layer shows where its mask is black, the second
    // surface goes straight onto the wall.
    Image surface = montage.black();
    Image wall = montage.black();
    layer.fill(wall, kWhite);
    for (const WallSurface& part : kWallInterventionSurfaces) {
      if (part.mask.empty()) {
        montage.project(window, wall, part.quad, 1);
        continue;
      }
      montage.project(window, surface, part.quad, 1);
      layer.blend_mask(surface, wall, montage.scene(part.mask), wall);
    }
    surface.reset();
    window.reset();
    montage.blend_scene(wall, BlendMode::Multiply);
    montage.store(wall);
  });
}

}  // namespace

void add_geometry_montages(EffectTable& table) {
  table.add("circular_geometry", circular_geometry);
  table.add("geometric", geometric);
  table.add("wall_intervention", wall_intervention);
}

}  // namespace efx
