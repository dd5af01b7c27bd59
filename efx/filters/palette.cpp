// A warp, a deblur, palette colours and a tone adjustment, in the filter frame.
#include <string>
#include <variant>

#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/filter_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// Warps, deblurs, recolours or retones the photo, each effect as a callback run by filter_frame.
// The callback leaves its picture in photo.copy, and the Finish it is paired with chooses how the
// frame ends. The warp and the deblur read photo.loaded and write the copy; the other two work on
// the copy in place, so their steps build on one another.
double shorter_side(Size size) {
  return size.w < size.h ? size.w : size.h;
}

void liquify(Run& run) {
  filter_frame(run, Finish::three_scopes, [&](Asset& photo) {
    Scope scope(run.layer, 0.15);
    const Size size = photo.copy.size();
    const double side = shorter_side(size);
    // The centre is in percent of each axis, radius and intensity in percent of the shorter side:
    // in an 800 by 600 photo, source_x 50 gives 400 and radius 20 gives 120 pixels.
    const Point centre{run.number("source_x") * size.w / 100,
                       run.number("source_y") * size.h / 100};
    const Warp warp =
        warp_of(run.text("mode"), run.text("direction"), centre, run.number("radius") * side / 100,
                run.number("intensity") * side / 100);
    run.layer.liquify(photo.loaded, photo.copy, warp);
  });
}

void deblur(Run& run) {
  filter_frame(run, Finish::three_scopes, [&](Asset& photo) {
    Scope scope(run.layer, 0.75);
    run.layer.deblur(photo.loaded, photo.copy, run.number("amplitude"), run.number("iterations"),
                     run.number("dt"), run.number("reg"));
  });
}

void index_colors(Run& run) {
  filter_frame(run, Finish::three_scopes, [&](Asset& photo) {
    ImageLayer& layer = run.layer;
    Scope scope(layer, 0.25);
    // Scaled from a shorter side of 700 pixels: an intensity of 10 stays 10 there and becomes 20
    // at 1400.
    const double intensity = run.number("intensity") * shorter_side(photo.copy.size()) / 700;
    newbilateral(run, photo.copy, photo.copy, intensity, 3);
    scope.next(0.3);
    const Handle palette = layer.load_image(run.text("palette"));
    layer.index_colors(photo.copy, photo.copy, palette);
    scope.next(0.2);
    if (run.is_one("simulate_stroke")) {
      // Float values carry the three passes without rounding to 8 bits between them.
      layer.convert_to_float(photo.copy, photo.copy, 1);
      for (int pass = 0; pass < 3; ++pass) {
        layer.anisotropic_smooth(photo.copy, photo.copy, 3, 1, 1);
      }
      layer.convert_to_char(photo.copy, photo.copy, 1);
    }
  });
}

// The whole photo adjusted, whatever the person mask says, at its own size.
void bright_contr_gamma(Run& run) {
  filter_frame(run, Finish::store_only, [&](Asset& photo) {
    Scope scope(run.layer, 0.25);
    run.layer.bright_contr_gamma(photo.copy, photo.copy, run.number("brightness"),
                                 run.number("contrast"), run.number("gamma"));
  });
}

}  // namespace

void add_palette_effects(EffectTable& table) {
  table.add("liquify", liquify);
  table.add("deblur", deblur);
  table.add("index_colors", index_colors);
  table.add("bright_contr_gamma", bright_contr_gamma);
}

}  // namespace efx
