/*
 * Works out where a photo goes in a scene canvas and how much of it shows. A preset read from
 * `output_resolution` selects the canvas size and the factor for "hd" lengths. `setup_resize`
 * computes a size for the photo, and `setup_location` takes the placed size and returns a clipped
 * position. `auto_perspective` and `cut_window_size` fit a photo in other ways, by warping it onto
 * four corners and by copying out a window.
 */
#include "efx/frame/placement.hpp"

#include <cmath>
#include <string>

namespace efx {

Preset preset_of(const Run& run) {
  // A number is one more value that names no preset: the smallest canvas, as when unset.
  const ParamValue* value = run.params.find("output_resolution");
  const std::string* name = value != nullptr ? std::get_if<std::string>(value) : nullptr;
  return preset_named(name != nullptr ? *name : "");
}

Preset preset_named(std::string_view preset) {
  if (preset == "hd") {
    return Preset::hd;
  }
  if (preset == "md") {
    return Preset::md;
  }
  if (preset == "sd") {
    return Preset::sd;
  }
  return Preset::smallest;
}

double scale_of(Preset preset) {
  constexpr PerPreset<double> kScale{1.0, 1024.0 / 1920, 700.0 / 1920, 350.0 / 1920};
  return kScale.at(preset);
}

Canvas canvas_of(const PerPreset<Size>& sizes, Preset preset) {
  const Size size = sizes.at(preset);
  // The two factors are computed apart, since a preset's canvas need not have the exact aspect of
  // the "hd" one.
  return {size, size.w / sizes.hd.w, size.h / sizes.hd.h};
}

Size setup_resize(Size base, double zoom, Size img, bool shorter_side) {
  // With a base of 1000 x 800 and `zoom` 1, a photo of 600 x 900 becomes 1000 x 1500 with
  // `shorter_side` and about 533 x 800 without. A square photo takes the base height either way.
  const bool fit_width = shorter_side ? img.w < img.h : img.h < img.w;
  if (fit_width) {
    const double w = base.w * zoom;
    return {w, w * img.h / img.w};
  }
  const double h = base.h * zoom;
  return {h * img.w / img.h, h};
}

namespace {

// One axis of `setup_location`: position, trim and extent.
struct Span {
  double at, trim, extent;
};

Span clip_axis(double off, double img, double background) {
  // At 300 on a canvas of 1000, a photo of 900 shows its first 700; at -200 it loses 200 in front
  // and shows the other 700.
  if (off > 0) {
    return {off, 0, off + img >= background ? background - off : img};
  }
  const double trim = -off;
  return {0, trim, img - trim < background ? img - trim : background - 1};
}

}  // namespace

Placement setup_location(Size img, Size background, double centerh, double centerv, Point off) {
  off.x += centerh * img.w / 5;
  off.y += centerv * img.h / 5;
  // A photo panned beyond an edge is brought back until one pixel row or column overlaps the
  // canvas, so the extent does not turn negative.
  if (off.x > background.w) {
    off.x = background.w - 1;
  }
  if (off.y > background.h) {
    off.y = background.h - 1;
  }
  if (img.w + off.x < 0) {
    off.x = 1 - img.w;
  }
  if (img.h + off.y < 0) {
    off.y = 1 - img.h;
  }
  const Span x = clip_axis(off.x, img.w, background.w);
  const Span y = clip_axis(off.y, img.h, background.h);
  return {{x.at, y.at}, {x.trim, y.trim}, {x.extent, y.extent}};
}

void auto_perspective(ImageLayer& layer, Handle src, Handle dst, Preset preset, Quad corners,
                      double zoom, double intensity, double centerh, double centerv, Size img) {
  const double s = scale_of(preset);
  const Point shift{centerh * intensity * s, centerv * intensity * s};
  const double push = zoom / 100;
  // Each corner moves outward by `zoom` percent of its own coordinates, then by the shift.
  auto place = [&](Point p, double sx, double sy) {
    // With "hd", `zoom` 10 and no shift, a top right corner at (1000, 200) lands on (1100, 180).
    return Point{p.x * s * (1 + sx * push) + shift.x, p.y * s * (1 + sy * push) + shift.y};
  };
  const Quad to{place(corners.tl, -1, -1), place(corners.tr, 1, -1), place(corners.bl, -1, 1),
                place(corners.br, 1, 1)};
  const Quad from{{0, 0}, {img.w, 0}, {0, img.h}, {img.w, img.h}};
  layer.perspective(src, dst, 1, kBlack, from, to);
}

Image cut_window_size(Run& run, Image src, Size window, double centerh, double centerv,
                      double zoom) {
  // The negated test refuses NaN too; the divisions by `zoom` below rely on it.
  if (!(zoom > 0)) {
    throw Error("parameter 'zoom' must be above 0 to cut a window");
  }
  if (!(window.w > 0 && window.h > 0)) {
    throw Error("the window to cut has no area");
  }
  const Size source = src.size();
  Size cut = window.w < window.h ? Size{window.h / zoom * window.w / window.h, window.h / zoom}
                                 : Size{window.w / zoom, window.w / zoom * window.h / window.w};
  if (source.w < cut.w || source.h < cut.h) {
    // The window's longer side becomes the source's shorter side, which fits on both axes: a 600 x
    // 800 window at `zoom` 1 on a 500 x 700 source gives 375 x 500.
    const double reference = source.w < source.h ? source.w : source.h;
    cut = cut.w < cut.h ? Size{reference * window.w / window.h, reference}
                        : Size{reference, reference * window.h / window.w};
  }
  Point off{(source.w - cut.w) * 0.5 + centerh * source.w / 5,
            (source.h - cut.h) * 0.5 + centerv * source.h / 5};
  // As the cut is by now no larger than the source, the clamp to the far edge below cannot push
  // the offset under 0 again.
  off.x = std::max(off.x, 0.0);
  off.y = std::max(off.y, 0.0);
  if (off.x + cut.w > source.w) {
    off.x = source.w - cut.w;
  }
  if (off.y + cut.h > source.h) {
    off.y = source.h - cut.h;
  }
  Image out = run.create(cut);
  run.layer.copyTo(src, out, {off.x, off.y, cut.w, cut.h}, {0, 0});
  return out;
}

Handle load_scene(Run& run, std::string_view slot, Size canvas, bool alpha) {
  const Handle scene = alpha ? run.layer.load_image_alpha(slot) : run.layer.load_image(slot);
  const Size size = run.size_of(scene);
  // The sizes are compared as whole pixels, because a canvas size may be fractional.
  if (std::lround(size.w) != std::lround(canvas.w) ||
      std::lround(size.h) != std::lround(canvas.h)) {
    auto whole = [](double v) { return std::to_string(std::lround(v)); };
    throw Error("slot '" + std::string(slot) + "' is " + whole(size.w) + " x " + whole(size.h) +
                " pixels; this scene needs " + whole(canvas.w) + " x " + whole(canvas.h) +
                " at this output_resolution");
  }
  return scene;
}

void autocrop_wrapper(Run& run, Handle img, double offset) {
  // `text` throws for an unset name, so `is_set` has to be asked first.
  if (run.is_set("platform") && run.text("platform") == "osx") {
    run.layer.trim(img, img, {0, 0, run.layer.get_w(img) - 5, run.layer.get_h(img) - 5});
  }
  run.layer.autocrop(img, img, offset);
}

}  // namespace efx
