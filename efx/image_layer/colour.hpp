// Colour: colour spaces, channel arithmetic, brightness and contrast, colour tables, histograms.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class ColourOps {
 public:
  virtual ~ColourOps() = default;

  // A colour-space conversion by OpenCV's code number: 40 blue-green-red to HSV, 54 HSV to
  // blue-green-red, 44 and 56 to and from Lab, 36 and 38 to and from YCrCb. In 8-bit HSV the
  // hue runs 0..180 and the saturation 0..255; in float HSV the hue runs 0..360, the saturation
  // 0..1 and the value keeps the picture's scale. Any other code is an `efx::Error`.
  virtual void change_color_mode(Handle src, Handle dst, int code) = 0;
  // Channel `channel` (0-based) of `img` times `factor`, into `dst`; the other channels stay.
  virtual void multiply_f_channel(Handle img, int channel, double factor, Handle dst) = 0;
  // Optional. `value` added to channel `channel` of `img`, into `dst`. An 8-bit channel
  // saturates at 0 and 255, except the hue of an 8-bit HSV picture, which turns round at 180
  // (0 of 3 channels is taken as hue when `channel` is 0).
  virtual void add_f_channel(Handle img, int channel, double value, Handle dst) = 0;
  // `a` + `b`, value by value, into `dst`; `b` is brought to `a`'s size and kind; 8-bit
  // saturates.
  virtual void add(Handle a, Handle b, Handle dst) = 0;
  // Optional. Brightness, contrast and gamma, each a percentage from -100 to 100, 0 changing
  // nothing: brightness shifts by up to the full range, contrast stretches about mid-grey (100
  // doubles it, -100 flattens it to grey), gamma above 0 lightens the mid-tones.
  virtual void bright_contr_gamma(Handle src, Handle dst, double brightness, double contrast,
                                  double gamma) = 0;
  // In place: every value v becomes v * `contrast` + `brightness` (levels of 0..255 for 8-bit,
  // of 0..1 for float).
  virtual void brightness_contrast(Handle img, double contrast, double brightness) = 0;
  // Recolours `img` through the Hald colour table `clut`: a square picture of side L^3 holding
  // L^6 colours (L 2..16; a table of level N has L = N), the identity table mapping every
  // colour to itself; read with trilinear interpolation. Any other shape is an `efx::Error`.
  virtual void clut_correct(Handle img, Handle clut, Handle dst) = 0;
  // Histogram equalisation of the lightness: colours keep their hue and saturation.
  virtual void equalize(Handle src, Handle dst) = 0;
  // `a` with the histogram of each of its channels matched to that channel of `b` (the
  // reference, any size), into `dst` at `a`'s size.
  virtual void hist_match(Handle a, Handle b, Handle dst) = 0;
  // Channel `src_ch` of `src` into channel `dst_ch` of `dst` (0-based, 3 alpha); `src` is scaled
  // to `dst`'s size where the two differ, and `dst` keeps its kind.
  virtual void copy_channel_char(Handle src, Handle dst, int src_ch, int dst_ch) = 0;
};

}  // namespace efx
