// Check effects that run one operation of the layer on the photo with fixed settings, so that its
// output can be looked at.
#include <cmath>
#include <string>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/tiling.hpp"

namespace efx {

namespace {

// The mosaic filter: tiles of W / (101 - `tileSize`) pixels, W the photo's width.
void mosaic3(Run& run) {
  two_phase_loop(run, [&](Asset& photo) {
    const Size size = run.size_of(photo.loaded);
    const double scale = run.number("tileSize");
    if (scale >= 101) {
      throw Error("'tileSize' is " + std::to_string(static_cast<long long>(std::floor(scale))) +
                  " or more: the mosaic scale is below 101 (100 gives one tile across)");
    }
    const double tile = size.w / (101 - scale);
    const double fill = run.number("fillv");
    const double pad = run.number("padtile");
    const auto worker = [&](Handle source, Handle result) {
      run.layer.mosaic3(source, result, tile, fill, pad);
    };
    Image result;
    if (is_tiled(run)) {
      result = run.create(size);
      split_fun(run, worker, photo.loaded, size, {}, result, grid_of(run));
    } else {
      result = std::move(photo.copy);
      worker(photo.loaded, result);
    }
    save_asset(run, photo.loaded, result);
  });
}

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
  table.add("mosaic3", mosaic3);
  table.add("deblur_test", deblur_test, Calls::once);
  table.add("cimg_sharpen_test", cimg_sharpen_test, Calls::once);
  table.add("hist_match", hist_match, Calls::once);
}

}  // namespace efx
