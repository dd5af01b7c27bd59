/*
 * Splits pictures into flat colour regions or boxes, turns them into cartoons and shifts pixels by
 * a map. Each operation reads its images by handle, brings the loose numeric settings into range,
 * lets a pixels function compute the result and stores it with put. The region, box and cartoon
 * operations go through the whole-picture helpers with a key built from their settings, because
 * their result depends on more than one tile. Displacement calls its pixels function directly.
 */
#include "host/layer/flat_regions.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/kinds.hpp"
#include "host/pixels/regions/regions.hpp"

namespace host {

using efx::Handle;

namespace {

// OpenCV's channel order is blue, green, red, so the fields are turned round here. The fourth
// element of the scalar stays 0.
cv::Scalar scalar_of(efx::Colour c) {
  return {finite(c.b, "a colour"), finite(c.g, "a colour"), finite(c.r, "a colour")};
}

// The value passes finite first because a NaN would go through round and clamp unchanged, and
// casting it to int is undefined. Clamping happens in double, before the cast, so a huge value
// cannot overflow. With the range 2 to 64, 2.5 gives 3, 0 gives 2 and 100 gives 64.
int whole_in(double value, int least, int most, const char* what) {
  return static_cast<int>(std::clamp(std::round(finite(value, what)), static_cast<double>(least),
                                     static_cast<double>(most)));
}

}  // namespace

void CvFlatRegions::segment(Handle src, Handle dst, double thresh, double colors, int otsu,
                            efx::Colour colour) {
  const int count = whole_in(colors, 2, 64, "a colour count");
  const double level = finite(thresh, "a threshold");
  const cv::Scalar outline = scalar_of(colour);
  // The palette is the whole picture's, in a tile too.
  const std::string key = whole_key(
      "segment", {double(count), level, double(otsu), outline[0], outline[1], outline[2]});
  // A setting that changes what this lambda computes has to be in the key as well. The key holds
  // the clamped count, so requests for 64 and 100 colours share one.
  put(dst, through_whole(read(src), key, [&](const cv::Mat& picture) {
        return pixels::colour_regions(picture, count, level, otsu == 1, outline);
      }));
}

void CvFlatRegions::boxes(Handle src, Handle dst, double thresh, double colors, int drawcont,
                          double gap, double thickness, efx::Colour line, int otsu) {
  pixels::BoxSettings settings;
  // A negative threshold counts as 0, and there is no upper limit here.
  settings.calm = std::max(0.0, finite(thresh, "a threshold"));
  settings.levels = whole_in(colors, 2, 256, "a colour count");
  settings.outline = drawcont == 1;
  settings.gap = std::clamp(finite(gap, "a gap"), 0.0, 20.0);
  settings.thickness = std::clamp(finite(thickness, "a thickness"), 0.5, 10.0);
  settings.line = scalar_of(line);
  settings.otsu_splits = otsu == 1;
  const cv::Mat& current = read(dst);
  // The boxes split the whole picture, in a tile too.
  const std::string key =
      whole_key("boxes", {settings.calm, double(settings.levels), double(drawcont), settings.gap,
                          settings.thickness, settings.line[0], settings.line[1], settings.line[2],
                          double(otsu)});
  // The source is fitted to the size of dst first, so the boxes computed from it line up with the
  // canvas they are drawn on.
  put(dst, drawn_through_whole(pixels::fitted(read(src), current.size()), current, key,
                               [&](const cv::Mat& picture, cv::Mat& canvas) {
                                 // Drawing works on three 8-bit channels. The clone gives it
                                 // pixels of its own, so the canvas stays untouched until the
                                 // finished drawing, converted back to the canvas's kind, is
                                 // assigned through the reference.
                                 cv::Mat drawn = pixels::as_kind(canvas, 3, CV_8U).clone();
                                 pixels::draw_boxes(picture, drawn, settings);
                                 canvas = pixels::like(drawn, canvas);
                               }));
}

void CvFlatRegions::cartoonize(Handle src, Handle dst, double line_size, double shadow_intensity) {
  const double line = std::clamp(finite(line_size, "a line size"), 0.0, 10.0);
  const double shadow = finite(shadow_intensity, "a shadow intensity");
  // Smoothed in proportion to the whole picture, and inked where its strokes are long enough:
  // a stroke that crosses a tile is as long as on the whole picture.
  put(dst, through_whole(
               read(src), whole_key("cartoonize", {line, shadow}),
               [&](const cv::Mat& picture) { return pixels::cartoon(picture, line, shadow); }));
}

void CvDisplacement::displacement(Handle src, Handle map, Handle dst, double amount_x,
                                  double amount_y) {
  // Both images are read and the result is complete before put runs, so dst may be the same handle
  // as src or map.
  put(dst, pixels::displaced(read(src), read(map), finite(amount_x, "an amount"),
                             finite(amount_y, "an amount")));
}

}  // namespace host
