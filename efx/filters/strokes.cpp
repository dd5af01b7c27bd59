// Smoothing, edge and stroke filters: pen hairs on paper, frost, strong edges and two smoothers.
#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/painterly.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// Draws the hairs from `source` into `result`, then finishes `result` in place: smoothing first,
// so that the detail step works on the smoothed strokes.
void _strokes(Run& run, Handle source, Handle result, const HairSettings& hairs, double smooth,
              double sigma_s) {
  run.layer.strokes(source, result, hairs);
  smoothing_passes(run, result, smooth);
  // The detail step starts above 1, so a `sigma_s` of exactly 1 leaves the strokes as smoothed.
  if (sigma_s > 1) {
    _details(run, result, result, sigma_s, 0.6);
  }
}

void strokes(Run& run) {
  HairSettings hairs;
  // Only the exact text "Single", capital included, turns this on.
  hairs.same_colour = run.text_or("pen", "") == "Single";
  hairs.pen = run.colour("b0", "g0", "r0");
  // Larger `minhairs` means more hairs, larger `thresh` fewer: the layer counts the other way.
  hairs.spacing = 50 - run.number("minhairs");
  hairs.max_curviness = run.number("maxcurviness");
  // Turned round like the spacing: `thresh` 200 gives a sensitivity of 55, and 255 gives 0.
  hairs.sensitivity = 255 - run.number("thresh");
  hairs.max_fill = run.number("maxfill");
  hairs.max_end = run.number("maxend");
  hairs.max_gap = run.number("maxgap");
  const bool autobg = run.is_one("autobg");
  // With `autobg` the colours `b1`, `g1` and `r1` are not read; the empty colour is a filler that
  // the callback below never uses.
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
                   // This worker outlives the call that returns it, so it may refer to the locals
                   // of `strokes` but not to `photo`, a parameter of the enclosing callback that
                   // is gone by then. It sees the background just set because `hairs` is shared by
                   // reference.
                   return [&](Handle source, Handle result) {
                     _strokes(run, source, result, hairs, smooth, sigma_s);
                   };
                 },
                 {.tiles = TileOutput{}});
}

// Works wholly on `result`, which must already hold the photo's pixels; the source is not read.
// Smoothing precedes the relief, so the relief is lit from the smoothed picture, and the deblur
// then sharpens that relief.
void _frost(Run& run, Handle /*source*/, Handle result, double deblur_thick, double smooth,
            double zl) {
  smoothing_passes(run, result, smooth);
  run.layer.light_relief(result, result, 1.0, 1.0, 1.0, 0.01, 1.0, 0.5, 0.5, zl);
  if (deblur_thick > 0) {
    run.layer.deblur(result, result, deblur_thick, 20, 20, 0.1);
  }
}

void frost(Run& run) {
  const double deblur_thick = run.number("deblur_thick");
  const double smooth = run.number("smooth");
  const double zl = run.number("zl");
  two_phase_frame(
      run,
      [&](Handle source, Handle result) { _frost(run, source, result, deblur_thick, smooth, zl); },
      {.tiles = TileOutput{}});
}

// `result` must come in as a copy of `source`: the steps up to the last rework it in place, and
// the closing blend needs the untouched photo beside it.
void _strong_sobel(Run& run, Handle source, Handle result, double bilateral_intensity,
                   double smooth, double bright_boost, BlendMode mode) {
  // The three scopes take 0.3, 0.3 and 0.4, which add up to 1; a new step needs its share taken
  // from these.
  Scope scope(run.layer, 0.3);
  for (int pass = 0; pass < whole_count(bilateral_intensity); ++pass) {
    run.layer.cimg_blur_bilateral(result, result, 10, 7);
  }
  scope.next(0.3);
  run.layer.strong_sobel(result, result);
  // Screening the picture with itself brightens it and keeps black black: on a scale of 0 to 1, a
  // grey of 0.5 becomes 0.75 after one pass and about 0.94 after two.
  for (int pass = 0; pass < whole_count(bright_boost); ++pass) {
    run.layer.blend(result, result, result, BlendMode::Screen);
  }
  scope.next(0.4);
  run.layer.normalize_local(result, result, 10, 25, 0.04, 0.02, 1, 0, 255);
  smoothing_passes(run, result, smooth);
  // The edges go in first and the photo second, which matters for modes that are not symmetric.
  run.layer.blend(result, source, result, mode);
}

void strong_sobel(Run& run) {
  const double bilateral_intensity = run.number("bilateral_intensity");
  const double smooth = run.number("smooth");
  const double bright_boost = run.number("bright_boost");
  const BlendMode mode = run.blend();
  // Each tile works on a copy, so that the last blend reads the untouched photo tile.
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _strong_sobel(run, source, result, bilateral_intensity, smooth, bright_boost,
                                  mode);
                  },
                  {.tiles = TileOutput{TileStart::copy, {}}});
}

// The anisotropic blur both smoothers use, of strength `amplitude`.
void anisotropic_blur(Run& run, Handle source, Handle result, double amplitude) {
  // Only the amplitude varies. A change to another value here alters `smooth_bilateral`,
  // `dream_smooth` and other callers of `_dream_smooth` alike.
  AnisotropicBlur blur;
  blur.sharpness = 0.1;
  blur.anisotropy = 1.0;
  blur.alpha = 1.25;
  blur.sigma = 10;
  blur.amplitude = amplitude;
  blur.dl = 0.8;
  blur.da = 30.0;
  blur.gauss_prec = 2.0;
  blur.interpolation = 0;
  blur.fast_approx = 1;
  run.layer.cimg_blur_anisotropic(source, result, blur);
}

// The blur reads `source` and writes `result`, while the bilateral passes work on `result` alone.
// With `blur_int` at 0 the blur is skipped, so the passes start from whatever the caller put in
// `result`.
void _smooth_bilateral(Run& run, Handle source, Handle result, double blur_int,
                       double bilateral_intensity) {
  if (blur_int > 0) {
    anisotropic_blur(run, source, result, blur_int);
  }
  for (int pass = 0; pass < whole_count(bilateral_intensity); ++pass) {
    run.layer.cimg_blur_bilateral(result, result, 10, 7);
  }
}

void smooth_bilateral(Run& run) {
  const double blur_int = run.number("blur_int");
  const double bilateral_intensity = run.number("bilateral_intensity");
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _smooth_bilateral(run, source, result, blur_int, bilateral_intensity);
                  },
                  {.tiles = TileOutput{}});
}

void dream_smooth(Run& run) {
  const double blur_int = run.number("blur_int");
  const double deblur_int = run.number("deblur_int");
  const double deblur_thick = run.number("deblur_thick");
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _dream_smooth(run, source, result, blur_int, deblur_int, deblur_thick);
                  },
                  {.tiles = TileOutput{}});
}

}  // namespace

// Defined outside the unnamed namespace so that other files can call it; `dream_smooth` above
// relies on its declaration in an included header. With both intensities at 0 or below, `result`
// stays as it was passed.
void _dream_smooth(Run& run, Handle source, Handle result, double blur_int, double deblur_int,
                   double deblur_thick) {
  Scope scope(run.layer, 0.5);
  if (blur_int > 0) {
    anisotropic_blur(run, source, result, blur_int);
  }
  // Opened even when the blur was skipped, so the two halves are taken in either case.
  scope.next(0.5);
  // Here `deblur_int` switches the step and goes in after the thickness; `_frost` switches on the
  // thickness and fixes this argument at 20.
  if (deblur_int > 0) {
    run.layer.deblur(result, result, deblur_thick, deblur_int, 20, 0.1);
  }
}

// `_dream_smooth` is not a table entry itself: it takes images and values that `dream_smooth` gets
// from the run.
void add_stroke_effects(EffectTable& table) {
  table.add("strokes", strokes);
  table.add("frost", frost);
  table.add("strong_sobel", strong_sobel);
  table.add("smooth_bilateral", smooth_bilateral);
  table.add("dream_smooth", dream_smooth);
}

}  // namespace efx
