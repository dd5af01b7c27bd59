// Contour circle filters: circles packed into the photo's regions, filled with a texture.
#include "efx/filters/painterly.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The quick version's fixed settings.
constexpr ContourCircles kPreview{
    .min_height = 5,
    .max_height = 300,
    .min_width = 5,
    .max_width = 300,
    .min_distance = 0,
    .max_distance = 18,
    .max_overlap = 0.7,
    .dilate_tile = 6,
    .max_depth = 100,
    .segmentation = {.sigma_value = 0.9, .k = 1500, .min_size = 200},
    .border_poly = 4,
    .border_thickness = -1,
    .border_blur = 2,
    .fill = 30,
    .min_tile_size = 0.1,
};

void cont_circ2_prev(Run& run) {
  Asset texture, mask;
  prepared_frame(run,
                 [&](Handle) {
                   texture = load_asset(run, "txt");
                   mask = load_asset(run, "txt_mask");
                   return [&](Handle source, Handle result) {
                     Scope scope(run.layer, 0.5);
                     run.layer.cont_circ2_prev(source, result, texture.copy, mask.copy, kPreview,
                                               0);
                     scope.next(0.5);
                   };
                 },
                 {.tiles = TileOutput{}});
}

}  // namespace

void add_contour_circle_effects(EffectTable& table) {
  table.add("cont_circ2_prev", cont_circ2_prev);
}

}  // namespace efx
