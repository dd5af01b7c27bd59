// The window montage: a window of fixed aspect, cut from the photo, is projected in perspective
// onto quads of a scene, stretched over the whole scene or pasted into it in rectangles; the
// scene is blended over it and the parts of the scene that stand in front are laid on top. A
// member is its scene table (`WindowScene` and its quads) and the few lines that are its own,
// between these steps, called in plain order:
//
//   photo_frames(run, kScene, [](WindowMontage& montage, Scope&) {
//     Image canvas = montage.onto_canvas(montage.cut_window(), kQuads, 1);
//     montage.blend_front_store(canvas, BlendMode::GrainMerge);
//   });
//
// or step by step: `load`, `cut_window`, `black`, `project`, `blend_scene`, `front`, `store`.
// Only the steps handed a `Scope` open progress scopes (the frame loops, `load(phase)` and the
// ending in three scopes); each member opens its own around the rest.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "efx/frame/asset.hpp"
#include "efx/frame/placement.hpp"

namespace efx {

// What a window montage's scene fixes.
struct WindowScene {
  PerPreset<Size> canvas;  // the scene's size per preset; "hd" is the reference size
  Size window;             // the photo window, "hd" pixels (its aspect is what matters)
  // The sign with which `centerh` and `centerv` reach the window: with -1 a positive `centerh`
  // shows more of the photo's left part, so the picture moves right in the scene.
  double sign = -1;
};

// A rectangle of the picture, "hd" pixels, redrawn in perspective onto a quad as a loose piece.
struct LiftedPiece {
  Rect from;
  Quad to;
};

// A rectangle of a resized window, "hd" pixels, pasted into the scene at `to`.
struct PastedPiece {
  Rect from;
  Point to;
};

// An "hd" rectangle scaled by the canvas's factors.
constexpr Rect scaled(const Canvas& canvas, Rect hd) {
  return {hd.x * canvas.constant_width, hd.y * canvas.constant_height, hd.w * canvas.constant_width,
          hd.h * canvas.constant_height};
}

// A private copy of the person mask "userPhotoMask", one channel; an `efx::Error` when it is
// not of the photo's size `photo`.
Image load_person_mask(Run& run, Size photo);

// A finished picture, brought back to the input frame's size `frame` in a video, stored in
// "result" and released.
void store_window(Run& run, Image& picture, Size frame);

class WindowMontage {
 public:
  WindowMontage(Run& run, const WindowScene& scene);

  // The photo copy P from "userPhotoSrc"; its size is the size of a stored video frame.
  void load();
  // The same in a scope of 0.10 that `phase` opens and closes: the pass's own scope holds what
  // follows until the member opens its next scope.
  void load(Scope& phase);
  // The window of the scene's aspect, cut from P (which it consumes), panned by the host's centre
  // times the scene's sign and divided by `zoom` (which must be above 0).
  Image cut_window() { return cut_window(std::move(photo_)); }
  // The same window cut from another image (a restyled photo, or a mask made colour), consumed.
  Image cut_window(Image source);

  // A new black image of the canvas's size: the canvas, a layer or a black blank.
  Image black();
  // The whole of `src` drawn onto each quad in turn, its corners pushed outward by `push`
  // percent of their own coordinates; `layer` keeps its pixels outside the quads.
  void project(Handle src, Handle layer, std::span<const Quad> quads, double push);
  void project(Handle src, Handle layer, const Quad& quad, double push) {
    project(src, layer, std::span<const Quad>(&quad, 1), push);
  }
  // The window drawn onto each quad of a new black canvas, then released; the canvas returned.
  Image onto_canvas(Image window, std::span<const Quad> quads, double push);
  Image onto_canvas(Image window, const Quad& quad, double push) {
    return onto_canvas(std::move(window), std::span<const Quad>(&quad, 1), push);
  }
  // The whole photo P onto `quad`, grown by the host's `zoom` percent and moved by its centre
  // times 300 "hd" pixels; P is released.
  void project_photo(Handle layer, const Quad& quad);
  // The window stretched to the canvas, becoming the canvas.
  Image stretch(Image window);
  // A rectangle of `from`, redrawn onto the piece's quad on `onto`; both scaled to the preset.
  void lift_piece(Handle from, Handle onto, const LiftedPiece& piece);

  // `layer` keeps its picture where `mask` is black and turns black where it is white.
  void blank(Handle layer, Handle mask, Handle black_blank);
  // The product of the masks: white only where every mask is white, into `dst`.
  void combine_masks(std::span<const Handle> masks, Handle dst);

  // The scene picture, or a scene mask, of this canvas.
  Handle scene(std::string_view slot = "backgroundImg") {
    return load_scene(run_, slot, canvas_.size);
  }
  // The scene loaded and blended under the canvas (the canvas the upper layer), into the canvas.
  Handle blend_scene(Handle canvas, BlendMode mode);
  // The same through a second blend: the canvas laid in "Overlay" over the scene, then its
  // untouched copy over that in `second`.
  Handle double_blend(Handle canvas, BlendMode second);
  // The untouched scene wherever the slot's mask is white: its parts in front of the picture.
  void front(Handle canvas, Handle scene, std::string_view slot = "backgroundImgMask");
  // The ending most members share, in one scope: the scene blended under the canvas in `mode`,
  // its front parts laid on top, and the canvas stored.
  void blend_front_store(Image& canvas, BlendMode mode);
  // The same in three scopes of 0.1: `step`, open, holds the blend, and `step.next` opens the
  // others.
  void blend_front_store(Image& canvas, BlendMode mode, Scope& step);

  // The canvas, brought back to the frame's size in a video, stored in "result" and released.
  void store(Image& canvas) { store_window(run_, canvas, frame_); }

  Run& run() { return run_; }
  ImageLayer& layer() { return run_.layer; }
  Preset preset() const { return preset_; }
  const Canvas& canvas() const { return canvas_; }
  Size frame_size() const { return frame_; }
  Image& photo() { return photo_; }

 private:
  Run& run_;
  const WindowScene scene_;  // a copy: callers may pass a temporary
  Preset preset_;
  Canvas canvas_;
  Size frame_;
  Image photo_;  // P
};

// The frame loop of a window montage: in each pass an empty 0.10 and the photo loaded in 0.10,
// then `work` in the pass's own scope; `phase` is closed, and `phase.next` opens a member's
// scopes at the pass's level.
void photo_frames(Run& run, const WindowScene& scene,
                  const std::function<void(WindowMontage&, Scope& phase)>& work);
// The same for the members that open alike: after the photo the window cut in 0.1, and then
// `work` on the montage and the window in a scope of `share`, which `phase` holds.
void window_frames(Run& run, const WindowScene& scene, double share,
                   const std::function<void(WindowMontage&, Image window, Scope& phase)>& work);

}  // namespace efx
