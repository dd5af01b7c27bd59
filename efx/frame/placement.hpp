// Placing the photo into a scene canvas whose size follows an output resolution preset.
#pragma once

#include "efx/frame/run.hpp"

namespace efx {

// `output_resolution`: "hd", "md", "sd"; any other value, unset included, the smallest.
enum class Preset { hd, md, sd, smallest };

Preset preset_of(const Run& run);
Preset preset_named(std::string_view name);
// The factor on "hd" lengths: 1, 1024/1920, 700/1920 or 350/1920.
double scale_of(Preset preset);

// A value for each preset, as a scene lists its canvas sizes or per-preset settings.
template <class T>
struct PerPreset {
  T hd, md, sd, smallest;
  constexpr const T& at(Preset preset) const {
    switch (preset) {
      case Preset::hd:
        return hd;
      case Preset::md:
        return md;
      case Preset::sd:
        return sd;
      case Preset::smallest:
        break;
    }
    return smallest;
  }
};

// The canvas of a scene, chosen by the preset, with the factors that scale its "hd" lengths.
struct Canvas {
  Size size;
  double constant_width = 1;   // canvas width / "hd" width
  double constant_height = 1;  // canvas height / "hd" height
  Point scaled(Point hd) const { return {hd.x * constant_width, hd.y * constant_height}; }
  Size scaled(Size hd) const { return {hd.w * constant_width, hd.h * constant_height}; }
};

Canvas canvas_of(const PerPreset<Size>& sizes, Preset preset);

// The photo's size against a base box, times `zoom`: with `shorter_side` the photo's shorter side
// gets the base length (it covers the box), otherwise its longer side (it fits inside).
Size setup_resize(Size base, double zoom, Size img, bool shorter_side);

// Where a placed photo is pasted: the canvas position, the start of the copied part within the
// photo, and the copied extent; inside both photo and canvas.
struct Placement {
  Point at;
  Point trim;
  Size extent;
  Rect from() const { return {trim.x, trim.y, extent.w, extent.h}; }
};

// Adds the pan (in fifths of the placed size) to the position `off` the effect chose for the
// photo's top-left corner, and clips the placement to the canvas.
Placement setup_location(Size img, Size background, double centerh, double centerv, Point off);

// Draws the whole of `src` (of size `img`) onto a quadrilateral given in "hd" pixels, scaled to
// the preset, each corner pushed outward by `zoom` percent of its own coordinates and shifted by
// `centerh` and `centerv` times `intensity` "hd" pixels. `dst` keeps its pixels outside.
void auto_perspective(ImageLayer& layer, Handle src, Handle dst, Preset preset, Quad corners,
                      double zoom, double intensity, double centerh, double centerv, Size img);

// A window of the aspect of `window` and its size divided by `zoom` (fitted to the source's
// shorter side where it does not fit), centred on `src`, panned by `centerh` and `centerv` fifths
// of the source and kept inside it. `src` is consumed. A `zoom` of 0 or less is an error.
Image cut_window_size(Run& run, Image src, Size window, double centerh, double centerv,
                      double zoom);

// A scene picture or mask of a slot, loaded in colour (or with alpha): an `efx::Error` that gives
// the size needed when it is not the canvas's.
Handle load_scene(Run& run, std::string_view slot, Size canvas, bool alpha = false);

// Crops a cut-out (colour with alpha) in place to its visible box widened by `offset` pixels;
// with `platform` "osx" it first drops 5 pixels at the right and bottom edges.
void autocrop_wrapper(Run& run, Handle img, double offset);

}  // namespace efx
