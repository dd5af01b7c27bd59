// Values: arithmetic on every value of a picture, look-up tables and channel means.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class ValueOps {
 public:
  virtual ~ValueOps() = default;

  // `value` added to every value of `img` (alpha excepted), into `dst`; 8-bit saturates.
  virtual void add_f(Handle img, double value, Handle dst) = 0;
  // Every value at least (`max_f`) or at most (`min_f`) `value`: a clamp from below or above.
  virtual void max_f(Handle img, Handle dst, double value) = 0;
  virtual void min_f(Handle img, Handle dst, double value) = 0;
  // An 8-bit picture stretched so that its darkest value becomes 0 and its lightest 255 (over
  // all channels at once, so hues stay); a flat picture stays as it is.
  virtual void normalize_char(Handle src, Handle dst) = 0;
  // Each value v (0..255) replaced by the table's entry at v: `lut` is a picture whose longer
  // side is read as 256 entries (scaled to fit), its channel c for channel c of a colour
  // picture and its luminance for a grey one. The picture keeps its kind.
  virtual void apply_lut(Handle src, Handle dst, Handle lut) = 0;
  // The mean of the blue, green and red channel of a colour picture, 0..255.
  virtual double meanb(Handle img) = 0;
  virtual double meang(Handle img) = 0;
  virtual double meanr(Handle img) = 0;
};

}  // namespace efx
