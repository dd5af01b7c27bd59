// Print, relief and colour filters: etchings, halftone and printer looks, relief and sketch,
// contour maps, fibres, negatives, white balance and wash smoothing. None of them tiles.
#include "efx/filters/print.hpp"

#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

// Gives the photo the look of a print, a relief or a changed colouring. The effects read their
// numbers before the first frame, and most pass a worker to three_phase_frame, which calls it with
// the photo as source and a result that starts as a copy of it. The map displacement and the
// fibres run frame_loop with scopes of their own, as they need an extra load or an extra phase.
// The engraving here serves two effects; it fills result before laying source over it, so the two
// must be different images.
void _etching(Run& run, Handle source, Handle result, const StompLines& lines, BlendMode mode) {
  run.layer.color_stomp(source, result, kWhite, lines.length1, lines.length2, lines.angle,
                        lines.displacev);
  run.layer.blend(source, result, result, mode);
}

namespace {

// The order is that of the fields in StompLines. All four are doubles, so a swapped pair would
// still compile and quietly change the engraving.
StompLines stomp_lines(const Run& run) {
  return {run.number("length1"), run.number("length2"), run.number("angle"),
          run.number("displacev")};
}

void etching(Run& run) {
  const StompLines lines = stomp_lines(run);
  const BlendMode mode = run.blend();
  three_phase_frame(
      run, [&](Handle source, Handle result) { _etching(run, source, result, lines, mode); });
}

void etching_watercolor(Run& run) {
  const double intensity = run.number("intensity");
  const StompLines lines = stomp_lines(run);
  const BlendMode mode = run.blend();
  three_phase_frame(run, [&](Handle source, Handle result) {
    // The wash needs an image of its own: result still holds the plain photo here, and _etching
    // overwrites result before it blends its source back in.
    Image washed = run.clone(source);
    newbilateral(run, result, washed, intensity, 2);
    _etching(run, washed, result, lines, mode);
    run.layer.brightness_contrast(result, 1.1, -10);
  });
}

void negative(Run& run) {
  const double thresh = run.number("thresh");
  // Takes the distance of each value from thresh, which is a plain inversion only at 255: there
  // 200 becomes 55, while with 128 it becomes 72 and 128 itself becomes 0. A thresh of 0 changes
  // nothing.
  three_phase_frame(
      run, [&](Handle source, Handle result) { run.layer.absdiff(source, thresh, result); });
}

void newsprint(Run& run) {
  // Round dots are the fallback, for an unset sprite as well as for any text but "Square".
  const DotShape shape = run.text_or("sprite", "") == "Square" ? DotShape::square : DotShape::round;
  const double cell = run.number("w");
  const Screen screen{{cell, cell}, run.number("angle")};
  const Colour ink = run.colour("b0", "g0", "r0");
  const Colour paper = run.colour("b1", "g1", "r1");
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.newsprint(source, result, shape, screen, ink, paper);
  });
}

// The photo seen through a texture: the texture's top-left corner where it is larger than the
// photo both ways, else its repeats, as the displacement map.
void screen(Run& run) {
  const double sx = run.number("sX");
  const double sy = run.number("sY");
  three_phase_frame(run, [&](Handle source, Handle result) {
    ImageLayer& layer = run.layer;
    const Handle texture = layer.load_image("res1");
    const Size photo = run.size_of(source);
    const Size cloth = run.size_of(texture);
    Image canvas = run.create(photo);
    // Both comparisons are strict, because the cut needs a texture that covers the photo. An 800
    // by 600 photo takes the corner of a 1000 by 700 texture, but tiles one of 1000 by 600.
    if (photo.w < cloth.w && photo.h < cloth.h) {
      layer.trim(texture, canvas, {0, 0, photo.w, photo.h});
    } else {
      layer.tile(texture, canvas, photo, 0, 0);
    }
    layer.displacement(source, canvas, result, sx, sy);
  });
}

// The photo displaced through a softened map, loaded before the photo, and, with `compose_with_map`
// 1, the map laid over it and a brightened copy mixed in.
void displacement(Run& run) {
  const double sx = run.number("sX");
  const double sy = run.number("sY");
  // One is added so that a blur_smooth of 0 still gives the blur a size of 1.
  const double softening = run.number("blur_smooth") + 1;
  const bool with_map = run.is_one("compose_with_map");
  // The luminosity and the mode are looked up only when the map is laid over the picture;
  // otherwise the values given here go unused.
  const double luminosity = with_map ? run.number("luminosity") : 0;
  const BlendMode mode = with_map ? run.blend() : BlendMode::Multiply;
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    Asset map = load_asset(run, "res1");
    Asset photo = load_asset(run, "userPhotoSrc");
    phase.next(0.80);
    const Handle source = photo.loaded;
    const Handle result = photo.copy;
    layer.resize(map.copy, map.copy, run.size_of(source));
    {
      // Softened in a clone, since the overlay further down needs the map with its detail intact.
      Image soft = run.clone(map.copy);
      layer.blur(soft, soft, softening);
      layer.displacement(source, soft, result, sx, sy);
    }
    if (with_map) {
      // Cloned before the overlay, so it holds the displaced photo without the map. A clone taken
      // afterwards would bring the map into the last blend from both sides.
      Image brightened = run.clone(result);
      layer.blend(result, map.copy, result, BlendMode::Overlay);
      layer.brightness_contrast(brightened, 1, luminosity);
      layer.blend(brightened, result, result, mode);
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, photo.copy);
  });
}

void matrixprinter(Run& run) {
  const double max_thickness = run.number("max_thickness");
  const Size cell{run.number("w"), run.number("h")};
  const double spacing = run.number("spacing");
  const Colour ink = run.colour("b0", "g0", "r0");
  const Colour paper = run.colour("b1", "g1", "r1");
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.matrixprinter(source, result, max_thickness, cell, spacing, ink, paper);
  });
}

void light_relief(Run& run) {
  // Listed in the order the layer takes them. The worker passes them by index, so an entry added
  // or moved here has to be followed there.
  const double values[] = {run.number("ambient_light"),
                           run.number("specular_lightness"),
                           run.number("specular_size"),
                           run.number("light_smoothness"),
                           run.number("darkness"),
                           run.number("xl"),
                           run.number("yl"),
                           run.number("zl")};
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.light_relief(source, result, values[0], values[1], values[2], values[3], values[4],
                           values[5], values[6], values[7]);
  });
}

void sketch_bw(Run& run) {
  const double size = run.number("size");
  const double amplitude = run.number("amplitude");
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.sketch_bw(source, result, size, amplitude);
  });
}

void topographic(Run& run) {
  const double edges = run.number("edges");
  three_phase_frame(run, [&](Handle source, Handle result) {
    ImageLayer& layer = run.layer;
    // Receives the contours, while result, smoothed and quantized, stays behind as the ground. The
    // smoothing comes before the quantizing so that fine noise does not fray the borders between
    // levels.
    Image lines = run.clone(source);
    newbilateral(run, result, result, 20, 2);
    layer.quantize(result, result, 64);
    layer.topographic(result, lines, edges);
    // The contours go to 8 bits and three channels to match the ground. Multiplying then keeps the
    // ground where they are white and darkens it where they are dark.
    layer.convert_to_char(lines, lines, 1);
    layer.convert_bw_to_rgb(lines, lines);
    layer.blend(lines, result, result, BlendMode::Multiply);
  });
}

void monochrome(Run& run) {
  const double thresh = run.number("thresh");
  // Every kind of dithering, "floyd" included, depends on the layer providing dither_atkinson.
  // Without it the plain threshold is used, and contrast and brightness are not even read.
  const bool dithered = run.is_set("dither_algo") && run.layer.provides(Optional::dither_atkinson);
  const std::string algo = dithered ? run.text("dither_algo") : "";
  const double contrast = dithered ? run.number("contrast") : 1;
  const double brightness = dithered ? run.number("brightness") : 0;
  three_phase_frame(run, [&](Handle, Handle result) {
    ImageLayer& layer = run.layer;
    layer.convert_rgb_to_bw(result, result);
    if (dithered) {
      layer.brightness_contrast(result, contrast, brightness);
    }
    if (algo == "atkinson") {
      layer.dither_atkinson(result, result, thresh);
    } else if (algo == "floyd") {
      layer.dither(result, result, thresh);
    } else {
      // Also reached with dithering on and an algorithm of some other name; contrast and
      // brightness have then been applied already.
      layer.threshold(result, result, 0, thresh);
    }
    layer.convert_bw_to_rgb(result, result);
  });
}

void whitebalance(Run& run) {
  const double size = run.number("size");
  three_phase_frame(run, [&](Handle source, Handle result) {
    // The setting runs against the layer's argument: size 1 passes 100 and size 100 passes 1. From
    // 101 upwards it would pass zero or less.
    run.layer.whitebalance(source, result, 101 - size);
  });
}

void bilateral(Run& run) {
  const double intensity = run.number("intensity");
  const double iters = run.number_or("iters", 2);
  three_phase_frame(run, [&](Handle source, Handle result) {
    newbilateral(run, source, result, intensity, iters);
  });
}

void color_stomp(Run& run) {
  const Colour colour = run.colour("b0", "g0", "r0");
  const StompLines lines = stomp_lines(run);
  // Unlike _etching, this uses the chosen colour instead of white and does not blend the photo
  // back in.
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.color_stomp(source, result, colour, lines.length1, lines.length2, lines.angle,
                          lines.displacev);
  });
}

// Four phases: load, fibres, the optional blend of the photo over them, store.
void rodilius(Run& run) {
  const double values[] = {run.number("orientations"), run.number("length"),
                           run.number("thickness"), run.number("amplitude"),
                           run.number("bright_boost")};
  const bool over_photo = run.is_one("comp_orig_img");
  frame_loop(run, [&] {
    Scope phase(run.layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    phase.next(0.80);
    run.layer.rodilius(photo.loaded, photo.copy, values[0], values[1], values[2], values[3],
                       values[4]);
    phase.next(0.10);
    // The fibres were written to the copy, so photo.loaded still holds the photo for this blend.
    // The mode is looked up only when the blend is wanted.
    if (over_photo) {
      run.layer.blend(photo.loaded, photo.copy, photo.copy, run.blend());
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, photo.copy);
  });
}

}  // namespace

void add_print_effects(EffectTable& table) {
  table.add("etching", etching);
  table.add("etching_watercolor", etching_watercolor);
  table.add("negative", negative);
  table.add("newsprint", newsprint);
  table.add("screen", screen);
  table.add("matrixprinter", matrixprinter);
  table.add("light_relief", light_relief);
  table.add("sketch_bw", sketch_bw);
  table.add("topographic", topographic);
  table.add("monochrome", monochrome);
  table.add("whitebalance", whitebalance);
  table.add("bilateral", bilateral);
  table.add("color_stomp", color_stomp);
  table.add("displacement", displacement);
  table.add("rodilius", rodilius);
}

}  // namespace efx
