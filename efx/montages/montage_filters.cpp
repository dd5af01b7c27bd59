// Whole-photo filters that sit among the montages and use no scene: a grey photo tinted by one
// colour, a thresholded painting laid over a two-colour gradient, and a mosaic of shock-filtered
// patches.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"

namespace efx {

namespace {

// One picture a call. The grey photo, contrast adjusted, blended over one colour; with a person
// mask only the person is tinted and the grey photo shows around them.
void tint(Run& run) {
  ImageLayer& layer = run.layer;
  Scope phase(layer, 0.10);
  const Handle loaded = layer.load_image_bw("userPhotoSrc");
  // With `cache_disabled` 1 the loaded image itself is worked on.
  Image copy;
  if (!run.is_one("cache_disabled")) {
    copy = run.clone(loaded);
  }
  const Handle picture = copy.handle().id != 0 ? copy.handle() : loaded;
  const Size size = run.size_of(picture);
  Image grey;
  if (run.is_one("userPhotoHasMask")) {
    grey = run.clone(picture);
    layer.convert_bw_to_rgb(grey, grey);
  }
  layer.convert_bw_to_rgb(picture, picture);
  layer.brightness_contrast(picture, run.number("contrast"), 0);
  Image colour = run.create(size);
  layer.fill(colour, run.colour("b0", "g0", "r0"));
  phase.next(0.80);
  layer.blend(picture, colour, picture, run.blend());
  if (grey.handle().id != 0) {
    const Image person = load_person_mask(run, size);
    layer.blend_mask(grey, picture, person, picture);
  }
  phase.next(0.10);
  layer.save_image(picture, "result");
}

// Local normalisation, four passes: the painterly one where the layer has it.
void normalise_four_times(Run& run, Handle img) {
  ImageLayer& layer = run.layer;
  const bool painting = layer.provides(Optional::normalize_local_painting);
  for (int i = 0; i < 4; ++i) {
    if (painting) {
      layer.normalize_local_painting(img, img, 11, 6, 5, 20, 1, 0, 255);
    } else {
      layer.normalize_local(img, img, 60, 10, 5, 20, 1, 0, 255);
    }
  }
}

void gradient_paint(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    phase.next(0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    Image& colours = photo.copy;
    const Size size = run.size_of(photo.loaded);
    // A smoothed painting, thresholded to black and white.
    Image paint = run.clone(colours);
    normalise_four_times(run, paint);
    layer.convert_to_float(paint, paint, 1.0 / 255);
    for (int i = 0; i < 4; ++i) {
      layer.anisotropic_smooth(paint, paint, 7, 1, 1);
    }
    layer.convert_to_char(paint, paint, 255);
    layer.blur(paint, paint, 3 * size.w / 700);
    layer.threshold(paint, paint, 0, run.number("thresh"));
    layer.convert_bw_to_rgb(paint, paint);
    // The photo's hue and saturation at the painting's value, the darker of it and the gradient.
    layer.blend(paint, colours, colours, BlendMode::Value);
    layer.fill_gradient(paint, run.colour("b0", "g0", "r0"), run.colour("b1", "g1", "r1"), 90);
    layer.blend(paint, colours, paint, BlendMode::Darken);
    if (run.is_one("userPhotoHasMask")) {
      Image outside = load_person_mask(run, size);
      layer.absdiff(outside, 255, outside);
      layer.blend_mask(paint, photo.loaded, outside, paint);
    }
    phase.next(0.10);
    layer.save_image(paint, "result");
  });
}

// The photo darkened along the borders of its shock-filtered patches, from `source` into `result`.
void mosaic_worker(Run& run, Handle source, Handle result, double sigma, double iterations) {
  ImageLayer& layer = run.layer;
  Scope phase(layer, 0.1);
  Image borders = run.clone(source);
  phase.next(0.4);
  layer.shock_filter(borders, borders, 1, sigma, 1, iterations);
  phase.next(0.2);
  layer.gradient_norm(borders, borders, 3, 1);
  phase.next(0.1);
  layer.convert_bw_to_rgb(borders, borders);
  phase.next(0.2);
  layer.absdiff(borders, 255, borders);
  layer.blend(borders, source, result, BlendMode::Multiply);
}

void mosaic(Run& run) {
  const double sigma = run.number("str_sigma");
  const double iterations = run.number("iter");
  two_phase_frame(
      run,
      [&](Handle source, Handle result) { mosaic_worker(run, source, result, sigma, iterations); },
      {.tiles = TileOutput{TileStart::in_place, kBlack}});
}

}  // namespace

void add_montage_filters(EffectTable& table) {
  table.add("tint", tint, Calls::once);
  table.add("gradient_paint", gradient_paint);
  table.add("mosaic", mosaic);
}

}  // namespace efx
