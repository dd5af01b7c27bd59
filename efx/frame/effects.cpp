// The effects that live beside the frame's helpers: the template effect, the painting filters,
// the picture frame with its combos, the glow and the host's resize utility.
#include "efx/frame/asset.hpp"
#include "efx/frame/painting.hpp"
#include "efx/frame/picture_frame.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

PaintingSettings painting_settings(const Run& run) {
  PaintingSettings settings{
      run.number("rho"), run.number("sigma"), run.number("dt"), run.number("iter"), {}};
  for (std::size_t i = 0; i < settings.p.size(); ++i) {
    // The array counts from 0 and the names from 1, so p[0] is `p1` and p[6] is `p7`. All seven
    // must be set, even where `_painting_filter` goes on to use just the first three.
    settings.p[i] = run.number("p" + std::to_string(i + 1));
  }
  return settings;
}

// `result` must already hold the photo's pixels, because the steps read and overwrite it.
// Normalisation happens once per call, before or after the smoothing, depending on what the layer
// provides.
void _painting_filter(Run& run, Handle /*source*/, Handle result,
                      const PaintingSettings& settings) {
  ImageLayer& layer = run.layer;
  const auto& p = settings.p;
  const bool newer = layer.provides(Optional::normalize_local_painting);
  Scope painting(layer, 0.80);
  {
    // A newer layer normalises before the smoothing, with three host settings.
    Scope normalise(layer, 0.20);
    if (newer) {
      layer.normalize_local_painting(result, result, p[0], p[1], p[2], 20, 1, 0, 255);
    }
  }
  // The smoothing runs on floats scaled by 1/255, so a channel value of 51 becomes 0.2, and the
  // conversion after the passes multiplies by 255 again. `rho`, `sigma` and `dt` act on that
  // range.
  layer.convert_to_float(result, result, 1.0 / 255);
  // An `iter` of 2.7 gives 2 passes. Below 1 there are none, and the loop body with its division
  // by `passes` is not entered.
  const int passes = whole_count(settings.iter);
  for (int pass = 0; pass < passes; ++pass) {
    Scope one(layer, 1.0 / passes);
    layer.anisotropic_smooth(result, result, settings.rho, settings.sigma, settings.dt);
  }
  layer.convert_to_char(result, result, 255);
  if (!newer) {
    layer.normalize_local(result, result, p[0], p[1], p[2], p[3], static_cast<int>(p[4]), p[5],
                          p[6]);
  }
}

namespace {

void test(Run& /*run*/) {}

void identity(Run& run) {
  Asset photo = load_asset(run, "userPhotoSrc");
  save_asset(run, photo.loaded, photo.copy);
}

// The template worker: copies the source into the result.
void _fun(Run& run, Handle source, Handle result) {
  run.layer.copyTo(source, result, {0, 0, run.layer.get_w(source), run.layer.get_h(source)},
                   {0, 0});
}

void example(Run& run) {
  two_phase_frame(run, [&](Handle source, Handle result) { _fun(run, source, result); },
                  {.result = ResultImage::black, .tiles = TileOutput{}});
}

void painting_filter(Run& run) {
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _painting_filter(run, source, result, painting_settings(run));
                  },
                  {.tiles = TileOutput{}});
}

struct NewPaintingSettings {
  PaintingSettings base;
  double intensity = 0;
  Tool tool = Tool::square;
  double toolsize = 0, erodedilate = 0;
};

// Smooths in place like `_painting_filter`, but without normalisation and with a tool shape and
// size for the passes. `source` is read only in the final blend, so it must be a different image
// from `result` when `comp_orig` is 1.
void _painting_filter_new(Run& run, Handle source, Handle result,
                          const NewPaintingSettings& settings) {
  ImageLayer& layer = run.layer;
  Scope painting(layer, 0.80);
  { Scope tool(layer, 0.20); }
  layer.convert_to_float(result, result, 1.0 / 255);
  const PaintingSettings& base = settings.base;
  const int passes = whole_count(base.iter);
  for (int pass = 0; pass < passes; ++pass) {
    Scope one(layer, 1.0 / passes);
    layer.anisotropic_smooth_new(result, result, base.rho, base.sigma, base.dt, settings.intensity,
                                 settings.tool, settings.toolsize, settings.erodedilate);
  }
  layer.convert_to_char(result, result, 255);
  // The blend mode is looked up only here, so `mode` may stay unset while `comp_orig` is not 1.
  if (run.is_one("comp_orig")) {
    layer.blend(source, result, result, run.blend());
  }
}

void painting_filter_new(Run& run) {
  // Each tile is painted on a copy, so that the blend back reads the unpainted photo tile.
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    // The braces fill the fields by position, so this order must follow the
                    // struct. `choice` returns the index in its list, which is cast straight to
                    // `Tool`; the names must stay in the order of the enum's values.
                    const NewPaintingSettings settings{
                        painting_settings(run), run.number("intensity"),
                        static_cast<Tool>(run.choice("shape", {"Square", "Cross", "Circle"})),
                        run.number("toolsize"), run.number("erodedilate")};
                    _painting_filter_new(run, source, result, settings);
                  },
                  {.tiles = TileOutput{TileStart::copy, {}}});
}

// The photo behind the frame of "res1", after a pre-filter on the working copy.
template <class PreFilter>
void framed(Run& run, const PreFilter& pre_filter) {
  // The filter and `frame_internal` change `copy` in place, which leaves the loaded photo as it
  // was. The filter has to come first, since the framing resizes and crops that same image. `copy`
  // and `out` are released at the end of each round, also when something throws.
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    Image copy = run.clone(photo);
    const Size photo_size = run.size_of(photo);
    const Handle frame = layer.load_image_alpha("res1");
    Image out = run.create(run.size_of(frame));
    pre_filter(copy.handle());
    phase.next(0.80);
    frame_internal(run, copy, frame, out);
    phase.next(0.10);
    // With several frames the result is fitted using the photo's size; a single frame keeps the
    // size of "res1".
    if (run.number("frames") > 1) {
      resize_and_crop(run, out, photo_size, 1);
    }
    layer.save_image(out, "result");
  });
}

void frame(Run& run) {
  framed(run, [](Handle) {});
}

void combo1084(Run& run) {
  framed(run, [&](Handle copy) {
    run.layer.sketch_bw(copy, copy, run.number("size"), run.number("amplitude"));
  });
}

void combo1189(Run& run) {
  framed(run, [&](Handle copy) { run.layer.togray(copy, copy); });
}

void glow(Run& run) {
  three_phase_frame(run, [&](Handle source, Handle result) {
    // The blur gets a buffer of its own, so that `result` is still sharp when `blend_edges`
    // combines the two.
    Image blurred = run.clone(source);
    run.layer.blur(result, blurred, run.number("intensity"));
    run.layer.blend_edges(result, blurred, result, run.number("smoothness"));
  });
}

void resizeAndTrimFile(Run& run) {
  Asset input = load_asset(run, "input");
  const Size resized{run.number("width_resize"), run.number("height_resize")};
  const Size crop{run.number("width_crop"), run.number("height_crop")};
  run.layer.resize(input.copy, input.copy, resized);
  // `x`, `y` and the crop size count in pixels of the resized image. When both sizes agree nothing
  // is cut, and `x` and `y` need not be set.
  if (resized.w != crop.w || resized.h != crop.h) {
    run.layer.trim(input.copy, input.copy, {run.number("x"), run.number("y"), crop.w, crop.h});
  }
  run.layer.save_image(input.copy, "output");
}

}  // namespace

void add_scene_effects(EffectTable& table);

void add_frame_effects(EffectTable& table) {
  // The entries marked `Calls::once` have bodies that use none of the frame helpers; the others go
  // through `two_phase_frame`, `three_phase_frame` or `frame_loop`.
  table.add("test", test, Calls::once);
  table.add("identity", identity, Calls::once);
  table.add("example", example);
  table.add("painting_filter", painting_filter);
  table.add("painting_filter_new", painting_filter_new);
  table.add("frame", frame);
  table.add("combo1084", combo1084);
  table.add("combo1189", combo1189);
  table.add("glow", glow);
  table.add("resizeAndTrimFile", resizeAndTrimFile, Calls::once);
  add_scene_effects(table);
}

}  // namespace efx
