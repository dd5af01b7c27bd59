// Recursive copies: ever smaller, turned copies of the photo laid over it, one per step.
#include <algorithm>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

int step_count(const Run& run) {
  const int steps = whole_count(run.number("steps"));
  if (steps < 1) {
    throw Error("parameter 'steps' must be at least 1");
  }
  return steps;
}

// Makes `img` a float colour+alpha picture (0..255) for the overlays, and back.
void to_layer(ImageLayer& layer, Handle img) {
  layer.convert_rgb_to_rgba(img, img);
  layer.convert_to_float(img, img, 1);
}
void from_layer(ImageLayer& layer, Handle img) {
  layer.convert_rgba_to_rgb(img, img);
  layer.convert_to_char(img, img, 1);
}

void recursion_horizontal(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image copy = run.clone(photo);
    // With `cache_disabled` 1 the loaded photo itself is the canvas.
    Image own_canvas;
    const Handle canvas = run.is_one("cache_disabled") ? photo : (own_canvas = run.clone(photo));
    phase.next(0.80);
    const int steps = step_count(run);
    const double zoom = run.number("zoom");
    const Size step{(frame.w - frame.w * zoom) / steps, (frame.h - frame.h * zoom) / steps};
    const double turn = run.number("angle") / steps;
    const Point drift{run.number("offsetx"), run.number("offsety")};
    Image turned = run.create(frame);  // each turn makes it a float colour+alpha layer
    to_layer(layer, canvas);
    for (int i = 1; i <= steps; ++i) {
      Scope one(layer, 1.0 / steps);
      layer.resize(copy, copy, {frame.w - i * step.w, frame.h - i * step.h});
      layer.rotate_in_place(copy, turned, -i * turn, TurnFilter::linear, TurnOutput::layer, kBlack);
      // Half the shrinkage in from the corner centres the copy; the drift moves it further.
      const Point at{std::clamp(i * step.w / 2 + i * drift.x, 0.0, frame.w),
                     std::clamp(i * step.h / 2 + i * drift.y, 0.0, frame.h)};
      layer.overlayTo(turned, canvas, {0, 0, frame.w, frame.h}, at);
    }
    phase.next(0.10);
    from_layer(layer, canvas);
    layer.save_image(canvas, "result");
  });
}

void recursion_square(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image copy = run.clone(photo);
    const double s = square_crop(run, copy, 0);
    Image canvas = run.clone(copy);
    phase.next(0.80);
    const int steps = step_count(run);
    Image turned = run.create({s, s});  // each turn makes it a float colour+alpha layer
    to_layer(layer, canvas);
    double shrink = 0;
    for (int i = 1; i <= steps; ++i) {
      Scope one(layer, 1.0 / steps);
      if (i % 2 == 0) {
        // Every second copy is inscribed in the turned one before: 0.707 of its side.
        const double n = copy.h();
        shrink += 2 * (0.3535 * n - (4 * 0.3535 * n - n) / 2);
        layer.resize(copy, copy, {s - shrink, s - shrink});
      }
      layer.rotate_in_place(copy, turned, -45.0 * i, TurnFilter::cubic, TurnOutput::layer, kBlack);
      layer.overlayTo(turned, canvas, {0, 0, s, s}, {shrink / 2, shrink / 2});
    }
    phase.next(0.10);
    from_layer(layer, canvas);
    store_layout(run, canvas, frame);
  });
}

}  // namespace

void add_recursion_effects(EffectTable& table) {
  table.add("recursion_horizontal", recursion_horizontal);
  table.add("recursion_square", recursion_square);
}

}  // namespace efx
