// A window of the photo drawn in pencil onto a surface of a scene: the slanted page of a sketch
// pad, a phone's screen, a computer's screen. The drawing goes into a copy of the scene itself,
// the untouched scene is laid over it where it stands in front, and a colour may tint it all.
#include "efx/filters/ink_sketch.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void sketch_on(Run& run, const WindowScene& device, const Quad& surface) {
  window_frames(run, device, 0.80, [&](WindowMontage& montage, Image window, Scope& phase) {
    ImageLayer& layer = run.layer;
    pencil_sketch_pass(run, window);
    phase.next(0.10);
    // Inside the quad the drawing replaces the scene; the scene stays in front where its mask
    // is white.
    const Handle scene = montage.scene();
    Image picture = run.clone(scene);
    montage.project(window, picture, surface, 0);
    window.reset();
    montage.front(picture, scene);
    const Colour tint = run.colour("b0", "g0", "r0");
    if (tint.b != 0 || tint.g != 0 || tint.r != 0) {
      Image colour = montage.black();
      layer.fill(colour, tint);
      layer.blend(colour, picture, picture, BlendMode::Overlay);
    }
    phase.next(0.1);
    montage.store(picture);
  });
}

void sketch_page(Run& run) {
  sketch_on(run, kSketchPage, kSketchPageQuad);
}
void sketch_phone(Run& run) {
  sketch_on(run, kSketchPhone, kSketchPhoneQuad);
}
void sketch_computer(Run& run) {
  sketch_on(run, kSketchComputer, kSketchComputerQuad);
}

}  // namespace

void add_device_montages(EffectTable& table) {
  table.add("sketch_page", sketch_page);
  table.add("sketch_phone", sketch_phone);
  table.add("sketch_computer", sketch_computer);
}

}  // namespace efx
