// The press: the person printed as a newsprint halftone in a newspaper ad, or dressed in a suit.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void newspaper_ad(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.50);
    CutOut montage(run, kNewspaperAd);
    load_and_cut_out(montage, step);
    // The halftone at the cut-out's own size: its cells scale with the picture into the page.
    const DotShape shape =
        run.text_or("sprite", "") == "Square" ? DotShape::square : DotShape::round;
    const double cell = run.number("w");
    layer.newsprint(montage.photo(), montage.photo(), shape, {{cell, cell}, run.number("angle")},
                    run.colour("b0", "g0", "r0"), run.colour("b1", "g1", "r1"));
    step.next(0.1);
    montage.size();
    step.next(0.1);
    montage.anchor();
    montage.paste();
    montage.make_alpha();
    montage.invert_alpha();
    step.next(0.1);
    const Handle page = montage.scene();
    layer.blend(montage.picture(), page, montage.picture(), BlendMode::Multiply);
    step.next(0.1);
    montage.person_composite(page);
    montage.scene_in_front(page, montage.scene("backgroundImgMask"));
    step.next(0.1);
    montage.store();
  });
}

void suit_up(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kSuit);
    load_and_cut_out(montage, step);
    layer.brightness_contrast(montage.photo(), run.number("contrast"), run.number("brightness"));
    Scope inner(layer, 0.1);
    // The person first, then the mask, each in a scope of its own.
    const Size size =
        setup_resize(kSuit.base.at(montage.preset()), montage.zoom(), montage.photo().size(), true);
    {
      Scope half(layer, 0.5);
      layer.resize(montage.photo(), montage.photo(), size);
      half.next(0.5);
      layer.resize(montage.mask(), montage.mask(), size);
    }
    montage.anchor();
    inner.next(0.1);
    montage.paste();
    inner.next(0.1);
    montage.make_alpha();
    inner.next(0.1);
    montage.invert_alpha();
    inner.next(0.15);
    const Handle scene = montage.scene();
    montage.person_composite(scene);
    inner.next(0.15);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    inner.next(0.1);
    montage.store();
  });
}

}  // namespace

void add_press_montages(EffectTable& table) {
  table.add("newspaper_ad", newspaper_ad);
  table.add("suit_up", suit_up);
}

}  // namespace efx
