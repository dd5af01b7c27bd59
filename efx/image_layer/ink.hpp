// Ink: the measures and operators that turn a picture into line drawings and few-tone prints.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// The tones of `three_tone`.
struct ThreeTone {
  double tone_thresh = 128;  // luminance 0..255 between the dark and the light tone
  double color_spread = 40;  // width of the middle tone around `tone_thresh`, levels 0..255
  double low_color = 40;     // lightness of the dark tone, 0..255
  double high_color = 235;   // lightness of the light tone, 0..255 (the middle one lies between)
  double hue = 30;           // hue of all three tones, degrees 0..360
  double saturation = 0.4;   // their saturation, 0..1 (0 grey)
};

// The settings of the extended difference of Gaussians (Winnemöller 2012), on values 0..1.
struct XDoG {
  double sigma = 1;        // scale of the finer Gaussian, pixels (0 or less: no lines)
  double k = 1.6;          // ratio of the coarser Gaussian's scale to the finer one, above 1
  double threshold = 0.5;  // level of the sharpened picture, 0..1, above which it is white
  double sharpen = 20;     // strength p of the sharpening: (1 + p) G(sigma) - p G(k sigma), 0..100
  double phi = 10;         // steepness of the soft step below the threshold, 0..100 (0: white)
};

class InkOps {
 public:
  virtual ~InkOps() = default;

  // The length of each pixel's colour, sqrt(b^2 + g^2 + r^2), as a one-channel float picture in
  // the source's units (0..441 for 8-bit colour); alpha is not counted. Not clamped.
  virtual void euclidean_norm(Handle src, Handle dst) = 0;
  // The largest value of the picture, over all its channels.
  virtual double gmax(Handle img) = 0;
  // The extended difference of Gaussians of a one-channel float picture 0..1, smoothed along the
  // picture's edge flow so that lines come out clean; output 0..1, white paper with dark ink.
  // `iterations` 1..5: each further pass runs on the picture darkened by the last pass's lines,
  // which joins and thickens them (0 or less is taken as 1).
  virtual void xDoG(Handle src, Handle dst, const XDoG& settings, double iterations) = 0;
  // A print in three tones of one hue, with the ink lines of `lines` drawn over it, from an 8-bit
  // colour photo into a colour picture of its size.
  virtual void three_tone(Handle photo, Handle dst, const ThreeTone& tones, const XDoG& lines) = 0;
};

}  // namespace efx
