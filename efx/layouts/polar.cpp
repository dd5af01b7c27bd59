// Layouts through polar coordinates: the square turned inside out, and a disc of the photo with
// rays drawn from its rim.
#include <cmath>

#include "efx/filters/stained_glass.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// The picture turned inside out through its polar form: `source` unrolled into `polar` (rolled
// by `roll` rows first with `invert` 1, through a `scratch` picture), mirrored so that the rim
// comes to the middle, cut by `crop`, and rolled back up over a disc of `side` pixels, on a solid
// canvas with `solidbg` 1. Returns the picture.
Image inside_out(Run& run, Handle source, Image& polar, Size scratch, double roll, double side) {
  ImageLayer& layer = run.layer;
  if (run.is_one("invert")) {
    Image rolled = run.create(scratch);
    layer.slide(source, rolled, roll, 0);
    layer.linear_polar(rolled, polar, 0);
  } else {
    layer.linear_polar(source, polar, 0);
  }
  layer.flip(polar, polar, 1);
  const Size p = polar.size();
  const double crop = run.number("crop");
  if (crop >= 1.01) {
    throw Error("parameter 'crop' must stay below 1.01, or nothing of the picture is left");
  }
  if (crop > 0) {
    // Positive: the photo's centre goes, the rest stretched over the disc.
    layer.trim(polar, polar, {0, 0, p.w * (1.01 - crop), p.h});
    layer.resize(polar, polar, p);
  } else if (crop < 0 && -crop < 1) {
    // Negative: its outer ring goes instead.
    layer.trim(polar, polar, {p.w * -crop, 0, p.w * (1 + crop), p.h});
    layer.resize(polar, polar, p);
  }
  Image picture;
  if (run.is_one("solidbg")) {
    picture = run.create({side, side});
    layer.fill(picture, run.colour("b0", "g0", "r0"));
    layer.linear_polar(polar, picture, 1);
  } else {
    layer.linear_polar(polar, polar, 1);
    picture = std::move(polar);
  }
  // The row just above the horizontal radius, over the one on it.
  layer.copyTo(picture, picture, {side / 2, side / 2 - 2, side / 2, 1}, {side / 2, side / 2 - 1});
  return picture;
}

void circle(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image square = run.clone(photo);
    const double s = square_crop(run, square, run.number("offset"));
    Image polar = run.create({s, s});
    phase.next(0.80);
    Image picture = inside_out(run, square, polar, {s, s}, std::floor(s / 2), s);
    if (run.is_one("invert")) {
      layer.flip(picture, picture, 0);
    }
    phase.next(0.10);
    store_layout(run, picture, frame);
  });
}

void combo1739(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image glass = run.clone(photo);
    _internal_stained_glass(run, photo, glass, run.number("edges"), run.number("enable_shading"));
    Image polar = run.create({frame.w, frame.w});
    phase.next(0.80);
    Image picture = inside_out(run, glass, polar, frame, frame.h / 2, frame.w);
    // The person mask lines up only when the picture has the photo's size.
    if (picture.w() == frame.w && picture.h() == frame.h) {
      keep_person(run, photo, picture);
    }
    phase.next(0.10);
    store_layout(run, picture, frame);
  });
}

void striations(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image square = run.clone(photo);
    const double s = square_crop(run, square, 0);
    const double rad = s * run.number("zoom");
    // The disc window, placed within the square by `offx` and `offy` (0, 1 centred, 2).
    const Rect window{(s - rad) / 2 * run.number("offx"), (s - rad) / 2 * run.number("offy"), rad,
                      rad};
    Image disc = run.create({rad, rad});
    layer.copyTo(square, disc, window, {0, 0});
    phase.next(0.80);
    // The colours along a circle just inside the window's rim, one per angle.
    Image rays = run.create({1, rad});
    layer.linear_polar(disc, disc, 0);
    layer.copyTo(disc, rays, {rad - 3, 0, 1, rad}, {0, 0});
    // Every column alike, then back to Cartesian: straight rays, each in its rim colour, long
    // enough to reach the square's corners.
    layer.resize(rays, rays, {1.5 * s, 1.5 * s});
    layer.linear_polar(rays, rays, 1);
    layer.trim(rays, rays, {s / 4, s / 4, s, s});
    // The window itself in the middle.
    Image mask = run.create({s, s});
    layer.draw_circle(mask, {s / 2, s / 2}, rad / 2 - 2, kWhite);
    Image centred = run.create({s, s});
    layer.copyTo(square, centred, window, {(s - rad) / 2, (s - rad) / 2});
    layer.blend_mask(rays, centred, mask, rays);
    // Three rows just above the horizontal radius, over the three on it.
    layer.copyTo(rays, rays, {s / 2, s / 2 - 4, s / 2, 3}, {s / 2, s / 2 - 1});
    phase.next(0.10);
    store_layout(run, rays, frame);
  });
}

}  // namespace

void add_polar_effects(EffectTable& table) {
  table.add("circle", circle);
  table.add("combo1739", combo1739);
  table.add("striations", striations);
}

}  // namespace efx
