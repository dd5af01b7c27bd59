// Palette and adjustment filters in the filter frame.
#include <algorithm>

#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/filter_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

double shorter_side(Size size) {
  return size.w < size.h ? size.w : size.h;
}

void index_colors(Run& run) {
  filter_frame(run, Finish::three_scopes, [&](Asset& photo) {
    ImageLayer& layer = run.layer;
    Scope scope(layer, 0.25);
    const double intensity = run.number("intensity") * shorter_side(photo.copy.size()) / 700;
    newbilateral(run, photo.copy, photo.copy, intensity, 3);
    scope.next(0.3);
    const Handle palette = layer.load_image(run.text("palette"));
    layer.index_colors(photo.copy, photo.copy, palette);
    scope.next(0.2);
    if (run.is_one("simulate_stroke")) {
      layer.convert_to_float(photo.copy, photo.copy, 1);
      for (int pass = 0; pass < 3; ++pass) {
        layer.anisotropic_smooth(photo.copy, photo.copy, 3, 1, 1);
      }
      layer.convert_to_char(photo.copy, photo.copy, 1);
    }
  });
}

}  // namespace

void add_palette_effects(EffectTable& table) {
  table.add("index_colors", index_colors);
}

}  // namespace efx
