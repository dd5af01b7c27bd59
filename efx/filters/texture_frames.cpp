// Texture and frame filters on the photo at its own size, in the plain frame: lines, ice, a
// frame picture and a hard cartoon.
#include <cmath>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// A scene picture of the slot, as a working copy resized to the photo.
Image fitted_slot(Run& run, std::string_view slot, Size size) {
  // Only the working copy is resized, so the host's loaded picture keeps its size. The picture is
  // stretched to `size` without regard to its aspect.
  Asset picture = load_asset(run, slot);
  run.layer.resize(picture.copy, picture.copy, size);
  // A plain return would not move a member out of a local struct, hence the explicit move.
  return std::move(picture.copy);
}

// Brings a video frame back to the photo's size and stores it.
void store_frame(Run& run, Handle output, Size size) {
  if (run.number_or("frames", 1) > 1) {
    resize_and_crop(run, output, size, 1);
  }
  run.layer.save_image(output, "result");
}

// A copy of the photo is boosted in contrast and smoothed so that fine texture fades, its gradient
// gives bright lines on black, and the tinted lines are laid over the photo, which has stayed
// unchanged until then.
void color_lines(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    { Scope empty(layer, 0.10); }
    Scope scope(layer, 0.20);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = photo.copy.size();
    Image lines = run.clone(photo.copy);
    scope.next(0.5);
    {
      Scope contrast(layer, 0.1);
      layer.brightness_contrast(lines, run.number("contrast"), run.number("brightness"));
    }
    // The smoothing works on floats from 0 to 1; the factor 255 after the rounds brings the levels
    // back to bytes.
    layer.convert_to_float(lines, lines, 1.0 / 255);
    {
      Scope rounds(layer, 0.3);
      const int passes = whole_count(run.number("iter"));
      for (int pass = 0; pass < passes; ++pass) {
        // Each pass takes an equal share, 0.25 for four passes; with no passes this division is
        // not reached.
        Scope one(layer, 1.0 / passes);
        layer.anisotropic_smooth(lines, lines, 7, 1, 1);
      }
    }
    layer.convert_to_char(lines, lines, 255);
    scope.next(0.1);
    layer.gradient_norm(lines, lines, 3, 1);
    layer.convert_bw_to_rgb(lines, lines);
    scope.next(0.1);
    {
      Image colour = run.create(size);
      layer.fill(colour, run.colour("b0", "g0", "r0"));
      // White takes the colour and black stays black, so the Lighten below leaves the photo as it
      // is between the lines.
      layer.blend(lines, colour, lines, BlendMode::Multiply);
    }
    scope.next(0.2);
    layer.blend(lines, photo.copy, photo.copy, BlendMode::Lighten);
    lines.reset();
    if (run.is_one("userPhotoHasMask")) {
      // The mask feathered in proportion to the photo's width.
      Asset mask = load_asset(run, "userPhotoMask");
      layer.blur(mask.copy, mask.copy, 7 * size.w / 1920);
      // White in the mask selects the second image: the lines stay on the person and the loaded
      // photo returns elsewhere.
      layer.blend_mask(photo.loaded, photo.copy, mask.copy, photo.copy);
    }
    // The feathered mask has already been applied, so this uses `store_frame`; `store_result`
    // would apply the unfeathered mask as well.
    store_frame(run, photo.copy, size);
  });
}

// The scene texture goes onto the photo twice, in colour by Hardlight and in grey by Multiply.
// That result is then mixed with its own Overlay on the untouched photo, in the share set by
// `intensity`.
void frozen_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    { Scope empty(layer, 0.10); }
    Scope scope(layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = photo.copy.size();
    Image texture = fitted_slot(run, "backgroundImg", size);
    Image keep = run.clone(photo.copy);
    layer.brightness_contrast(photo.copy, run.number("contrast"), run.number("brightness"));
    layer.blend(texture, photo.copy, photo.copy, BlendMode::Hardlight);
    layer.convert_rgb_to_bw(texture, texture);
    layer.convert_bw_to_rgb(texture, texture);
    layer.blend(photo.copy, texture, photo.copy, BlendMode::Multiply);
    texture.reset();
    // From here `keep` holds the overlay, no longer the plain photo; the mask step below takes the
    // untouched pixels from `photo.loaded`.
    layer.blend(keep, photo.copy, keep, BlendMode::Overlay);
    // The textured photo weighs intensity / 10, the overlay of the untouched photo the rest.
    const double opacity = run.number("intensity") * 255 / 10;
    Image weight = run.create(size);
    // An intensity of 4 gives level 102, so 40 percent textured photo; 10 gives 255, the textured
    // photo alone.
    layer.fill(weight, Colour::grey(opacity));
    layer.blend_mask(keep, photo.copy, weight, photo.copy);
    if (run.is_one("userPhotoHasMask")) {
      Asset mask = load_asset(run, "userPhotoMask");
      // Inverted, the mask is white outside the person, which is where the next blend takes the
      // loaded photo.
      layer.absdiff(mask.copy, 255, mask.copy);
      layer.blend_mask(photo.copy, photo.loaded, mask.copy, photo.copy);
    }
    scope.next(0.1);
    store_frame(run, photo.copy, size);
  });
}

void frames(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = photo.copy.size();
    Scope scope(layer, 0.40);
    const Image frame = fitted_slot(run, "backgroundImg", size);
    Image colour = run.create(size);
    layer.fill(colour, run.colour("b0", "g0", "r0"));
    // The frame's shadow: the frame picture blurred and tinted, laid where the frame is white.
    Image shadow = run.clone(frame);
    // The blur follows the width, so the shadow keeps its proportions: intensity 10 gives 10 at
    // 1920 pixels and 5 at 960.
    layer.blur(shadow, shadow, run.number("intensity") * size.w / 1920);
    layer.blend(shadow, colour, shadow, BlendMode::Multiply);
    colour.reset();
    layer.blend_mask(photo.copy, shadow, frame, photo.copy);
    // This store applies the person mask too, so with a mask the frame shows only where the mask
    // lets it.
    store_result(run, photo.loaded, std::move(photo.copy));
  });
}

void hard_cartoon(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Asset photo = load_asset(run, "userPhotoSrc");
    {
      Scope scope(layer, 0.40);
      Image paint = run.clone(photo.copy);
      // The level argument doubles with each step of `intensity`: 0 gives 4, 1 gives 8, 3 gives
      // 32.
      layer.quantize(paint, paint, std::pow(2.0, 2 + run.number("intensity")));
      layer.convert_rgb_to_bw(paint, paint);
      layer.convert_to_float(paint, paint, 1.0 / 255);
      scope.next(0.30);
      for (int round = 0; round < 3; ++round) {
        layer.anisotropic_smooth(paint, paint, 7, 1, 1);
      }
      scope.next(0.30);
      layer.convert_to_char(paint, paint, 255);
      layer.convert_bw_to_rgb(paint, paint);
      // Doubled, inverted edges: dark lines on white, laid over the grey twice.
      Image edges = run.clone(paint);
      layer.gradient_norm(edges, edges, 3, 1);
      layer.convert_bw_to_rgb(edges, edges);
      layer.blend(edges, edges, edges, BlendMode::Addition);
      layer.absdiff(edges, 255, edges);
      layer.blend(edges, paint, paint, BlendMode::Overlay);
      layer.blend(edges, paint, paint, BlendMode::Overlay);
      edges.reset();
      // `photo.copy` is changed here for the first time, so the blend still reads the photo's
      // original colours.
      layer.blend(photo.copy, paint, photo.copy, BlendMode::Color);
    }
    store_result(run, photo.loaded, std::move(photo.copy));
  });
}

}  // namespace

// The effects have internal linkage, so other files reach them only through the table entries made
// here.
void add_texture_frame_effects(EffectTable& table) {
  table.add("color_lines", color_lines);
  table.add("frozen_2", frozen_2);
  table.add("frames", frames);
  table.add("hard_cartoon", hard_cartoon);
}

}  // namespace efx
