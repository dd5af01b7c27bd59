/*
 * Builds a picture by placing the photo, or a window cut from it, on a preset-sized canvas and
 * blending that with scene images. The frame runners at the end make a new montage for each frame,
 * load its photo and hand it to the effect's own work together with the open progress scope. The
 * usual order is load, cut or project, blend with the scene, put the foreground in front, store.
 */
#include "efx/frame/window_montage.hpp"

#include <cmath>
#include <string>

#include "efx/frame/cut_out.hpp"
#include "efx/frame/standard_frame.hpp"

namespace efx {

Image load_person_mask(Run& run, Size photo) {
  Image mask = std::move(load_asset(run, "userPhotoMask").copy);
  const Size size = mask.size();
  // Sizes are fractional, so they are compared after rounding to whole pixels: 640.4 matches 640,
  // while 640.5 rounds to 641 and throws.
  if (std::lround(size.w) != std::lround(photo.w) || std::lround(size.h) != std::lround(photo.h)) {
    auto whole = [](Size s) {
      return std::to_string(std::lround(s.w)) + " x " + std::to_string(std::lround(s.h));
    };
    throw Error("slot 'userPhotoMask' must have the photo's size, " + whole(photo) + ", not " +
                whole(size));
  }
  return mask;
}

WindowMontage::WindowMontage(Run& run, const WindowScene& scene)
    : run_(run),
      scene_(scene),
      preset_(preset_of(run)),
      canvas_(canvas_of(scene.canvas, preset_)) {}

void WindowMontage::load() {
  photo_ = std::move(load_asset(run_, "userPhotoSrc").copy);
  frame_ = photo_.size();
}

// Leaves the scope closed, so the caller has to call `next` before its own work is counted.
void WindowMontage::load(Scope& phase) {
  phase.next(0.10);
  load();
  phase.close();
}

Image WindowMontage::cut_window(Image source) {
  // The scene's sign multiplies both centre offsets, so -1 turns the direction in which the host's
  // values move the window.
  return cut_window_size(run_, std::move(source), canvas_.scaled(scene_.window),
                         scene_.sign * run_.number("centerh"), scene_.sign * run_.number("centerv"),
                         run_.number("zoom"));
}

Image WindowMontage::black() {
  return run_.create(canvas_.size);
}

void WindowMontage::project(Handle src, Handle layer, std::span<const Quad> quads, double push) {
  const Size size = run_.size_of(src);
  // Every quad receives the whole source on the same layer, in list order, so a later one is drawn
  // over an earlier one where they overlap.
  for (const Quad& quad : quads) {
    auto_perspective(run_.layer, src, layer, preset_, quad, push, 300, 0, 0, size);
  }
}

Image WindowMontage::onto_canvas(Image window, std::span<const Quad> quads, double push) {
  Image canvas = black();
  project(window, canvas, quads, push);
  return canvas;
}

void WindowMontage::project_photo(Handle layer, const Quad& quad) {
  auto_perspective(run_.layer, photo_, layer, preset_, quad, run_.number("zoom"), 300,
                   run_.number("centerh"), run_.number("centerv"), photo_.size());
  // The photo is released once drawn, so this works once per load; `frame_` still holds its size.
  photo_.reset();
}

Image WindowMontage::stretch(Image window) {
  run_.layer.resize(window, window, canvas_.size);
  return window;
}

void WindowMontage::lift_piece(Handle from, Handle onto, const LiftedPiece& piece) {
  const Rect rect = scaled(canvas_, piece.from);
  // The piece goes through an image of its own, so the perspective step can take its full corners
  // as source, and `from` and `onto` may be the same picture.
  Image scratch = run_.create({rect.w, rect.h});
  run_.layer.copyTo(from, scratch, rect, {0, 0});
  const Size s = scratch.size();
  const Quad whole{{0, 0}, {s.w, 0}, {0, s.h}, {s.w, s.h}};
  const Quad to{canvas_.scaled(piece.to.tl), canvas_.scaled(piece.to.tr),
                canvas_.scaled(piece.to.bl), canvas_.scaled(piece.to.br)};
  run_.layer.perspective(scratch, onto, 1, kBlack, whole, to);
}

void WindowMontage::blank(Handle layer, Handle mask, Handle black_blank) {
  run_.layer.blend_mask(layer, black_blank, mask, layer);
}

void WindowMontage::combine_masks(std::span<const Handle> masks, Handle dst) {
  // Needs at least two masks. Multiplying keeps white only where every mask is white; two greys of
  // 0.5 give 0.25. As `dst` is written first, it must not also be the third or a later mask.
  run_.layer.blend(masks[0], masks[1], dst, BlendMode::Multiply);
  for (std::size_t i = 2; i < masks.size(); ++i) {
    run_.layer.blend(masks[i], dst, dst, BlendMode::Multiply);
  }
}

Handle WindowMontage::blend_scene(Handle canvas, BlendMode mode) {
  const Handle s = scene();
  run_.layer.blend(canvas, s, canvas, mode);
  return s;
}

Handle WindowMontage::double_blend(Handle canvas, BlendMode second) {
  const Handle s = scene();
  // Copied before the overlay overwrites the canvas, because the second blend lays the untouched
  // picture over the overlaid one.
  const Image copy = run_.clone(canvas);
  run_.layer.blend(canvas, s, canvas, BlendMode::Overlay);
  run_.layer.blend(copy, canvas, canvas, second);
  return s;
}

void WindowMontage::front(Handle canvas, Handle scene, std::string_view slot) {
  // `this->` is needed because the parameter `scene` hides the method of that name.
  run_.layer.blend_mask(canvas, scene, this->scene(slot), canvas);
}

void WindowMontage::blend_front_store(Image& canvas, BlendMode mode) {
  const Handle s = blend_scene(canvas, mode);
  front(canvas, s);
  store(canvas);
}

void WindowMontage::blend_front_store(Image& canvas, BlendMode mode, Scope& step) {
  const Handle s = blend_scene(canvas, mode);
  step.next(0.1);
  front(canvas, s);
  step.next(0.1);
  store(canvas);
}

void photo_frames(Run& run, const WindowScene& scene,
                  const std::function<void(WindowMontage&, Scope& phase)>& work) {
  frame_loop(run, [&] {
    // This 0.10 scope covers only the montage's construction; loading moves on to a second 0.10.
    Scope phase(run.layer, 0.10);
    WindowMontage montage(run, scene);
    montage.load(phase);
    work(montage, phase);
  });
}

void window_frames(Run& run, const WindowScene& scene, double share,
                   const std::function<void(WindowMontage&, Image window, Scope& phase)>& work) {
  photo_frames(run, scene, [&](WindowMontage& montage, Scope& phase) {
    phase.next(0.1);
    Image window = montage.cut_window();
    // Setup, loading and cutting have used 0.1 each, which leaves 0.7 of the frame for `share` and
    // any scopes the work opens after it.
    phase.next(share);
    work(montage, std::move(window), phase);
  });
}

void store_window(Run& run, Image& picture, Size frame) {
  store_scene(run, picture, frame);
  // The caller's image is emptied after storing, so it can't be drawn on again.
  picture.reset();
}

}  // namespace efx
