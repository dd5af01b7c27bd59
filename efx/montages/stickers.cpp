// Outlined stickers: the person with a coloured ring around the cut-out, laid flat on a card or
// drawn in perspective into an underwater scene and lit by it.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// From the inverted alpha: the ring mask, black on the person and on a ring of `border_size`
// pixels around him; and the canvas in the ring's colour there, black beyond.
Image ring_around_person(CutOut& montage) {
  Run& run = montage.run();
  ImageLayer& layer = run.layer;
  Image ring = run.clone(montage.alpha());
  layer.erosion(ring, ring, Tool::circle, run.number("border_size"));
  Image colour = run.create(montage.canvas().size);
  layer.fill(colour, run.colour("b0", "g0", "r0"));
  {
    const Image black = run.create(montage.canvas().size);
    layer.blend_mask(colour, black, ring, colour);
  }
  // The photo on the person, the colour on the ring, black beyond.
  layer.blend_mask(montage.picture(), colour, montage.alpha(), montage.picture());
  return ring;
}

void card(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kCard);
    load_and_cut_out(montage, step);
    montage.size();
    // Centred across; the point seven eighths down the photo stands on the card's line.
    const Size img = montage.photo().size();
    const Point line = kCard.anchor.at(montage.preset());
    montage.anchor_at({line.x - img.w / 2, line.y - 7 * img.h / 8});
    montage.paste();
    montage.make_alpha();
    montage.invert_alpha();
    const Image ring = ring_around_person(montage);
    montage.alpha().reset();
    const Handle scene = montage.scene();
    layer.blend_mask(montage.picture(), scene, ring, montage.picture());
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

void floating_underwater(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    std::optional<Scope> rest;
    CutOut montage(run, kFloatingUnderwater);
    load_and_cut_out(montage, rest);
    // The photo, and its mask alike, drawn onto the quad, pushed by `zoom` percent and moved
    // by 300 "hd" pixels per unit of centre.
    const double zoom = run.number("zoom");
    const double centerh = run.number("centerh");
    const double centerv = run.number("centerv");
    const Size img = montage.photo().size();
    const Size canvas = montage.canvas().size;
    Image& c = montage.picture();
    c = run.create(canvas);
    auto_perspective(layer, montage.photo(), c, montage.preset(), kFloatingUnderwaterQuad, zoom,
                     300, centerh, centerv, img);
    montage.photo().reset();
    Image& a = montage.alpha();
    if (montage.masked()) {
      a = run.create(canvas);
      layer.convert_rgb_to_bw(a, a);
      auto_perspective(layer, montage.mask(), a, montage.preset(), kFloatingUnderwaterQuad, zoom,
                       300, centerh, centerv, img);
      montage.mask().reset();
    } else {
      a = run.clone(c);
      layer.threshold(a, a, 0, 1);
    }
    montage.invert_alpha();
    const Image ring = ring_around_person(montage);
    const Handle scene = montage.scene();
    a.reset();
    // Lit by the scene: the photo over the scene, then over that, inside the ring.
    {
      Image lit = run.create(canvas);
      layer.blend(c, scene, lit, BlendMode::Overlay);
      layer.blend(c, lit, c, BlendMode::Overlay);
    }
    layer.blend_mask(c, scene, ring, c);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

}  // namespace

void add_sticker_montages(EffectTable& table) {
  table.add("card", card);
  table.add("floating_underwater", floating_underwater);
}

}  // namespace efx
