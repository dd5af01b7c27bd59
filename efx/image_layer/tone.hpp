// Tone: thresholds, grey looks and regions filled with their mean colour.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class ToneOps {
 public:
  virtual ~ToneOps() = default;

  // One-channel picture of `src` (a colour picture is made grey first). Type 0 is white above
  // `level` and black elsewhere; 1 the inverse; 2 truncates at `level`; 3 keeps values above it;
  // 4 keeps values up to it. `level` 0..255.
  virtual void threshold(Handle src, Handle dst, int type, double level) = 0;
  // A grey-looking picture of `src` by its luminance, three-channel.
  virtual void togray(Handle src, Handle dst) = 0;
  // Every 8-connected region of the black-and-white picture `regions` (white regions and black
  // regions alike) takes the mean colour of `img` over it, into `dst`.
  virtual void replace_colors_by_means(Handle regions, Handle img, Handle dst) = 0;
  // White balance: the mean colour of the brightest `size` percent of the picture (1..100) is
  // taken for white and made neutral, the brightness kept. 1 balances on the highlights alone
  // (a white patch); 100 on the whole picture (grey world).
  virtual void whitebalance(Handle src, Handle dst, double size) = 0;
};

}  // namespace efx
