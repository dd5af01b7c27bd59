// Single scenes: the photo's contour lines on a label, and the person standing in water with a
// mirrored, widening reflection.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// Draws `src` mirrored from the feet line of the pasted person down to the canvas's bottom
// edge, widening towards the viewer: its top edge across the whole bottom of the canvas.
void reflect(CutOut& montage, Handle src, Handle dst) {
  const Size img = montage.run().size_of(src);
  const Size canvas = montage.canvas().size;
  const Placement& at = montage.placement();
  const double feet = at.at.y + at.extent.h;
  montage.layer().perspective(
      src, dst, 1, kBlack, {{0, 0}, {img.w, 0}, {0, img.h}, {img.w, img.h}},
      {{0, canvas.h}, {canvas.w, canvas.h}, {at.at.x, feet}, {at.at.x + at.extent.w, feet}});
}

void pants_label(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kPantsLabel);
    montage.load();
    montage.crop();
    montage.keep_box_only();
    const Size photo = montage.photo().size();
    montage.size(photo.w < photo.h ? kPantsLabelPortraitBase.at(montage.preset())
                                   : kPantsLabel.base.at(montage.preset()),
                 Fit::shorter_side);
    montage.anchor();
    montage.paste();
    // The placed photo's contour lines drawn onto a copy of the scene.
    const Handle scene = montage.scene();
    Image lines = run.clone(scene);
    const ContourPen pen{.level = 255 - run.number("thresh"),
                         .thickness = run.number("thickness"),
                         .colour = run.colour("b0", "g0", "r0"),
                         .colours = PenColours::pen};
    layer.draw_contours(montage.picture(), lines, pen);
    layer.blend_mask(lines, scene, montage.scene("backgroundImgMask"), montage.picture());
    lines.reset();
    montage.store();
  });
}

void water_splash_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    CutOut montage(run, kWaterSplash);
    montage.load();
    Scope step(layer, 0.10);
    montage.crop();
    step.next(0.10);
    montage.fit_mask();
    montage.size();
    montage.anchor();
    const Size canvas = montage.canvas().size;
    Image reflection = run.create(canvas);
    reflect(montage, montage.photo(), reflection);
    montage.paste();
    Image reflected_alpha = run.create(canvas);
    layer.convert_rgb_to_bw(reflected_alpha, reflected_alpha);
    reflect(montage, montage.mask(), reflected_alpha);
    montage.make_alpha();
    step.next(0.10);
    montage.invert_alpha();
    layer.absdiff(reflected_alpha, 255, reflected_alpha);
    // The reflection grain-merged into the scene, the person multiplied over that.
    const Handle scene = montage.scene();
    Image water = run.clone(scene);
    layer.blend(reflection, scene, reflection, BlendMode::GrainMerge);
    layer.blend_mask(reflection, scene, reflected_alpha, water);
    reflection.reset();
    reflected_alpha.reset();
    Image& c = montage.picture();
    layer.blend(c, water, c, BlendMode::Multiply);
    montage.person_composite(water);
    water.reset();
    // The light: the inverted scene screened, the scene darkening, and a colour over all.
    Image light = run.clone(scene);
    layer.absdiff(light, 255, light);
    layer.blend(light, c, c, BlendMode::Screen);
    layer.absdiff(light, 255, light);
    layer.blend(light, c, c, BlendMode::Darken);
    layer.fill(light, run.colour("b0", "g0", "r0"));
    layer.blend(light, c, c, BlendMode::Overlay);
    light.reset();
    montage.store();
  });
}

}  // namespace

void add_label_and_water_montages(EffectTable& table) {
  table.add("pants_label", pants_label);
  table.add("water_splash_2", water_splash_2);
}

}  // namespace efx
