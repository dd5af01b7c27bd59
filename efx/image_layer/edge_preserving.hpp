// Edge-preserving filters on the domain transform (Gastal and Oliveira, 2011): the picture is
// smoothed along each row and column in a domain that stretches wherever its colour changes, so
// that smoothing stops at edges. The range sigma is in 0..1 of the full scale.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class EdgePreservingOps {
 public:
  virtual ~EdgePreservingOps() = default;

  // Edge-preserving smoothing of `src` into `dst`, same size and kind (recursive domain
  // transform, three passes). `sigma_s`: spatial sigma, pixels (1..200; 20 washes out pores and
  // grain, 60 flattens whole regions); `sigma_r`: range sigma, 0..1 (0.05 keeps faint edges,
  // 0.4 only the strongest).
  virtual void wash(Handle src, Handle dst, double sigma_s, double sigma_r) = 0;
  // Detail enhancement of a colour picture: the luminance is split into an edge-preserving base
  // and its detail, and the detail is tripled. `sigma_s`: spatial sigma of the base, pixels
  // (1..200; 10 lifts fine texture, 50 whole forms); `sigma_r`: range sigma, 0..1 (0.15 typical;
  // larger also boosts across stronger edges).
  virtual void details(Handle src, Handle dst, double sigma_s, double sigma_r) = 0;
  // Stylisation: the picture flattened into regions by normalised-convolution smoothing, with
  // dark outlines where the flattened colour changes. `sigma_s`: spatial sigma, pixels (1..200;
  // 60 typical); `sigma_r`: range sigma, 0..1 (0.45 typical; smaller keeps more regions).
  virtual void stylize(Handle src, Handle dst, double sigma_s, double sigma_r) = 0;
  // Pencil sketch: each pixel is as light as the smoothing windows of the domain transform are
  // long there, so flat areas stay paper-white and edges and texture draw as pencil strokes
  // along the rows and columns. `sigma_s`: spatial sigma, pixels (1..200; 60 typical);
  // `sigma_r`: range sigma, 0..1 (0.07 typical; larger strokes only at strong edges);
  // `shade_factor`: lightness of the paper, 0..0.1 (0.02 typical; 0 is black). `bw` 1 gives the
  // grey sketch, anything else the sketch as the luminance under the photo's own colours.
  // Three channels, 8-bit.
  virtual void pencilsketch(Handle src, Handle dst, double sigma_s, double sigma_r,
                            double shade_factor, int bw) = 0;
};

}  // namespace efx
