// Three scene montages that stand on the placement helpers: a wax seal pressed with the
// person's relief, a photo laid over dice, and an arcade console whose screen shows pixel art.
#include "efx/frame/asset.hpp"
#include "efx/frame/cut_out.hpp"
#include "efx/frame/placement.hpp"
#include "efx/frame/scenes.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"

namespace efx {

namespace {

using namespace scenes;

void wax_stamp_3(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    CutOut montage(run, kWaxStamp);
    montage.load();
    if (montage.masked()) {
      Scope cut_out(layer, 0.10);
      montage.crop();
      cut_out.next(0.10);
      montage.fit_mask();
    }
    Scope phase(layer, 0.40);
    // The relief: the grey person pressed into the wax.
    Image& photo = montage.photo();
    layer.convert_rgb_to_bw(photo, photo);
    layer.convert_bw_to_rgb(photo, photo);
    {
      Image relief = run.clone(photo);
      layer.light_relief(relief, relief, run.number("ambient_light") * 2, 0.1, 0.1,
                         run.number("darkness"), 1.1 - run.number("detail"), 0.5, 0.5, 3);
      layer.blend(relief, photo, photo, BlendMode::Difference);
    }
    phase.next(0.10);
    montage.place();
    phase.next(0.10);
    // The scene outside the cut-out, its foreground in front, then the tint.
    montage.invert_alpha();
    const Handle scene = montage.scene();
    montage.person_composite(scene);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    {
      Image colour = run.create(montage.canvas().size);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      layer.blend(colour, montage.picture(), montage.picture(), BlendMode::GrainMerge);
    }
    montage.scene_in_front(scene, montage.scene("backgroundImgMask2"));
    montage.store();
  });
}

void dices(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    phase.next(0.10);
    CutOut montage(run, kDices);
    montage.load();
    phase.next(0.10);
    const Size canvas = montage.canvas().size;
    const Size photo = montage.frame_size();
    const double zoom = montage.zoom();
    // The shorter side becomes 950 "hd" pixels times `zoom`; a square photo is fitted by width.
    const double hd_w = kDicesCanvas.hd.w;
    const double hd_h = kDicesCanvas.hd.h;
    const Size size = photo.h < photo.w
                          ? Size{kDicesBase * canvas.h / hd_h * zoom * photo.w / photo.h,
                                 kDicesBase * canvas.h / hd_h * zoom}
                          : Size{kDicesBase * canvas.w / hd_w * zoom,
                                 kDicesBase * canvas.w / hd_w * zoom * photo.h / photo.w};
    layer.resize(montage.photo(), montage.photo(), size);
    phase.next(0.3);
    montage.anchor_at({kDicesAnchor.x * canvas.w / hd_w, kDicesAnchor.y * canvas.h / hd_h});
    montage.paste();
    phase.next(0.2);
    const Piece piece = kDicesPiece.at(montage.preset());
    layer.copyTo(montage.picture(), montage.picture(), piece.from, piece.to);
    phase.next(0.1);
    const Handle scene = montage.scene();
    layer.blend(montage.picture(), scene, montage.picture(), run.blend());
    phase.next(0.1);
    montage.scene_in_front(scene, montage.scene("backgroundImgMask"));
    phase.next(0.1);
    montage.store();
  });
}

// Pixel art: hard blocks of `size` pixels whose regions, split at the grey level `thresh`, take
// their mean colours, the grey picture blended over them.
void pixel_art(Run& run, Handle photo, Size photo_size) {
  ImageLayer& layer = run.layer;
  const double block = run.number("size");
  if (!(block > 0)) {
    throw Error("parameter 'size' must be above 0");
  }
  const Size small{photo_size.w / block, photo_size.h / block};
  layer.resize_interp(photo, photo, small, Interpolation::nearest);
  Image grey = run.clone(photo);
  layer.convert_rgb_to_bw(grey, grey);
  layer.threshold(grey, grey, 0, run.number("thresh"));
  layer.convert_bw_to_rgb(grey, grey);
  layer.replace_colors_by_means(grey, photo, photo);
  layer.blend(grey, photo, photo, run.blend());
  layer.trim(photo, photo, {1, 1, small.w - 2, small.h - 2});
  layer.resize_interp(photo, photo, photo_size, Interpolation::nearest);
}

// A window montage without a window: the whole photo, as pixel art, on the screen.
void arcade_console(Run& run) {
  photo_frames(run, kArcade, [&](WindowMontage& montage, Scope& phase) {
    phase.next(0.80);
    pixel_art(run, montage.photo(), montage.frame_size());
    Image canvas = montage.black();
    montage.project_photo(canvas, kArcadeScreen);
    montage.blend_front_store(canvas, BlendMode::Multiply);
  });
}

}  // namespace

void add_scene_effects(EffectTable& table) {
  table.add("wax_stamp_3", wax_stamp_3);
  table.add("dices", dices);
  table.add("arcade_console", arcade_console);
}

}  // namespace efx
