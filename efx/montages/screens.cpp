// The photo as a picture on screens or on film: one window projected onto the fifteen screens of
// a stack of television sets or the eleven of a room full of them, and a window pasted into the
// middle frame of a film strip with a soft vignette.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void tvs_stack(Run& run) {
  photo_frames(run, kTvsStack, [](WindowMontage& montage, Scope& phase) {
    Image canvas = montage.onto_canvas(montage.cut_window(), kTvsStackScreens, 1);
    phase.next(0.30);
    montage.blend_front_store(canvas, BlendMode::GrainMerge);
  });
}

void tvs(Run& run) {
  window_frames(run, kTvs, 0.5, [](WindowMontage& montage, Image window, Scope& phase) {
    Image canvas = montage.onto_canvas(std::move(window), kTvsScreens, 1);
    phase.next(0.1);
    montage.blend_front_store(canvas, BlendMode::GrainMerge, phase);
  });
}

// The scene stays sharp inside the stencil "sprite_circle", stretched to 80% of the canvas and
// centred, and is blurred outside it; `edge_blur` softens the stencil's edge.
Image vignette(Run& run, Handle picture, double bg_blur, double edge_blur) {
  ImageLayer& layer = run.layer;
  Scope phase(layer, 0.10);
  const Handle sprite = layer.load_image_bw("sprite_circle");
  Image blurred = run.clone(picture);
  phase.next(0.80);
  layer.blur(blurred, blurred, bg_blur);
  const Size size = blurred.size();
  const Size inner{size.w * kFilmStencilShare, size.h * kFilmStencilShare};
  Image stencil = run.create(inner);
  layer.resize(sprite, stencil, inner);
  layer.convert_bw_to_rgb(stencil, stencil);
  Image mask = run.create(size);
  const double margin = (1 - kFilmStencilShare) / 2;
  layer.copyTo(stencil, mask, {0, 0, stencil.w(), stencil.h()}, {size.w * margin, size.h * margin});
  layer.blur(mask, mask, edge_blur);
  layer.blend_mask(blurred, picture, mask, blurred);
  return blurred;
}

void film_strip(Run& run) {
  photo_frames(run, kFilmStrip, [&](WindowMontage& montage, Scope& phase) {
    ImageLayer& layer = run.layer;
    phase.next(0.50);
    const Canvas& canvas = montage.canvas();
    // The window fills the middle frame.
    Image window = montage.cut_window();
    layer.resize(window, window, canvas.scaled(Size{kFilmMiddleFrame.w, kFilmMiddleFrame.h}));
    const Placement at =
        setup_location(window.size(), canvas.size, 0, 0,
                       canvas.scaled(Point{kFilmMiddleFrame.x, kFilmMiddleFrame.y}));
    Image strip = montage.black();
    layer.copyTo(window, strip, at.from(), at.at);
    window.reset();
    // The neighbour frames repeat the picture's right-hand end on the left and its left-hand
    // start on the right, as if the film ran on.
    const Size neighbour = canvas.scaled(Size{kFilmLeftFrame.w, kFilmLeftFrame.h});
    const Point left_from = canvas.scaled(Point{kFilmLeftSource, kFilmLeftFrame.y});
    layer.copyTo(strip, strip, {left_from.x, left_from.y, neighbour.w, neighbour.h},
                 canvas.scaled(Point{kFilmLeftFrame.x, kFilmLeftFrame.y}));
    const Point right_from = canvas.scaled(Point{kFilmMiddleFrame.x, kFilmMiddleFrame.y});
    layer.copyTo(strip, strip, {right_from.x, right_from.y, neighbour.w, neighbour.h},
                 canvas.scaled(Point{kFilmRightFrame.x, kFilmRightFrame.y}));
    const Handle scene = montage.blend_scene(strip, BlendMode::GrainMerge);
    montage.front(strip, scene);
    Image out =
        vignette(run, strip, run.number("bg_blur_intensity"), run.number("edge_blur_intensity"));
    strip.reset();
    Scope store(layer, 0.10);
    montage.store(out);
  });
}

}  // namespace

void add_screen_montages(EffectTable& table) {
  table.add("tvs_stack", tvs_stack);
  table.add("tvs", tvs);
  table.add("film_strip", film_strip);
}

}  // namespace efx
