// Contour circle filters: circles packed into the photo's regions, filled with a texture.
#include "efx/filters/edge_preserving.hpp"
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

// Smooths a copy of the source, draws the textured circles on a second copy, blends the two into
// `result` and deblurs that in place. The scope shares 0.3, 0.5 and 0.2 add up to 1, so a changed
// share needs another one changed with it.
void _cont_circ(Run& run, Handle source, Handle result, Handle txt, Handle txt_mask,
                const ContourCircles& settings) {
  // The tile or photo is copied before anything writes to it.
  Image tmp = run.clone(source);
  Scope scope(run.layer, 0.3);
  // Each pass filters the output of the one before, in place, so the smoothing builds up.
  for (int pass = 0; pass < 4; ++pass) {
    newbilateral(run, tmp, tmp, 3, 1);
  }
  scope.next(0.5);
  // The circles get a copy of their own because `tmp` is still needed as the drawer's input and
  // then as the other side of the blend.
  Image drawing = run.clone(tmp);
  run.layer.cont_circ(tmp, drawing, txt, txt_mask, settings);
  run.layer.blend(drawing, tmp, result, BlendMode::Hardlight);
  scope.next(0.2);
  run.layer.deblur(result, result, 2, 10, 10, 0.1);
}

// Starts from the quick version's settings and replaces the ones read below; the size limits,
// distances, `dilate_tile`, `max_depth` and `min_tile_size` stay as in kPreview.
void cont_circ(Run& run) {
  ContourCircles settings = kPreview;
  settings.max_overlap = run.number("max_overlap");
  settings.segmentation = {run.number("sigma_value"), run.number("k"), run.number("min_size")};
  settings.border_poly = run.number("border_poly");
  settings.border_thickness = run.number("border_thickness");
  settings.border_blur = run.number("border_blur");
  settings.fill = run.number("fillv");
  // These live outside the callbacks because the inner one holds them by reference and runs after
  // the outer one has returned; as locals of the outer callback they would be gone by then.
  Asset texture, mask;
  prepared_frame(run,
                 [&](Handle) {
                   texture = load_asset(run, "txt");
                   mask = load_asset(run, "txt_mask");
                   return [&](Handle source, Handle result) {
                     _cont_circ(run, source, result, texture.copy, mask.copy, settings);
                   };
                 },
                 {.result = ResultImage::black, .tiles = TileOutput{}});
}

// Loads the same two assets as cont_circ but passes kPreview unchanged, and leaves the drawing to
// a single layer call.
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
                     // No work follows here; the step brings the shares to 1.
                     scope.next(0.5);
                   };
                 },
                 {.tiles = TileOutput{}});
}

// The shape settings, read once per run; `fill` is -1 for filled shapes and the outline thickness
// otherwise.
struct Packing {
  PackedShape shape = PackedShape::hexagon;
  double fill = 0, maxsize = 0, minsize = 0;
};

// Packs the shapes, then smooths and deblurs `result` in place. It does not lay the background
// itself, so the caller fills `result` before calling.
void _cont_circ2(Run& run, Handle source, Handle result, const Packing& packing, double smooth,
                 double deblur_thickness) {
  Scope scope(run.layer, 0.5);
  run.layer.cont_circ2(source, result, packing.shape, packing.fill, packing.maxsize,
                       packing.minsize);
  scope.next(0.5);
  smoothing_passes(run, result, smooth);
  run.layer.deblur(result, result, deblur_thickness, 10, 20, 0.1);
}

void cont_circ2(Run& run) {
  const std::string name = run.text_or("shape_enum", "");
  // The names must match exactly: "Circle" and "Square" select their shapes, and other text, such
  // as "circle" or an empty name, gives hexagons. `thickness` is read just when `filled` is not
  // one.
  const Packing packing{name == "Circle"   ? PackedShape::circle
                        : name == "Square" ? PackedShape::square
                                           : PackedShape::hexagon,
                        run.is_one("filled") ? -1 : run.number("thickness"), run.number("maxsize"),
                        run.number("minsize")};
  // Read before the frame starts, so the whole photo and its tiles work with the same values.
  const Colour background = run.colour("b0", "g0", "r0");
  const double smooth = run.number("smooth");
  const double deblur_thickness = run.number("deblur_thickness");
  prepared_frame(run,
                 [&](Handle) {
                   return [&](Handle source, Handle result) {
                     // The whole photo's result starts as the photo; every tile starts with the
                     // background.
                     run.layer.fill(result, background);
                     // Has to come after the fill, which would otherwise cover the packed shapes.
                     _cont_circ2(run, source, result, packing, smooth, deblur_thickness);
                   };
                 },
                 {.tiles = TileOutput{TileStart::colour, background}});
}

}  // namespace

// Passes no Calls argument, so these effects take the table's default, unlike the face effects,
// which ask for Calls::once.
void add_contour_circle_effects(EffectTable& table) {
  table.add("cont_circ", cont_circ);
  table.add("cont_circ2_prev", cont_circ2_prev);
  table.add("cont_circ2", cont_circ2);
}

}  // namespace efx
