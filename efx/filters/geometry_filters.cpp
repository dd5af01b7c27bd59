// Geometry, mask and blur filters: inpainting, head and area resizing, shifted strips, tilt
// shift, the square-to-circle map and the radial blur.
#include <cmath>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// Loading in the frame's own scope, the work in 0.80 and the store in 0.10.
constexpr FrameOptions kLoadInFrameScope{.tiles = {}, .load_in_frame_scope = true};

// The mask loads with the photo, in the frame's own scope.
void inpaint(Run& run) {
  frame_loop(run, [&] {
    Asset photo = load_asset(run, "userPhotoSrc");
    const Handle mask = run.layer.load_image_bw("userPhotoMask");
    Scope phase(run.layer, 0.80);
    run.layer.inpaint(photo.loaded, mask, photo.copy, 5);
    phase.next(0.10);
    save_asset(run, photo.loaded, photo.copy);
  });
}

void head_resize(Run& run) {
  const std::string path = run.text("path");
  const double zoom = run.number("zoom");
  const double scale = 1 + run.number("ds");
  three_phase_frame(
      run,
      [&](Handle source, Handle result) {
        run.layer.head_resize(source, result, path, "haarcascade_frontalface_default.xml",
                              {-0.3, -0.5, 1.5, 1.6}, zoom, scale);
      },
      kLoadInFrameScope);
}

void area_resizer(Run& run) {
  const double offx = run.number("offx");
  const double offy = run.number("offy");
  const double zoom = run.number("zoom");
  three_phase_frame(
      run,
      [&](Handle source, Handle result) {
        const Handle mask = run.layer.load_image_bw("userPhotoMask");
        run.layer.area_resizer(source, result, mask, offx, offy, zoom);
      },
      kLoadInFrameScope);
}

// One pass of `shift`: strips `size` apart across the photo's `length` (its height for
// horizontal strips), even ones pushed one way by `distance` and odd ones the other.
struct StripPass {
  double size = 0;
  double spacing() const { return 100 / (101 - size); }
};

StripPass strips(const Run& run, std::string_view size_name) {
  const double size = run.number(size_name);
  // At 101 and above there would be no strip, or strips that never reach the edge.
  if (!(size < 101)) {
    throw Error("parameter '" + std::string(size_name) + "' must be below 101");
  }
  return {size};
}

void shift(Run& run) {
  const BorderRule rule =
      static_cast<BorderRule>(1 + run.choice("border_enum", {"Replicate", "Reflect", "Wrap"}));
  const bool horizontal = run.is_one("horizontal");
  const bool vertical = run.is_one("vertical");
  const StripPass rows = horizontal ? strips(run, "sizex") : StripPass{};
  const StripPass columns = vertical ? strips(run, "sizey") : StripPass{};
  const double shiftx = horizontal ? std::abs(run.number("shiftx")) : 0;
  const double shifty = vertical ? std::abs(run.number("shifty")) : 0;
  three_phase_frame(run, [&](Handle source, Handle result) {
    ImageLayer& layer = run.layer;
    const Size photo = run.size_of(source);
    if (horizontal) {
      const double spacing = rows.spacing();
      const double s = std::ceil(photo.w * shiftx / 7);
      for (int i = 0; i * spacing < photo.h; ++i) {
        const double y = i * spacing;
        const double t = std::min(spacing + 1, photo.h - y);
        // Even strips move left and odd ones right; the uncovered edge follows the rule.
        const Rect from = i % 2 == 0 ? Rect{s, y, photo.w - s, t} : Rect{0, y, photo.w - s, t};
        const Borders borders = i % 2 == 0 ? Borders{0, 0, 0, s} : Borders{0, 0, s, 0};
        layer.copyMakeBorder(source, result, from, {0, y, photo.w, t}, borders, rule);
      }
    }
    if (vertical) {
      Image shifted_rows;
      if (horizontal) {
        shifted_rows = run.clone(result);
      }
      const Handle input = horizontal ? shifted_rows.handle() : source;
      const double spacing = columns.spacing();
      const double s = std::ceil(photo.h * shifty / 7);
      for (int i = 0; i * spacing < photo.w - 1; ++i) {
        const double x = i * spacing;
        const double t = std::min(spacing + 1, photo.w - x);
        // Even strips move up and odd ones down.
        const Rect from = i % 2 == 0 ? Rect{x, s, t, photo.h - s} : Rect{x, 0, t, photo.h - s};
        const Borders borders = i % 2 == 0 ? Borders{0, s, 0, 0} : Borders{s, 0, 0, 0};
        layer.copyMakeBorder(input, result, from, {x, 0, t, photo.h}, borders, rule);
      }
    }
  });
}

void tilt_shift(Run& run) {
  const bool horizontal = run.is_one("horizontal");
  const double width = run.number("width");
  const double feather = run.number("blur_intensity_mask");
  const double blur = run.number("blur_intensity");
  three_phase_frame(run,
                    [&](Handle source, Handle result) {
                      ImageLayer& layer = run.layer;
                      const Size photo = run.size_of(source);
                      // A sharp band across the middle, feathered, over the blurred photo.
                      const Rect band =
                          horizontal ? Rect{0, (1 - width) * photo.h / 2, photo.w, photo.h * width}
                                     : Rect{(1 - width) * photo.w / 2, 0, photo.w * width, photo.h};
                      layer.draw_rect(result, band, kWhite);
                      layer.blur(result, result, feather);
                      Image blurred = run.clone(source);
                      layer.blur(source, blurred, blur);
                      layer.blend_mask(blurred, source, result, result);
                    },
                    {.result = ResultImage::black, .tiles = {}});
}

void square_to_circle(Run& run) {
  const Colour background = run.colour("b0", "g0", "r0");
  const double offx = run.number("offx");
  const double offy = run.number("offy");
  const double zoom = run.number("zoom");
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.square_to_circle(source, result, background, offx, offy, zoom);
    // The row just above the middle over the middle row.
    const Size photo = run.size_of(result);
    run.layer.copyTo(result, result, {0, photo.h / 2 - 1, photo.w, 1}, {0, photo.h / 2});
  });
}

void radial_blur(Run& run) {
  const double amount = run.number("blur");
  const double iterations = run.number("iterations");
  const double offx = run.number("offx");
  const double offy = run.number("offy");
  three_phase_frame(run, [&](Handle source, Handle result) {
    run.layer.radial_blur(source, result, amount, iterations, offx, offy);
    run.layer.convert_to_char(result, result, 1);
  });
}

}  // namespace

void add_geometry_filter_effects(EffectTable& table) {
  table.add("inpaint", inpaint);
  table.add("head_resize", head_resize);
  table.add("area_resizer", area_resizer);
  table.add("shift", shift);
  table.add("tilt_shift", tilt_shift);
  table.add("square_to_circle", square_to_circle);
  table.add("radial_blur", radial_blur);
}

}  // namespace efx
