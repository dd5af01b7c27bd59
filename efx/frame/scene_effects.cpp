// Three scene montages that stand on the placement helpers: a wax seal pressed with the
// person's relief, a photo laid over dice, and an arcade console whose screen shows pixel art.
#include "efx/frame/asset.hpp"
#include "efx/frame/placement.hpp"
#include "efx/frame/scenes.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

using namespace scenes;

// Brings a stored canvas back to the input frame's size in a video, then stores it.
void store_canvas(Run& run, Handle canvas, Size photo) {
  if (run.number("frames") > 1) {
    resize_and_crop(run, canvas, photo, 1);
  }
  run.layer.save_image(canvas, "result");
}

void wax_stamp_3(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size photo_size = run.size_of(photo.loaded);
    const bool masked = run.is_one("userPhotoHasMask");
    Image mask;
    if (masked) {
      mask = std::move(load_asset(run, "userPhotoMask").copy);
      Scope cut_out(layer, 0.10);
      layer.convert_rgb_to_rgba(photo.copy, photo.copy);
      layer.setTo_channel(photo.copy, mask, 3, 0);
      autocrop_wrapper(run, photo.copy, 0);
      cut_out.next(0.10);
      layer.trim(mask, mask, {0, 0, photo.copy.w(), photo.copy.h()});
      layer.setTo_channel(mask, photo.copy, 0, 3);
      layer.threshold(mask, mask, 0, 1);
      layer.convert_rgba_to_rgb(photo.copy, photo.copy);
    }
    Scope phase(layer, 0.40);
    // The relief: the grey person pressed into the wax.
    layer.convert_rgb_to_bw(photo.copy, photo.copy);
    layer.convert_bw_to_rgb(photo.copy, photo.copy);
    {
      Image relief = run.clone(photo.copy);
      layer.light_relief(relief, relief, run.number("ambient_light") * 2, 0.1, 0.1,
                         run.number("darkness"), 1.1 - run.number("detail"), 0.5, 0.5, 3);
      layer.blend(relief, photo.copy, photo.copy, BlendMode::Difference);
    }
    phase.next(0.10);
    const Canvas canvas = canvas_of(kWaxStampCanvas, preset_of(run));
    const Size placed = setup_resize(
        {kWaxStampBase * canvas.constant_width, kWaxStampBase * canvas.constant_height},
        run.number("zoom"), photo.copy.size(), true);
    layer.resize(photo.copy, photo.copy, placed);
    if (masked) {
      layer.resize(mask, mask, placed);
    }
    const Size img = photo.copy.size();
    const Placement at =
        setup_location(img, canvas.size, run.number("centerh"), run.number("centerv"),
                       {canvas.size.w / 2 - img.w / 2, canvas.size.h / 2 - img.h / 2});
    Image stamp = run.create(canvas.size);
    layer.copyTo(photo.copy, stamp, at.from(), at.at);
    photo.copy.reset();
    Image alpha = run.create(canvas.size);
    layer.convert_rgb_to_bw(alpha, alpha);
    if (!masked) {
      mask = run.create(img);
      layer.fill(mask, kWhite);
      layer.convert_rgb_to_bw(mask, mask);
    }
    layer.copyTo(mask, alpha, at.from(), at.at);
    mask.reset();
    phase.next(0.10);
    // The scene outside the cut-out, its foreground in front, then the tint.
    layer.absdiff(alpha, 255, alpha);
    const Handle scene = load_scene(run, "backgroundImg", canvas.size);
    layer.blend_mask(stamp, scene, alpha, stamp);
    alpha.reset();
    layer.blend_mask(stamp, scene, load_scene(run, "backgroundImgMask", canvas.size), stamp);
    {
      Image colour = run.create(canvas.size);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      layer.blend(colour, stamp, stamp, BlendMode::GrainMerge);
    }
    layer.blend_mask(stamp, scene, load_scene(run, "backgroundImgMask2", canvas.size), stamp);
    store_canvas(run, stamp, photo_size);
  });
}

void dices(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    phase.next(0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size photo_size = run.size_of(photo.loaded);
    phase.next(0.10);
    const Preset preset = preset_of(run);
    const Size canvas = kDicesCanvas.at(preset);
    const double zoom = run.number("zoom");
    // The shorter side becomes 950 "hd" pixels times `zoom`; a square photo is fitted by width.
    const Size size = photo_size.h < photo_size.w
                          ? Size{950 * canvas.h / 1920 * zoom * photo_size.w / photo_size.h,
                                 950 * canvas.h / 1920 * zoom}
                          : Size{950 * canvas.w / 2233 * zoom,
                                 950 * canvas.w / 2233 * zoom * photo_size.h / photo_size.w};
    layer.resize(photo.copy, photo.copy, size);
    phase.next(0.3);
    const Placement at =
        setup_location(photo.copy.size(), canvas, run.number("centerh"), run.number("centerv"),
                       {kDicesAnchor.x * canvas.w / 2233, kDicesAnchor.y * canvas.h / 1920});
    Image out = run.create(canvas);
    layer.copyTo(photo.copy, out, at.from(), at.at);
    photo.copy.reset();
    phase.next(0.2);
    const Piece piece = kDicesPiece.at(preset);
    layer.copyTo(out, out, piece.from, piece.to);
    phase.next(0.1);
    const Handle scene = load_scene(run, "backgroundImg", canvas);
    layer.blend(out, scene, out, run.blend());
    phase.next(0.1);
    layer.blend_mask(out, scene, load_scene(run, "backgroundImgMask", canvas), out);
    phase.next(0.1);
    store_canvas(run, out, photo_size);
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

void arcade_console(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    phase.next(0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size photo_size = run.size_of(photo.loaded);
    phase.next(0.80);
    pixel_art(run, photo.copy, photo_size);
    const Preset preset = preset_of(run);
    const Size canvas_size = kArcadeCanvas.at(preset);
    Image canvas = run.create(canvas_size);
    auto_perspective(layer, photo.copy, canvas, preset, kArcadeScreen, run.number("zoom"), 300,
                     run.number("centerh"), run.number("centerv"), photo.copy.size());
    photo.copy.reset();
    const Handle scene = load_scene(run, "backgroundImg", canvas_size);
    layer.blend(canvas, scene, canvas, BlendMode::Multiply);
    Image mask = run.clone(load_scene(run, "backgroundImgMask", canvas_size));
    layer.blend_mask(canvas, scene, mask, canvas);
    store_canvas(run, canvas, photo_size);
  });
}

}  // namespace

void add_scene_effects(EffectTable& table) {
  table.add("wax_stamp_3", wax_stamp_3);
  table.add("dices", dices);
  table.add("arcade_console", arcade_console);
}

}  // namespace efx
