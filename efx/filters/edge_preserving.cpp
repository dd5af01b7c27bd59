// Edge-preserving stylisation: pencil sketch, stylisation, wash smoothing and detail
// enhancement, each tiled on large photos; the grey look and the texture overlay beside them.
#include "efx/filters/edge_preserving.hpp"

#include "efx/frame/picture_frame.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

// Source and result may be one image, as in the smoothing for polygonal glass.
void newbilateral(Run& run, Handle source, Handle result, double intensity, double iters) {
  Scope scope(run.layer, 0.10);
  scope.next(0.90);
  const int passes = whole_count(iters);
  for (int pass = 0; pass < passes; ++pass) {
    // The division is reached only with at least one pass, so a count of 0 never divides. With the
    // default of 2, each pass takes 0.5 of the 0.90 scope.
    Scope one(run.layer, 1.0 / passes);
    // Later passes read the result, so the smoothing accumulates; reading the source again would
    // discard the pass before.
    run.layer.wash(pass == 0 ? source : result, result, intensity, 0.16);
  }
}

void _details(Run& run, Handle source, Handle result, double sigma_s, double sigma_r) {
  run.layer.details(source, result, sigma_s, sigma_r);
}

namespace {

// The two sigmas are read once per run and handed by value to the workers.
struct Sigmas {
  double spatial = 0;
  double range = 0;
};

Sigmas sigmas(const Run& run) {
  return {run.number("sigma_s"), run.number("sigma_r")};
}

// The optional pass after the pencil sketch and the stylisation: local contrast spread out.
void boost_local_contrast(Run& run, Handle img) {
  // Works in place, so it must follow the filter that fills the image.
  run.layer.normalize_local(img, img, 3, 25, 0.04, 0.02, 1, 0, 255);
}

void _pencilsketch(Run& run, Handle source, Handle result, Sigmas s, double shade_factor, int bw,
                   bool boost) {
  // The filter writes the result from the source, so a boost done earlier would be overwritten.
  run.layer.pencilsketch(source, result, s.spatial, s.range, shade_factor, bw);
  if (boost) {
    boost_local_contrast(run, result);
  }
}

void _stylize(Run& run, Handle source, Handle result, Sigmas s, bool boost) {
  run.layer.stylize(source, result, s.spatial, s.range);
  if (boost) {
    boost_local_contrast(run, result);
  }
}

void _wash(Run& run, Handle source, Handle result, Sigmas s) {
  run.layer.wash(source, result, s.spatial, s.range);
}

// The four filters share one layout: an empty 0.10, loading and work in 0.80, the store in
// 0.10, each tile worked in place.
constexpr FrameOptions kTiledInPlace{.tiles = TileOutput{}, .load_in_work_phase = true};

// The settings are read before the frame starts, so each tile gets the same values. The lambda
// borrows these locals by reference and must not be kept beyond this call.
void pencilsketch(Run& run) {
  const Sigmas s = sigmas(run);
  const double shade_factor = run.number("shade_factor");
  const int bw = run.is_one("bw") ? 1 : 0;
  const bool boost = run.is_one("boost");
  three_phase_frame(
      run,
      [&](Handle source, Handle result) {
        _pencilsketch(run, source, result, s, shade_factor, bw, boost);
      },
      kTiledInPlace);
}

void stylize(Run& run) {
  const Sigmas s = sigmas(run);
  const bool boost = run.is_one("boost");
  three_phase_frame(
      run, [&](Handle source, Handle result) { _stylize(run, source, result, s, boost); },
      kTiledInPlace);
}

void wash(Run& run) {
  const Sigmas s = sigmas(run);
  three_phase_frame(
      run, [&](Handle source, Handle result) { _wash(run, source, result, s); }, kTiledInPlace);
}

// The sigmas are passed on as two plain numbers because the worker is declared in the header,
// while the struct that pairs them is private to this file.
void details(Run& run) {
  const Sigmas s = sigmas(run);
  three_phase_frame(
      run, [&](Handle source, Handle result) { _details(run, source, result, s.spatial, s.range); },
      kTiledInPlace);
}

void togray(Run& run) {
  two_phase_frame(run, [&](Handle source, Handle result) { run.layer.togray(source, result); });
}

// Unlike the four tiled filters, this asks the frame for a black result image and leaves the tile
// setting empty. The mirror switch reaches the worker as 1 or 0.
void compose(Run& run) {
  const double zoom = run.number("zoom");
  const double transparency = run.number("transparency");
  const double mirror = run.is_one("mirror") ? 1 : 0;
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _compose(run, source, result, zoom, transparency, mirror);
                  },
                  {.result = ResultImage::black, .tiles = {}});
}

}  // namespace

// The effect functions sit in the unnamed namespace, so other files reach them only through these
// table entries.
void add_edge_preserving_effects(EffectTable& table) {
  table.add("pencilsketch", pencilsketch);
  table.add("stylize", stylize);
  table.add("wash", wash);
  table.add("details", details);
  table.add("togray", togray);
  table.add("compose", compose);
}

}  // namespace efx
