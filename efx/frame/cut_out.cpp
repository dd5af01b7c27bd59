/*
 * Carries one photo through a montage as a chain of steps that share the images held by `CutOut`.
 * Loading decides whether a mask takes part, and the later steps follow that flag or check which
 * images are still held. The photo is cropped, sized and pasted at one placement, and the alpha is
 * built at the same placement so that both line up. Images are released as soon as the next step
 * no longer needs them, so the steps must run in order.
 */
#include "efx/frame/cut_out.hpp"

#include <cmath>
#include <string>

namespace efx {

namespace {

std::string pixels(Size size) {
  return std::to_string(std::lround(size.w)) + " x " + std::to_string(std::lround(size.h));
}

// Sizes are compared as whole pixels, so a fraction left over from scaling does not count as a
// difference.
bool same_size(Size a, Size b) {
  return std::lround(a.w) == std::lround(b.w) && std::lround(a.h) == std::lround(b.h);
}

}  // namespace

void store_scene(Run& run, Handle canvas, Size frame) {
  if (run.number_or("frames", 1) > 1) {
    resize_and_crop(run, canvas, frame, 1);
  }
  run.layer.save_image(canvas, "result");
}

// `canvas_` is computed from `preset_`, so `preset_` must stay declared before it in the class.
CutOut::CutOut(Run& run, const CutOutScene& scene)
    : run_(run),
      scene_(scene),
      preset_(preset_of(run)),
      canvas_(canvas_of(scene.canvas, preset_)) {}

void CutOut::load() {
  Asset photo = load_asset(run_, "userPhotoSrc");
  frame_ = run_.size_of(photo.loaded);
  photo_ = std::move(photo.copy);
  // A required mask is loaded without asking `userPhotoHasMask`; an unused one is not loaded even
  // when that is 1.
  masked_ = scene_.mask == MaskUse::required ||
            (scene_.mask == MaskUse::optional && run_.is_one("userPhotoHasMask"));
  if (masked_) {
    mask_ = std::move(load_asset(run_, "userPhotoMask").copy);
    if (!same_size(mask_.size(), frame_)) {
      throw Error("slot 'userPhotoMask' must have the photo's size, " + pixels(frame_) + ", not " +
                  pixels(mask_.size()));
    }
  }
}

// Only P is cropped here. M keeps the full photo's size until `fit_mask`, so the two do not match
// between these steps.
void CutOut::crop() {
  if (!masked_) {
    return;
  }
  ImageLayer& layer = run_.layer;
  layer.convert_rgb_to_rgba(photo_, photo_);
  layer.setTo_channel(photo_, mask_, 3, 0);
  autocrop_wrapper(run_, photo_, scene_.margin.at(preset_));
}

void CutOut::fit_mask() {
  if (!masked_) {
    return;
  }
  ImageLayer& layer = run_.layer;
  // The trim only gives M the cut-out's size; its content is then P's cropped alpha.
  layer.trim(mask_, mask_, {0, 0, photo_.w(), photo_.h()});
  layer.setTo_channel(mask_, photo_, 0, 3);
  // Levels above 1 become white, so a soft mask edge turns solid.
  layer.threshold(mask_, mask_, 0, 1);
  // P's alpha may go only now, after M has taken its content from it.
  layer.convert_rgba_to_rgb(photo_, photo_);
}

double CutOut::zoom() const {
  const double zoom = run_.number("zoom");
  // Written as a negation so that a NaN is refused too.
  if (!(zoom > 0)) {
    throw Error("parameter 'zoom' must be above 0");
  }
  return zoom;
}

// Must run while P still has its alpha, so in place of `fit_mask`. Clearing `masked_` makes a
// later `fit_mask` do nothing and sends `make_alpha` down the unmasked path.
void CutOut::keep_box_only() {
  if (!masked_) {
    return;
  }
  mask_.reset();
  masked_ = false;
  run_.layer.convert_rgba_to_rgb(photo_, photo_);
}

void CutOut::size(Size base, Fit fit) {
  const Size sized = setup_resize(base, zoom(), photo_.size(), fit == Fit::shorter_side);
  run_.layer.resize(photo_, photo_, sized);
  // M gets exactly P's size, so that one placement fits both when they are pasted.
  if (mask_.held()) {
    run_.layer.resize(mask_, mask_, sized);
  }
}

// Uses P's current size, so it belongs after `size`. With the anchor at (500, 800) and a photo of
// 200 x 300, `centre` puts the top-left corner at (400, 650) and `bottom` at (400, 500).
void CutOut::anchor() {
  const Size img = photo_.size();
  const Point a = scene_.anchor.at(preset_);
  switch (scene_.anchor_kind) {
    case AnchorKind::centre:
      anchor_at({a.x - img.w / 2, a.y - img.h / 2});
      break;
    case AnchorKind::bottom:
      anchor_at({a.x - img.w / 2, a.y - img.h});
      break;
    case AnchorKind::top:
      anchor_at({a.x - img.w / 2, 0});
      break;
  }
}

void CutOut::anchor_at(Point top_left) {
  const double centerh = scene_.pans ? run_.number("centerh") : 0;
  const double centerv = scene_.pans ? run_.number("centerv") : 0;
  at_ = setup_location(photo_.size(), canvas_.size, centerh, centerv, top_left);
}

void CutOut::paste() {
  placed_ = photo_.size();
  picture_ = run_.create(canvas_.size);
  run_.layer.copyTo(photo_, picture_, at_.from(), at_.at);
  photo_.reset();
}

// With a mask, M is pasted into a black canvas; without one, `unmasked` picks no alpha, a
// threshold of the pasted picture, or a white rectangle of the pasted size.
void CutOut::make_alpha() {
  ImageLayer& layer = run_.layer;
  if (!masked_ && scene_.unmasked == Unmasked::none) {
    return;
  }
  if (!masked_ && scene_.unmasked == Unmasked::non_black) {
    alpha_ = run_.clone(picture_);
    layer.threshold(alpha_, alpha_, 0, 1);
    return;
  }
  alpha_ = run_.create(canvas_.size);
  layer.convert_rgb_to_bw(alpha_, alpha_);
  if (!masked_) {
    // The whole pasted rectangle stands for the person.
    mask_ = run_.create(placed_);
    layer.fill(mask_, kWhite);
    layer.convert_rgb_to_bw(mask_, mask_);
  }
  layer.copyTo(mask_, alpha_, at_.from(), at_.at);
  mask_.reset();
}

// Does nothing when `make_alpha` left no alpha, so members can call it in either case.
void CutOut::invert_alpha(double feather) {
  if (!alpha_.held()) {
    return;
  }
  run_.layer.absdiff(alpha_, 255, alpha_);
  if (feather > 0) {
    run_.layer.blur(alpha_, alpha_, feather);
  }
}

// White selects the scene, so the alpha must have been inverted first for the person to stay
// visible.
void CutOut::person_composite(Handle scene) {
  if (!alpha_.held()) {
    return;
  }
  run_.layer.blend_mask(picture_, scene, alpha_, picture_);
  alpha_.reset();
}

void CutOut::scene_in_front(Handle scene, Handle mask) {
  run_.layer.blend_mask(picture_, scene, mask, picture_);
}

void CutOut::store() {
  store_scene(run_, picture_, frame_);
  picture_.reset();
}

void load_and_cut_out(CutOut& montage, std::optional<Scope>& rest) {
  { Scope empty(montage.layer(), 0.10); }
  rest.emplace(montage.layer(), 0.10);
  montage.load();
  if (montage.masked()) {
    // Closes the loading scope before the crop, which then counts in the pass's own scope.
    rest.reset();
    montage.crop();
    rest.emplace(montage.layer(), 0.10);
    montage.fit_mask();
  }
}

void load_and_cut_out(CutOut& montage, Scope& step) {
  montage.load();
  if (montage.masked()) {
    step.next(0.10);
    montage.crop();
    step.next(0.10);
    montage.fit_mask();
  }
}

}  // namespace efx
