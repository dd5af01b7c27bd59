/*
 * Computes colour lengths, the largest value of an image, XDoG line drawings and three-tone
 * pictures. The line settings of both drawing operations pass through the same limits before the
 * pixels functions see them.
 */
#include "host/layer/ink.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/ink/ink.hpp"

namespace host {

using efx::Handle;

namespace {

// The initialiser fills XDoG by position, so these lines must keep the order of its fields. Sigma
// has an upper limit only and the threshold none; a scale ratio of 0.5 becomes 1 and one of 12
// becomes 10.
efx::XDoG checked(const efx::XDoG& s) {
  return {std::min(finite(s.sigma, "an XDoG sigma"), 500.0),
          std::clamp(finite(s.k, "an XDoG scale ratio"), 1.0, 10.0),
          finite(s.threshold, "an XDoG threshold"),
          std::clamp(finite(s.sharpen, "an XDoG sharpening"), 0.0, 1000.0),
          std::clamp(finite(s.phi, "an XDoG steepness"), 0.0, 1000.0)};
}

// The cast drops the fraction instead of rounding: with a limit of 5, 2.9 gives 2, 0 gives 1 and 9
// gives 5.
int passes_of(double count, int most) {
  return static_cast<int>(
      std::clamp(finite(count, "a number of iterations"), 1.0, static_cast<double>(most)));
}

}  // namespace

void CvInk::euclidean_norm(Handle src, Handle dst) {
  // When src has a pending enlargement, the result is computed from its recorded source and target
  // size, without calling read on src.
  if (const Enlargement* pending = enlargement(src); pending != nullptr) {
    put(dst, pixels::enlarged_colour_length(pending->source, pending->size));
    return;
  }
  put(dst, pixels::colour_length(read(src)));
}

double CvInk::gmax(Handle img) {
  return pixels::largest_value(read(img));
}

void CvInk::xDoG(Handle src, Handle dst, const efx::XDoG& settings, double iterations) {
  put(dst, pixels::xdog(read(src), checked(settings), passes_of(iterations, 5)));
}

void CvInk::three_tone(Handle photo, Handle dst, const efx::ThreeTone& tones,
                       const efx::XDoG& lines) {
  // The tone values must be finite but are not clamped here, unlike the line settings.
  const efx::ThreeTone t{finite(tones.tone_thresh, "a tone threshold"),
                         finite(tones.color_spread, "a colour spread"),
                         finite(tones.low_color, "a low colour"),
                         finite(tones.high_color, "a high colour"),
                         finite(tones.hue, "a hue"),
                         finite(tones.saturation, "a saturation")};
  put(dst, pixels::three_tones(read(photo), t, checked(lines)));
}

}  // namespace host
