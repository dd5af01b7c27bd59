// The sketch family: the photo as bold dark ink on white, from the length of its colours
// sharpened in repeated passes, optionally thresholded, tinted and mixed with the photo.
#include "efx/filters/ink_sketch.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The chain's start: the colour lengths of the photo at double size.
void doubled_colour_length(ImageLayer& layer, Handle picture, Size size) {
  layer.resize(picture, picture, {size.w * 2, size.h * 2});
  layer.euclidean_norm(picture, picture);
}

// The colour lengths sharpened into strokes `passes` times.
void sharpening_passes(ImageLayer& layer, Handle picture, int passes, double blur) {
  for (int pass = 0; pass < passes; ++pass) {
    sharpening_pass(layer, picture, blur);
  }
}

// The host's tint switches on when any of `b0`, `g0`, `r0` is not 0.
bool tint_wanted(const Run& run) {
  const Colour c = run.colour("b0", "g0", "r0");
  return c.b != 0 || c.g != 0 || c.r != 0;
}

// The ink takes `colour`: added to the drawing, so white paper stays white.
void tint(Run& run, Handle picture, Size size, Colour colour) {
  Image layer_of_colour = run.create(size);
  run.layer.fill(layer_of_colour, colour);
  run.layer.blend(layer_of_colour, picture, picture, BlendMode::Addition);
}

// The tint of the host's colour, then the photo over the drawing in `mode` when asked.
void finish_drawing(Run& run, Handle photo, Handle picture, Size size) {
  if (tint_wanted(run)) {
    tint(run, picture, size, run.colour("b0", "g0", "r0"));
  }
  if (run.is_one("comp_orig_img")) {
    run.layer.blend(photo, picture, picture, run.blend());
  }
}

// A pass of the family: the photo loaded in a scope of 0.10, drawn on its copy `picture` by
// `draw` in the scopes it opens with `scope.next`, and the drawing stored in a last 0.10.
void sketch_frames(
    Run& run,
    const std::function<void(Scope& scope, Handle photo, Handle picture, Size size)>& draw) {
  frame_loop(run, [&] {
    Scope scope(run.layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    draw(scope, photo.loaded, photo.copy, run.size_of(photo.loaded));
    scope.next(0.10);
    save_asset(run, photo.loaded, photo.copy);
  });
}

void hard_sketch(Run& run) {
  sketch_frames(run, [&](Scope& scope, Handle photo, Handle picture, Size size) {
    ImageLayer& layer = run.layer;
    doubled_colour_length(layer, picture, size);
    scope.next(0.20);
    sharpening_passes(layer, picture, whole_count(run.number("strokes")), 2);
    stretch_range(layer, picture);
    scope.next(0.60);
    layer.resize(picture, picture, size);
    layer.convert_to_float(picture, picture, 1);
    {
      Scope smoothing(layer, 0.80);
      const int passes = whole_count(run.number("iter"));
      for (int pass = 0; pass < passes; ++pass) {
        Scope one(layer, 1.0 / passes);
        soften(layer, picture);
      }
    }
    {
      Scope finish(layer, 0.20);
      threshold_drawing(layer, picture, run.number("detail"));
      finish_drawing(run, photo, picture, size);
    }
  });
}

void hard_sketch_2(Run& run) {
  sketch_frames(run, [&](Scope& scope, Handle photo, Handle picture, Size size) {
    ImageLayer& layer = run.layer;
    doubled_colour_length(layer, picture, size);
    scope.next(0.20);
    sharpening_passes(layer, picture, 2, 3);
    stretch_range(layer, picture);
    scope.next(0.60);
    layer.resize(picture, picture, size);
    layer.convert_to_float(picture, picture, 1);
    { Scope no_smoothing(layer, 0.80); }
    {
      Scope finish(layer, 0.20);
      threshold_drawing(layer, picture, 180);
      if (tint_wanted(run)) {
        // A quarter of the photo's mean colour, frame by frame, or the host's colour.
        const Colour colour = run.is_one("autobg")
                                  ? Colour::bgr(layer.meanb(photo) / 4, layer.meang(photo) / 4,
                                                layer.meanr(photo) / 4)
                                  : run.colour("b0", "g0", "r0");
        tint(run, picture, size, colour);
      }
      layer.blend(photo, picture, picture, BlendMode::Darken);
      layer.deblur(picture, picture, run.number("deblur_int"), 20, 20, 0.2);
      layer.convert_to_float(picture, picture, 1);
      soften(layer, picture);
      layer.convert_to_char(picture, picture, 1);
    }
  });
}

void radial_sketch(Run& run) {
  sketch_frames(run, [&](Scope& scope, Handle photo, Handle picture, Size size) {
    ImageLayer& layer = run.layer;
    scope.next(0.10);
    // The photo zoom-blurred and sharpened first, so the strokes radiate.
    layer.radial_blur(picture, picture, 0.05, 70, 1, 1);
    layer.sharpen(picture, 8000, 0);
    doubled_colour_length(layer, picture, size);
    const int passes = whole_count(run.number("strokes"));
    for (int pass = 0; pass < passes; ++pass) {
      sharpening_pass(layer, picture, 2);
      stretch_range(layer, picture);
    }
    scope.next(0.60);
    layer.resize(picture, picture, size);
    layer.convert_to_float(picture, picture, 1);
    const int rounds = whole_count(run.number("iter"));
    for (int round = 0; round < rounds; ++round) {
      soften(layer, picture);
    }
    threshold_drawing(layer, picture, run.number("detail"));
    finish_drawing(run, photo, picture, size);
  });
}

void stencil(Run& run) {
  sketch_frames(run, [&](Scope& scope, Handle photo, Handle picture, Size size) {
    ImageLayer& layer = run.layer;
    scope.next(0.80);
    layer.euclidean_norm(picture, picture);
    sharpening_passes(layer, picture, whole_count(run.number("strokes")), 2);
    layer.convert_to_char(picture, picture, 1);
    layer.normalize_char(picture, picture);
    layer.convert_bw_to_rgb(picture, picture);
    finish_drawing(run, photo, picture, size);
  });
}

}  // namespace

void add_sketch_family_effects(EffectTable& table) {
  table.add("hard_sketch", hard_sketch);
  table.add("hard_sketch_2", hard_sketch_2);
  table.add("radial_sketch", radial_sketch);
  table.add("stencil", stencil);
}

}  // namespace efx
