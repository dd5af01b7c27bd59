/*
 * Gives an effect a private copy of a slot's image and later stores what the effect made of it.
 * Both stores run in the same order: the photo returns outside the person mask, a video frame is
 * resized to the photo, and the image is saved. `load_asset` leaves the host's image untouched,
 * which is what lets the original pixels come back at the end.
 */
#include "efx/frame/asset.hpp"

#include <cmath>

namespace efx {

Asset load_asset(Run& run, std::string_view slot) {
  const Handle loaded =
      slot == "userPhotoMask" ? run.layer.load_image_bw(slot) : run.layer.load_image(slot);
  return {run.clone(loaded), loaded};
}

void keep_person(Run& run, Handle photo, Handle output) {
  if (run.is_one("userPhotoHasMask")) {
    const Handle mask = run.layer.load_image_bw("userPhotoMask");
    run.layer.blend_mask(photo, output, mask, output);
  }
}

namespace {

void bring_back_video_frame(Run& run, Handle photo, Handle output) {
  if (run.number_or("frames", 1) > 1) {
    resize_and_crop(run, output, run.size_of(photo), 1);
  }
}

}  // namespace

void save_asset(Run& run, Handle source_orig, Image& result, std::string_view slot) {
  keep_person(run, source_orig, result);
  bring_back_video_frame(run, source_orig, result);
  run.layer.save_image(result, slot);
  if (run.is_zero("cache_disabled")) {
    result.reset();
  }
}

void store_result(Run& run, Handle photo, Image output) {
  keep_person(run, photo, output);
  bring_back_video_frame(run, photo, output);
  run.layer.save_image(output, "result");
}

// The smaller ratio sets the scale, so both sides cover the target. For 1000 x 500 into 400 x 400
// the ratios are 2.5 and 1.25: the image becomes 800 x 400 and the centred crop starts at x = 200.
void resize_and_crop(Run& run, Handle img, Size size, int alignment) {
  ImageLayer& layer = run.layer;
  const double wr = layer.get_w(img);
  const double hr = layer.get_h(img);
  if (wr == size.w && hr == size.h) {
    return;
  }
  const double ratio_w = wr / size.w;
  const double ratio_h = hr / size.h;
  if (ratio_w <= ratio_h) {
    layer.resize(img, img, {size.w, hr / ratio_w});
  } else {
    layer.resize(img, img, {wr / ratio_h, size.h});
  }
  const double w = layer.get_w(img);
  const double h = layer.get_h(img);
  Point at;
  if (alignment == 1) {
    at = {std::abs(size.w - w) / 2, std::abs(size.h - h) / 2};
  } else if (alignment != 0) {
    at = {std::abs(size.w - w), std::abs(size.h - h)};
  }
  layer.trim(img, img, {at.x, at.y, size.w, size.h});
}

}  // namespace efx
