// Sketch, tape and region filters: pencil layers on paper, an analogue video-tape look, flat
// colour regions, and boxes.
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The pencil's tone curve: through about (0, 0), (170, 120) and (255, 254).
Image tone_curve(Run& run) {
  Image lut = run.create({1, 256});
  for (int i = 0; i < 256; ++i) {
    const double y = -0.0083 * i * (i - 255) + 0.0117 * i * (i - 170);
    run.layer.fill_lut(lut, Colour::grey(y), i, i, 0);
  }
  return lut;
}

// A pencil drawing: layers of the photo thresholded at falling levels, each textured with the
// paper (or its mirror image) and toned by the pencil's curve, multiplied onto the paper, then
// darkened by the photo's edges. `result` starts black.
void _sketch(Run& run, Handle source, Handle result, double blur, double scale, BlendMode mode) {
  ImageLayer& layer = run.layer;
  const double iters = run.number("iters");
  if (!(iters >= 1)) {
    throw Error("parameter 'iters' must be 1 or more, the number of pencil layers");
  }
  const int layers = whole_count(iters);
  const bool grey = run.is_one("desaturate");
  Scope phase(layer, 0.4);
  const Size size = run.size_of(result);
  Image paper = run.create(size);
  layer.tile(layer.load_image("res1"), paper, size, 0, 0);
  Image flipped = run.create(size);
  layer.flip(paper, flipped, 1);
  Image grey_photo = run.create(size);
  layer.convert_rgb_to_bw(source, grey_photo);
  Image pencil = run.clone(grey_photo);
  if (grey) {
    layer.convert_rgb_to_bw(flipped, flipped);
    layer.convert_rgb_to_bw(paper, paper);
    layer.convert_rgb_to_bw(result, result);
  }
  phase.next(0.6);
  Scope inner(layer, 0.2);
  layer.blend(paper, result, result, BlendMode::Addition);
  const Image curve = tone_curve(run);
  const double step = (220.0 - 80.0) / layers;
  inner.next(0.8);
  for (int i = 1; i <= layers; ++i) {
    Scope one(layer, 1.0 / layers);
    layer.threshold(grey_photo, pencil, 0, 220 - i * step);
    if (!grey) {
      layer.convert_bw_to_rgb(pencil, pencil);
      layer.blend(source, pencil, pencil, BlendMode::Multiply);
    }
    layer.blend(i > 5 && i % 2 == 0 ? paper : flipped, pencil, pencil, mode);
    if (grey) {
      layer.convert_bw_to_rgb(pencil, pencil);
      layer.apply_lut(pencil, pencil, curve);
      layer.convert_rgb_to_bw(pencil, pencil);
    } else {
      layer.apply_lut(pencil, pencil, curve);
    }
    layer.blend(pencil, result, result, BlendMode::Multiply);
  }
  if (grey) {
    layer.convert_bw_to_rgb(result, result);
  }
  inner.close();
  // Dark edges on white.
  layer.gradient_norm(source, pencil, blur, scale);
  layer.absdiff(pencil, 255, pencil);
  layer.convert_bw_to_rgb(pencil, pencil);
  const bool tinted = run.is_one("colortrace");
  Image tint;
  if (tinted) {
    tint = run.create(size);
    layer.fill(tint, run.colour("b0", "g0", "r0"));
    layer.blend(tint, result, result, mode);
  }
  if (run.is_set("gn_intensity")) {
    const int passes = whole_count(run.number("gn_intensity"));
    for (int pass = 0; pass < passes; ++pass) {
      layer.apply_lut(pencil, pencil, curve);
    }
  }
  if (tinted) {
    layer.blend(tint, pencil, pencil, BlendMode::Overlay);
  }
  layer.blend(pencil, result, result, BlendMode::Multiply);
}

void sketch(Run& run) {
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _sketch(run, source, result, run.number("blur"), run.number("scale"),
                            run.blend());
                  },
                  {.result = ResultImage::black, .tiles = TileOutput{TileStart::black, {}}});
}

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
  two_phase_loop(run, [&](Asset& photo) {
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
  two_phase_loop(run, [&](Asset& photo) {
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
  table.add("sketch", sketch);
  table.add("vhs", vhs);
  table.add("segment", segment);
  table.add("boxes", boxes);
}

}  // namespace efx
