// Texture filters: the photo's regions worked together with a texture.
#include "efx/filters/painterly.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

void txt_liquify(Run& run) {
  // Small regions, so that the texture's grain turns from piece to piece.
  constexpr Segmentation kPieces{.sigma_value = 0.5, .k = 1, .min_size = 30};
  constexpr double kPolydist = 4;
  Image texture;
  prepared_frame(run,
                 [&](Handle) {
                   texture = run.clone(run.layer.load_image_alpha("txt"));
                   return [&](Handle source, Handle result) {
                     run.layer.txt_liquify(source, result, texture, kPieces, kPolydist);
                   };
                 },
                 {.result = ResultImage::black, .tiles = TileOutput{}});
}

}  // namespace

void add_texture_effects(EffectTable& table) {
  table.add("txt_liquify", txt_liquify);
}

}  // namespace efx
