// The cut-out montage: the photo, cut out by the person mask where there is one, is sized,
// anchored and pasted into a black canvas of the scene's size, composited with the scene, and the
// scene's foreground is laid over it. A member is its scene table (`CutOutScene`) and the few
// lines that are its own, between these steps, called in plain order:
//
//   CutOut montage(run, kScene);
//   montage.load();  montage.cut_out();  ...stylise the photo...
//   montage.place();  ...composite...  montage.store();
//
// The steps open no progress scope: each member opens its own around them.
#pragma once

#include <optional>
#include <string_view>

#include "efx/frame/asset.hpp"
#include "efx/frame/placement.hpp"

namespace efx {

// Whether a member reads the person mask: when `userPhotoHasMask` is 1, always, or never.
enum class MaskUse { optional, required, unused };

// What stands for the person's alpha when there is no mask: the whole pasted rectangle, the
// pasted photo where it is not black (level above 1), or nothing (the canvas goes on whole).
enum class Unmasked { whole, non_black, none };

// Which side of the photo the base box fits: the shorter (the photo covers the box) or the
// longer (it fits inside).
enum class Fit { shorter_side, longer_side };

// How the anchor point holds the photo: at its centre, at the middle of its bottom edge (it
// stands on the line), or centred horizontally with its top on the canvas's top edge.
enum class AnchorKind { centre, bottom, top };

struct CutOutScene {
  PerPreset<Size> canvas;  // the scene's size per preset; "hd" is the reference size
  MaskUse mask = MaskUse::optional;
  Unmasked unmasked = Unmasked::whole;
  PerPreset<double> margin{5, 5, 5, 5};  // pixels around the person's box
  PerPreset<Size> base{};                // the box the photo is sized against, canvas pixels
  Fit fit = Fit::shorter_side;
  PerPreset<Point> anchor{};  // canvas pixels
  AnchorKind anchor_kind = AnchorKind::centre;
  bool pans = true;  // `centerh` and `centerv` move the photo
};

// Values per preset computed from each canvas: `f` takes the `Canvas` of a preset.
template <class F>
constexpr auto by_canvas(const PerPreset<Size>& sizes, F f) {
  const auto at = [&](Size s) { return f(Canvas{s, s.w / sizes.hd.w, s.h / sizes.hd.h}); };
  using T = decltype(at(sizes.hd));
  return PerPreset<T>{at(sizes.hd), at(sizes.md), at(sizes.sd), at(sizes.smallest)};
}

// An "hd" box or point, scaled by each preset's factors.
constexpr PerPreset<Size> hd_box(const PerPreset<Size>& canvas, Size hd) {
  return by_canvas(canvas, [hd](Canvas c) {
    return Size{hd.w * c.constant_width, hd.h * c.constant_height};
  });
}
constexpr PerPreset<Size> hd_box(const PerPreset<Size>& canvas, double side) {
  return hd_box(canvas, Size{side, side});
}
constexpr PerPreset<Point> hd_point(const PerPreset<Size>& canvas, Point hd) {
  return by_canvas(canvas, [hd](Canvas c) {
    return Point{hd.x * c.constant_width, hd.y * c.constant_height};
  });
}
// The canvas centre, and the canvas itself as the box.
constexpr PerPreset<Point> centre_of(const PerPreset<Size>& canvas) {
  return by_canvas(canvas, [](Canvas c) { return Point{c.size.w / 2, c.size.h / 2}; });
}
constexpr PerPreset<Size> whole(const PerPreset<Size>& canvas) {
  return canvas;
}
// A square box of one literal side per preset.
constexpr PerPreset<Size> squares(PerPreset<double> side) {
  return {
      {side.hd, side.hd}, {side.md, side.md}, {side.sd, side.sd}, {side.smallest, side.smallest}};
}

// Stores a finished scene canvas in "result", brought back to the input frame's size in a video.
void store_scene(Run& run, Handle canvas, Size frame);

class CutOut {
 public:
  CutOut(Run& run, const CutOutScene& scene);

  // The photo P, and the person mask M when the scene reads one (one channel, of the photo's
  // size, else an error).
  void load();
  // With a mask: M becomes P's alpha and P is cropped to the person's box with the margin.
  void crop();
  // With a mask: M is fitted to the cropped P and made solid; P drops its alpha. P keeps the
  // photo's own pixels around the person within the box; M decides what of it shows.
  void fit_mask();
  // With a mask, after the crop: only the person's box is kept. M is released, P drops its
  // alpha, and the whole box is placed.
  void keep_box_only();
  void cut_out() {
    crop();
    fit_mask();
  }

  // Sizing, anchoring, pasting and the alpha canvas, with the scene's data.
  void place() {
    size();
    anchor();
    paste();
    make_alpha();
  }
  // P (and M) sized against the box times `zoom`; `zoom` must be above 0.
  void size() { size(scene_.base.at(preset_), scene_.fit); }
  void size(Size base, Fit fit);
  // The host's `zoom`; an error unless it is above 0.
  double zoom() const;
  // Where P stands: the scene's anchor, or the top-left corner the member chose, panned by
  // `centerh` and `centerv` (where the scene pans) and clipped to the canvas.
  void anchor();
  void anchor_at(Point top_left);
  // The canvas C: black, P pasted into it; P is released.
  void paste();
  // The alpha canvas A, one channel: white over the person (or the scene's stand-in for it).
  void make_alpha();

  // A inverted, white outside the person, and feathered by a blur of `feather` pixels.
  void invert_alpha(double feather = 0);
  // Where A is white the scene; the canvas where it is black. A is released.
  void person_composite(Handle scene);
  // The scene wherever `mask` is white: its foreground in front of the photo.
  void scene_in_front(Handle scene, Handle mask);

  // The scene picture and a scene mask of this canvas.
  Handle scene(std::string_view slot = "backgroundImg", bool alpha = false) {
    return load_scene(run_, slot, canvas_.size, alpha);
  }

  // C, brought back to the frame's size in a video, stored in "result" and released.
  void store();

  Run& run() { return run_; }
  ImageLayer& layer() { return run_.layer; }
  Preset preset() const { return preset_; }
  const Canvas& canvas() const { return canvas_; }
  bool masked() const { return masked_; }
  Size frame_size() const { return frame_; }
  Image& photo() { return photo_; }
  Image& mask() { return mask_; }
  Image& picture() { return picture_; }
  Image& alpha() { return alpha_; }
  const Placement& placement() const { return at_; }
  // P's size as pasted.
  Size placed() const { return placed_; }

 private:
  Run& run_;
  const CutOutScene scene_;  // a copy: callers may pass a temporary
  Preset preset_;
  Canvas canvas_;
  Size frame_;
  Image photo_;    // P
  Image mask_;     // M
  Image picture_;  // C
  Image alpha_;    // A
  Placement at_;
  Size placed_;  // P's size when pasted
  bool masked_ = false;
};

// Loads and cuts out in the scopes most members open: an empty 0.10 first, then 0.10 around
// the loading; with a mask the crop runs in the pass's own scope and a new 0.10 opens after it.
// Either way `rest` is left open around the rest of the pass.
void load_and_cut_out(CutOut& montage, std::optional<Scope>& rest);
// Loads in `step`'s scope; with a mask the crop and the mask's fit then take 0.10 each, opened
// by `step.next`.
void load_and_cut_out(CutOut& montage, Scope& step);

}  // namespace efx
