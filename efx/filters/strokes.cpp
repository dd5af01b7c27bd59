// Smoothing, edge and stroke filters: pen hairs on paper, frost, strong edges and two smoothers.
#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/painterly.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

void _strokes(Run& run, Handle source, Handle result, const HairSettings& hairs, double smooth,
              double sigma_s) {
  run.layer.strokes(source, result, hairs);
  smoothing_passes(run, result, smooth);
  if (sigma_s > 1) {
    _details(run, result, result, sigma_s, 0.6);
  }
}

void strokes(Run& run) {
  HairSettings hairs;
  hairs.same_colour = run.text_or("pen", "") == "Single";
  hairs.pen = run.colour("b0", "g0", "r0");
  // Larger `minhairs` means more hairs, larger `thresh` fewer: the layer counts the other way.
  hairs.spacing = 50 - run.number("minhairs");
  hairs.max_curviness = run.number("maxcurviness");
  hairs.sensitivity = 255 - run.number("thresh");
  hairs.max_fill = run.number("maxfill");
  hairs.max_end = run.number("maxend");
  hairs.max_gap = run.number("maxgap");
  const bool autobg = run.is_one("autobg");
  const Colour background = autobg ? Colour{} : run.colour("b1", "g1", "r1");
  const double smooth = run.number("smooth");
  const double sigma_s = run.number("sigma_s");
  prepared_frame(run,
                 [&](Handle photo) {
                   // The paper takes the mean colour of this frame's photo, on every tile alike.
                   hairs.background = autobg
                                          ? Colour{run.layer.meanb(photo), run.layer.meang(photo),
                                                   run.layer.meanr(photo)}
                                          : background;
                   return [&](Handle source, Handle result) {
                     _strokes(run, source, result, hairs, smooth, sigma_s);
                   };
                 },
                 {.tiles = TileOutput{}});
}

}  // namespace

void add_stroke_effects(EffectTable& table) {
  table.add("strokes", strokes);
}

}  // namespace efx
