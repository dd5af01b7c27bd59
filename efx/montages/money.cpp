// Money: the person engraved on a banknote, or embossed, lit as a relief and pressed into a
// coin.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/montages/cut_out_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// The placed canvas as a grey engraving on tinted paper: cartoon cels and an engraved line
// pattern, each multiplied by the grey picture.
void engraving(Run& run, Image& c, Size canvas) {
  ImageLayer& layer = run.layer;
  layer.convert_rgb_to_bw(c, c);
  layer.convert_bw_to_rgb(c, c);
  const Image grey = run.clone(c);
  layer.cartoonize(c, c, 20, 10);
  layer.blend(grey, c, c, BlendMode::Multiply);
  {
    const Image source = run.clone(c);
    layer.color_stomp(source, c, Colour::grey(128), 12, 5, 30, 25);
  }
  layer.blend(grey, c, c, BlendMode::Multiply);
  Image paper = run.create(canvas);
  layer.fill(paper, Colour::bgr(225, 244, 243));
  layer.blend(c, paper, c, BlendMode::Multiply);
}

void dollar(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope step(layer, 0.10);
    step.next(0.10);
    CutOut montage(run, kDollar);
    montage.load();
    montage.crop();
    if (montage.masked()) {
      step.next(0.10);
    }
    montage.fit_mask();
    layer.brightness_contrast(montage.photo(), run.number("contrast"), run.number("brightness"));
    montage.place();
    // At canvas size, whatever the photo's size; outside the person the scene replaces it.
    engraving(run, montage.picture(), montage.canvas().size);
    const Handle note = montage.scene();
    montage.invert_alpha();
    montage.person_composite(note);
    montage.scene_in_front(note, montage.scene("backgroundImgMask"));
    Scope store(layer, 0.10);
    montage.store();
  });
}

// The grey person embossed, with the lit relief of a blurred copy differenced in, screened
// with itself and kept at least as light as the emboss.
void struck_relief(CutOut& montage) {
  Run& run = montage.run();
  ImageLayer& layer = run.layer;
  Image& photo = montage.photo();
  layer.convert_rgb_to_bw(photo, photo);
  layer.convert_bw_to_rgb(photo, photo);
  layer.emboss(photo, photo, run.number("intensity"));
  const Image emboss = run.clone(photo);
  {
    Image relief = run.clone(photo);
    // The blur follows the photo's width, not the cut-out's.
    layer.blur(relief, relief, 5 * montage.frame_size().w / 1024);
    layer.light_relief(relief, relief, 2 * run.number("ambient_light"), 0.1, 0.1,
                       run.number("darkness"), 1.1 - run.number("detail"), 0.5, 0.5, 1);
    layer.blend(relief, photo, photo, BlendMode::Difference);
  }
  {
    const Image copy = run.clone(photo);
    layer.blend(copy, photo, photo, BlendMode::Screen);
  }
  layer.blend(photo, emboss, photo, BlendMode::Lighten);
}

void coin(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    CutOut montage(run, kCoin);
    montage.load();
    if (montage.masked()) {
      Scope step(layer, 0.10);
      montage.crop();
      step.next(0.10);
      montage.fit_mask();
    }
    Scope step(layer, 0.40);
    struck_relief(montage);
    step.next(0.10);
    montage.place();
    step.next(0.10);
    montage.invert_alpha();
    const Handle scene = montage.scene();
    montage.person_composite(scene);
    layer.blend(montage.picture(), scene, montage.picture(), BlendMode::Multiply);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    montage.store();
  });
}

}  // namespace

void add_money_montages(EffectTable& table) {
  table.add("dollar", dollar);
  table.add("coin", coin);
}

}  // namespace efx
