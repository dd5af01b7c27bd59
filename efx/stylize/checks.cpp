// Check effects that run one operation of the layer on the photo with fixed settings, so that its
// output can be looked at.
#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

void deblur_test(Run& run) {
  Scope all(run.layer, 1.0);
  const Handle photo = run.layer.load_image("userPhotoSrc");
  Image result = run.create(run.size_of(photo));
  run.layer.deblur(photo, result, run.number("intensity"), 10, 20, 0.1);
  save_asset(run, photo, result);
}

// Sharpening passes of the check effect and of the adjustment chain: below 3 the amplitude is
// 100 per unit of strength, from 3 on 300.
double sharpening_amplitude(double strength) {
  return strength < 3 ? 100 * strength : 300;
}

void cimg_sharpen_test(Run& run) {
  Scope all(run.layer, 1.0);
  const Handle photo = run.layer.load_image("userPhotoSrc");
  Image result = run.clone(photo);
  const double intensity = run.number("intensity");
  const double amplitude = sharpening_amplitude(intensity);
  run.set("amplitude", amplitude);
  for (int pass = 0; pass < whole_count(intensity); ++pass) {
    if (intensity > 1) {
      run.layer.median(result, result, 3);
    }
    run.layer.cimg_sharpen(result, result, {.amplitude = amplitude, .type = 0, .edge = 1});
  }
  save_asset(run, photo, result);
}

void hist_match(Run& run) {
  Scope all(run.layer, 1.0);
  const Asset above = load_asset(run, "arriba");
  const Asset below = load_asset(run, "abajo");
  Image result = run.create(run.size_of(above.loaded));
  run.layer.hist_match(above.loaded, below.loaded, result);
  save_asset(run, above.loaded, result);
}

}  // namespace

void add_check_effects(EffectTable& table) {
  table.add("deblur_test", deblur_test, Calls::once);
  table.add("cimg_sharpen_test", cimg_sharpen_test, Calls::once);
  table.add("hist_match", hist_match, Calls::once);
}

}  // namespace efx
