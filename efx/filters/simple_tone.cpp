// Simple tone filters, each one operation of the layer on the photo: a threshold, dithering,
// emboss with an optional grey look, brush dabs and colour quantisation.
#include <cmath>

#include "efx/filters/painterly.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

// Smooths `img` in place. The conversion to float stands before the loop and the one to char after
// it, so the passes build on float values and are not rounded in between.
void smoothing_passes(Run& run, Handle img, double count) {
  // Written as a negation so that NaN returns too, along with zero and negative counts; the
  // picture then skips both conversions.
  if (!(count > 0)) {
    return;
  }
  run.layer.convert_to_float(img, img, 1);
  for (int pass = 0; pass < whole_count(count); ++pass) {
    run.layer.anisotropic_smooth(img, img, 3, 1, 2);
  }
  run.layer.convert_to_char(img, img, 1);
}

// Calls `prepare` on the whole loaded photo before any tile is cut, so a value measured there,
// such as a mean colour, is the same for all tiles of that photo.
void prepared_frame(Run& run, const PassWorker& prepare, FrameOptions options) {
  two_phase_loop(run, [&](Asset& photo) {
    const Worker worker = prepare(photo.loaded);
    const Size size = run.size_of(photo.loaded);
    Image result;
    // Tiling needs both the effect's consent and a tiled run; `*options.tiles` is read only after
    // this check.
    if (options.tiles && is_tiled(run)) {
      result = run.create(size);
      split_fun(run, worker, photo.loaded, size, *options.tiles, result, grid_of(run));
    } else {
      // An in-place worker needs the copy, which already holds the photo. The move empties
      // `photo.copy`, so nothing after this line may use it.
      result = options.result == ResultImage::black ? run.create(size) : std::move(photo.copy);
      worker(photo.loaded, result);
    }
    save_asset(run, photo.loaded, result);
  });
}

ImpressionistSettings impressionist_settings(const Run& run) {
  // The order must follow the names given to `choice` below, whose answer is the index: "Radial"
  // is third in both lists, index 2.
  static constexpr Orientation kOrientations[] = {Orientation::value,  Orientation::radius,
                                                  Orientation::radial, Orientation::flowing,
                                                  Orientation::hue,    Orientation::adaptive};
  ImpressionistSettings settings;
  settings.orientation = kOrientations[run.choice(
      "orient", {"Value", "Radius", "Radial", "Flowing", "Hue", "Adaptive"})];
  settings.path = run.text("path");
  // No table stands between here, so the enumerators of `BrushPreset` must be numbered in the
  // order of these names.
  settings.preset = static_cast<BrushPreset>(
      run.choice("preset", {"Round", "Flat", "Bristle", "Dry", "Chalk", "Knife"}));
  settings.size = run.number("size");
  settings.density = run.number("density");
  return settings;
}

namespace {

void threshold(Run& run) {
  const int type = static_cast<int>(run.number("threshold_type"));
  const double level = run.number("threshold_value");
  three_phase_frame(
      run, [&](Handle source, Handle result) { run.layer.threshold(source, result, type, level); });
}

void dither(Run& run) {
  const double scale = run.number("scale");
  three_phase_frame(run,
                    [&](Handle source, Handle result) { run.layer.dither(source, result, scale); });
}

void emboss(Run& run) {
  const double amplitude = run.number("amplitude");
  const bool grey = run.is_one("bw");
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.emboss(source, result, amplitude);
    // Grey comes last, so the relief is still worked out from the coloured source.
    if (grey) {
      run.layer.togray(result, result);
    }
  });
}

// The only effect of these five that passes frame options: it allows tiles and asks for the load
// in the work phase.
void impressionist(Run& run) {
  const ImpressionistSettings settings = impressionist_settings(run);
  three_phase_frame(
      run, [&](Handle source, Handle result) { run.layer.impressionist(source, result, settings); },
      {.tiles = TileOutput{}, .load_in_work_phase = true});
}

// A fractional `colors` is not rounded here: 2.5 hands the layer about 5.66, and 0 hands it 1.
void quantize(Run& run) {
  // `colors` is an exponent: 3 gives eight colours.
  const double div = std::pow(2.0, run.number("colors"));
  three_phase_frame(run,
                    [&](Handle source, Handle result) { run.layer.quantize(source, result, div); });
}

}  // namespace

// The effects sit in the unnamed namespace, so other files reach them only through the names added
// here.
void add_simple_tone_effects(EffectTable& table) {
  table.add("threshold", threshold);
  table.add("dither", dither);
  table.add("emboss", emboss);
  table.add("impressionist", impressionist);
  table.add("quantize", quantize);
}

}  // namespace efx
