// Stained glass and shape painting: the photo rebuilt from flat regions or stamped shapes.
#include <utility>

#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/stained_glass.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

void _internal_stained_glass(Run& run, Handle /*source*/, Handle result, double edges,
                             double enable_shading) {
  run.layer.stained_glass(result, result, edges, static_cast<int>(enable_shading));
}

namespace {

void stained_glass(Run& run) {
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _internal_stained_glass(run, source, result, run.number("edges"),
                                            run.number("enable_shading"));
                  },
                  {.tiles = TileOutput{}});
}

void polygonal(Run& run) {
  if (!run.layer.provides(Optional::polygonal)) {
    stained_glass(run);  // the older layer's way: glass of the unsmoothed photo
    return;
  }
  two_phase_loop(run, [&](Asset& photo) {
    ImageLayer& layer = run.layer;
    const double edges = run.number("edges");
    const int shading = static_cast<int>(run.number("enable_shading"));
    // Facets of a smoothed copy, so that each takes the colour of a calm region.
    Image smoothed = run.clone(photo.loaded);
    for (int pass = 0; pass < 3; ++pass) {
      newbilateral(run, smoothed, smoothed, 3, 1);
    }
    const Size size = run.size_of(photo.loaded);
    Image result;
    if (is_tiled(run)) {
      result = run.create(size);
      split_fun(
          run, [&](Handle tile, Handle out) { layer.polygonal(tile, out, edges, shading); },
          smoothed, size, TileOutput{}, result, grid_of(run));
    } else {
      result = std::move(photo.copy);
      layer.polygonal(smoothed, result, edges, shading);
    }
    save_asset(run, photo.loaded, result);
  });
}

}  // namespace

void add_glass_effects(EffectTable& table) {
  table.add("stained_glass", stained_glass);
  table.add("polygonal", polygonal);
}

}  // namespace efx
