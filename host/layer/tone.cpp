/*
 * Implements the tone, sketch and relief operations as thin steps around host::pixels: numbers
 * pass through finite, pictures are read by handle and the result is put under `dst`. Operations
 * with many numbers gather them in a settings struct first, so the painter sees checked values
 * alone.
 */
#include "host/layer/tone.hpp"

#include "host/layer/print.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/line_art/line_art.hpp"
#include "host/pixels/tone.hpp"
#include "host/pixels/white_balance.hpp"

namespace host {

using efx::Handle;

void CvTone::threshold(Handle src, Handle dst, int type, double level) {
  put(dst, pixels::threshold_grey(read(src), type, finite(level, "a threshold")));
}

void CvTone::togray(Handle src, Handle dst) {
  const cv::Mat& source = read(src);
  // The grey result has three channels at the depth of the source, so code that expects colour can
  // go on working with it.
  put(dst, pixels::as_kind(pixels::luminance(source), 3, source.depth()));
}

void CvTone::replace_colors_by_means(Handle regions, Handle img, Handle dst) {
  const cv::Mat& picture = read(img);
  // The region map is fitted to the picture, so that every pixel has a region to belong to.
  put(dst, pixels::means_by_region(pixels::fitted(read(regions), picture.size()), picture));
}

void CvTone::whitebalance(Handle src, Handle dst, double size) {
  put(dst, pixels::white_balanced(read(src), finite(size, "a white-balance size")));
}

void CvSketch::sketch_bw(Handle src, Handle dst, double size, double amplitude) {
  put(dst, pixels::pencil(read(src), finite(size, "a size"), finite(amplitude, "an amplitude")));
}

void CvSketch::rodilius(Handle src, Handle dst, double orientations, double length,
                        double thickness, double amplitude, double bright_boost) {
  pixels::Fibres settings;
  // Rounded and then limited to 1..16: 3.6 gives 4, 0 gives 1 and 40 gives 16. The bounds are long
  // because lround returns long and std::clamp needs a single type.
  settings.orientations =
      static_cast<int>(std::clamp(std::lround(finite(orientations, "orientations")), 1L, 16L));
  settings.length = finite(length, "a length");
  settings.thickness = finite(thickness, "a thickness");
  settings.amplitude = finite(amplitude, "an amplitude");
  settings.bright_boost = finite(bright_boost, "a bright boost");
  put(dst, pixels::fibres(read(src), settings));
}

void CvSketch::houghsketch(Handle src, Handle dst, double low, double high, double thickness,
                           efx::Colour colour) {
  const pixels::HoughLines lines{finite(low, "a threshold"), finite(high, "a threshold"),
                                 finite(thickness, "a thickness"), scalar_of(colour)};
  // `dst` is an input here too: the picture it holds goes into the sketch, so it has to exist
  // before the call.
  put(dst, pixels::hough_sketch(read(src), read(dst), lines));
}

void CvRelief::light_relief(Handle src, Handle dst, double ambient, double specular_lightness,
                            double specular_size, double light_smoothness, double darkness,
                            double xl, double yl, double zl) {
  pixels::Light light;
  light.ambient = finite(ambient, "an ambient light");
  light.specular_lightness = finite(specular_lightness, "a specular lightness");
  light.specular_size = finite(specular_size, "a specular size");
  light.smoothness = finite(light_smoothness, "a light smoothness");
  light.darkness = finite(darkness, "a darkness");
  light.at = {finite(xl, "a light position"), finite(yl, "a light position"),
              finite(zl, "a light position")};
  const cv::Mat& picture = read(src);
  const Place place = place_of(picture);
  // The light stands at one point of the picture. The origin and the full size go along so that a
  // tile is lit as part of the whole; otherwise each tile would be lit like a picture of its own.
  put(dst, pixels::lit_relief(picture, light, {place.origin, place.picture}));
}

void CvRelief::topographic(Handle src, Handle dst, double edges) {
  put(dst, pixels::contour_map(read(src), finite(edges, "an edge count")));
}

}  // namespace host
