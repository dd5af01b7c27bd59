// Ink and print looks from the extended difference of Gaussians, and a bronze relief, in the
// filter frame.
#include "efx/filters/filter_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The XDoG settings of the host's numbers: the scale follows the photo's shorter side (a
// portrait's width over 750, otherwise the height over 500) and both settings count down, so
// that a larger `sigma` gives finer lines and a larger `phi` softer ones.
XDoG xdog_settings(const Run& run, Size photo) {
  const double scale = 5.0 - run.number("sigma");
  return {.sigma = photo.w < photo.h ? photo.w * scale / 750 : photo.h * scale / 500,
          .k = 1.6,
          .threshold = run.number("threshold"),
          .sharpen = run.number("sharpen"),
          .phi = std::max(0.0, 20 - run.number("phi"))};
}

void extended_dog(Run& run) {
  filter_frame(run, Finish::three_scopes, [&](Asset& photo) {
    ImageLayer& layer = run.layer;
    Scope scope(layer, 0.15);
    layer.convert_rgb_to_bw(photo.copy, photo.copy);
    layer.convert_to_float(photo.copy, photo.copy, 1.0 / 255);
    scope.next(0.3);
    layer.xDoG(photo.copy, photo.copy, xdog_settings(run, photo.copy.size()), run.number("iter"));
    scope.next(0.15);
    layer.convert_to_char(photo.copy, photo.copy, 255);
    layer.convert_bw_to_rgb(photo.copy, photo.copy);
  });
}

void three_tone(Run& run) {
  filter_frame(run, Finish::three_scopes, [&](Asset& photo) {
    Scope scope(run.layer, 0.15);
    const ThreeTone tones{run.number("tone_thresh"), run.number("color_spread"),
                          run.number("low_color"),   run.number("high_color"),
                          run.number("hue"),         run.number("saturation")};
    run.layer.three_tone(photo.loaded, photo.copy, tones, xdog_settings(run, photo.copy.size()));
  });
}

void bronce(Run& run) {
  filter_frame(run, Finish::one_scope, [&](Asset& photo) {
    ImageLayer& layer = run.layer;
    Scope scope(layer, 0.10);
    Image relief = run.clone(photo.copy);
    layer.light_relief(relief, relief, run.number("ambient_light"), 0.3, 0.3, 0,
                       1.1 - run.number("detail"), 0.5, 0.5, 5);
    scope.next(0.1);
    // A grey difference layer, laid over the photo in hard light and then in dodge.
    layer.blend(relief, photo.copy, relief, BlendMode::Difference);
    layer.convert_rgb_to_bw(relief, relief);
    layer.convert_bw_to_rgb(relief, relief);
    layer.brightness_contrast(relief, run.number("contrast"), run.number("brightness") * 2);
    layer.blend(relief, photo.copy, photo.copy, BlendMode::Hardlight);
    layer.blend(relief, photo.copy, photo.copy, BlendMode::Dodge);
  });
}

}  // namespace

void add_ink_print_effects(EffectTable& table) {
  table.add("extended_dog", extended_dog);
  table.add("three_tone", three_tone);
  table.add("bronce", bronce);
}

}  // namespace efx
