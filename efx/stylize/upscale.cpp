// Enlargement by repeated 2x directional cubic convolution, a large picture in tiles.
#include <cmath>

#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The tiles per side for a picture of `pixels`: none below a million, then 2, 3 and 4.
int dcci_grid(double pixels) {
  return pixels < 1e6 ? 1 : pixels < 4e6 ? 2 : pixels < 9e6 ? 3 : 4;
}

// `source` doubled into `result`, which already has twice its size: whole below a million
// pixels, else in a grid of abutting tiles, each pasted at twice its position.
void dcci2x_wrapper(Run& run, Handle source, Handle result) {
  ImageLayer& layer = run.layer;
  const Size size = run.size_of(source);
  const int g = dcci_grid(size.w * size.h);
  if (g == 1) {
    layer.dcci2x(source, result, 1);
    return;
  }
  Scope all(layer, 1.0);
  const Size tile{std::ceil(size.w / g), std::ceil(size.h / g)};
  Image in = run.create(tile);
  Image out = run.create({2 * tile.w, 2 * tile.h});
  for (int i = 0; i < g; ++i) {
    for (int j = 0; j < g; ++j) {
      Scope one(layer, 1.0 / (g * g));
      const Point at{tile.w * j, tile.h * i};
      const double sw = at.x + tile.w > size.w - 1 ? size.w - at.x : tile.w;
      const double sh = at.y + tile.h > size.h - 1 ? size.h - at.y : tile.h;
      layer.copyTo(source, in, {at.x, at.y, sw, sh}, {0, 0});
      layer.dcci2x(in, out, 1);
      layer.copyTo(out, result, {0, 0, 2 * sw, 2 * sh}, {2 * at.x, 2 * at.y});
    }
  }
}

void dcci(Run& run) {
  ImageLayer& layer = run.layer;
  Scope all(layer, 1.0);
  const Handle photo = layer.load_image("userPhotoSrc");
  Image result = run.clone(photo);
  const double upscale = run.number_or("upscale", 0);
  if (upscale > 0 && upscale < 4) {
    const int rounds = whole_count(upscale);
    Size target = run.size_of(photo);
    for (int round = 0; round < rounds; ++round) {
      Scope one(layer, 1.0 / upscale);
      Scope step(layer, 0.1);
      target = {2 * target.w, 2 * target.h};
      const Image input = run.clone(result);
      layer.resize(result, result, target);
      step.next(0.9);
      dcci2x_wrapper(run, input, result);
    }
  }
  // The enlargement is the photo only scaled: the store scales a person mask to it.
  save_asset(run, photo, result);
}

}  // namespace

void add_upscale_effects(EffectTable& table) {
  table.add("dcci", dcci, Calls::once);
}

}  // namespace efx
