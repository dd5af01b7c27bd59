// A pair of sunglasses in front of the photo: the photo itself, blurred, brightened and tinted,
// is the background, and the glasses stand in its middle with the sharp photo in both lenses.
// The output is the photo window itself, not a scene canvas.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// A private copy of a slot's image.
Image copy_of(Run& run, std::string_view slot) {
  return std::move(load_asset(run, slot).copy);
}

void sunglasses_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Image photo = copy_of(run, "userPhotoSrc");
    const Size frame = photo.size();
    Scope phase(layer, 0.40);
    Image window = cut_window_size(run, std::move(photo), frame, -run.number("centerh"),
                                   -run.number("centerv"), run.number("zoom"));
    const Size out = window.size();
    // The photo in both lenses, multiplied into the glasses and tinted.
    Image glasses = copy_of(run, "backgroundImg");
    const Size drawn = glasses.size();
    const Handle lenses = load_scene(run, "maskOnlyLens", drawn);
    const Colour tint = run.colour("b0", "g0", "r0");
    {
      Image lens = run.create(drawn);
      const Preset preset = preset_of(run);
      for (const Quad& quad : kSunglassesLenses) {
        auto_perspective(layer, window, lens, preset, quad, 1, 300, 0, 0, out);
      }
      layer.blend(lens, glasses, lens, BlendMode::Multiply);
      layer.blend_mask(lens, glasses, lenses, glasses);
      Image colour = run.create(drawn);
      layer.fill(colour, tint);
      layer.blend(colour, lens, lens, BlendMode::Overlay);
      layer.blend_mask(lens, glasses, lenses, glasses);
    }
    // The glasses as wide as the window's shorter side, centred on it.
    const double width = out.w < out.h ? out.w : out.h;
    layer.resize(glasses, glasses, {width, width * drawn.h / drawn.w});
    const Size fitted = glasses.size();
    const Point at{out.w / 2 - fitted.w / 2, out.h / 2 - fitted.h / 2};
    Image glasses_layer = run.create(out);
    layer.copyTo(glasses, glasses_layer, {0, 0, fitted.w, fitted.h}, at);
    glasses.reset();
    // The photo behind them: blurred, screened over itself and burnt with the tint.
    layer.blur(window, window, run.number("blur_size"));
    {
      Image copy = run.clone(window);
      layer.blend(window, copy, window, BlendMode::Screen);
      layer.fill(copy, tint);
      layer.blend(copy, window, window, BlendMode::Burn);
    }
    // Where the glasses' mask is black they cover the photo.
    Image mask = copy_of(run, "backgroundImgMask");
    layer.resize(mask, mask, fitted);
    Image mask_layer = run.create(out);
    layer.fill(mask_layer, kWhite);
    layer.copyTo(mask, mask_layer, {0, 0, fitted.w, fitted.h}, at);
    mask.reset();
    layer.blend_mask(glasses_layer, window, mask_layer, window);
    store_window(run, window, frame);
  });
}

}  // namespace

void add_sunglasses_montages(EffectTable& table) {
  table.add("sunglasses_2", sunglasses_2);
}

}  // namespace efx
