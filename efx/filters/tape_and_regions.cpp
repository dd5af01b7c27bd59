// Tape and region filters: an analogue video-tape look, flat colour regions, and boxes.
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The tape: each colour channel displaced a little further than the last by the wobble map
// "res1", then blur, scan lines "res3", noise "res2" and grey as asked.
void _vhs(Run& run, Handle source, Handle result) {
  ImageLayer& layer = run.layer;
  Scope phase(layer, 0.8);
  const Size size = run.size_of(result);
  Image map = run.create(size);
  layer.tile(layer.load_image("res1"), map, size, 0, 0);
  {
    // Every channel comes from a displaced copy of the source, so `result` may be `source`.
    Image shifted = run.create(size);
    const double h = run.number("displaceh"), v = run.number("displacev");
    const double extra = run.number("intensity");
    for (int channel = 0; channel < 3; ++channel) {
      layer.displacement(source, map, shifted, h + channel * extra, v + channel * extra);
      layer.setTo_channel(result, shifted, channel, channel);
    }
  }
  const double blur = run.number("blur_intensity");
  if (blur != 0) {
    layer.blur(result, result, blur);
  }
  phase.next(0.2);
  if (run.is_one("scan_lines")) {
    layer.tile(layer.load_image("res3"), map, size, 0, 0);
    layer.blend(map, result, result, BlendMode::Multiply);
  }
  if (run.is_one("white_noise")) {
    layer.resize(layer.load_image("res2"), map, size);
    layer.blend(map, result, result, run.blend());
  }
  if (run.is_one("desaturate")) {
    layer.convert_rgb_to_bw(result, result);
    layer.convert_bw_to_rgb(result, result);
  }
}

void vhs(Run& run) {
  two_phase_frame(run, [&](Handle source, Handle result) { _vhs(run, source, result); },
                  {.result = ResultImage::black, .tiles = TileOutput{}});
}

// Flat colour regions of `src` into `res`, with `photo` laid over them when `comp_orig` is 1.
void _segment(Run& run, Handle src, Handle res, Handle photo) {
  ImageLayer& layer = run.layer;
  Scope phase(layer, 0.9);
  layer.segment(src, res, run.number("thresh"), run.number("colors"),
                static_cast<int>(run.number("otsu")), run.colour("b0", "g0", "r0"));
  phase.next(0.1);
  if (!run.is_one("comp_orig")) {
    return;
  }
  if (run.is_one("desaturate")) {
    Image grey = run.clone(photo);
    layer.convert_rgb_to_bw(grey, grey);
    layer.convert_bw_to_rgb(grey, grey);
    layer.blend(grey, res, res, run.blend());
  } else {
    layer.blend(photo, res, res, run.blend());
  }
}

void segment(Run& run) {
  // Under tiling each tile is segmented into a tile of its own and laid under its own pixels.
  frame_loop(run, [&] {
    { Scope empty(run.layer, 0.10); }
    Scope phase(run.layer, 0.90);
    Asset photo = load_asset(run, "userPhotoSrc");
    Image result;
    if (is_tiled(run)) {
      const Size size = run.size_of(photo.loaded);
      result = run.create(size);
      split_fun(
          run, [&](Handle tile, Handle out) { _segment(run, tile, out, tile); }, photo.loaded, size,
          TileOutput{TileStart::black, {}}, result, grid_of(run));
    } else {
      result = std::move(photo.copy);
      _segment(run, result, result, photo.loaded);
    }
    save_asset(run, photo.loaded, result);
  });
}

void _boxes(Run& run, Handle src, Handle res) {
  run.layer.boxes(src, res, run.number("thresh"), run.number("colors"),
                  static_cast<int>(run.number("drawcont")), run.number("gap"),
                  run.number("thickness"), run.colour("b1", "g1", "r1"),
                  static_cast<int>(run.number("otsu")));
}

void boxes(Run& run) {
  // Over a plane of the background colour, or over the photo, in every tile alike.
  frame_loop(run, [&] {
    { Scope empty(run.layer, 0.10); }
    Scope phase(run.layer, 0.90);
    Asset photo = load_asset(run, "userPhotoSrc");
    const bool on_colour = run.text("background") == "Color";
    const Colour background = on_colour ? run.colour("b0", "g0", "r0") : kBlack;
    Image result;
    if (is_tiled(run)) {
      const Size size = run.size_of(photo.loaded);
      result = run.create(size);
      const TileOutput start{on_colour ? TileStart::colour : TileStart::copy, background};
      split_fun(
          run, [&](Handle tile, Handle out) { _boxes(run, tile, out); }, photo.loaded, size, start,
          result, grid_of(run));
    } else {
      result = std::move(photo.copy);
      if (on_colour) {
        run.layer.fill(result, background);
      }
      _boxes(run, photo.loaded, result);
    }
    save_asset(run, photo.loaded, result);
  });
}

}  // namespace

void add_tape_and_region_effects(EffectTable& table) {
  table.add("vhs", vhs);
  table.add("segment", segment);
  table.add("boxes", boxes);
}

}  // namespace efx
