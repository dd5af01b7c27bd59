// Diffusion: filters that move values along or against the picture's structure.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class DiffusionOps {
 public:
  virtual ~DiffusionOps() = default;

  // Weickert's coherence-enhancing shock filter: edges steepened into crisp boundaries, each
  // pixel taking the value of the side of the edge it lies on (a dilation where the second
  // derivative across the structure is negative, an erosion where it is positive). 8-bit or
  // float, any channels; the direction comes from the luminance, so colours stay together.
  // `rho` integration scale of the structure tensor, pixels (0.5..10); `sigma` smoothing before
  // the derivatives, pixels (0.3..10: larger finds broader edges); `amount` 0..1 mixes the
  // shocked picture into the source (0 keeps it); `iterations` 0..100 steps of half a pixel.
  virtual void shock_filter(Handle src, Handle dst, double rho, double sigma, double amount,
                            double iterations) = 0;
  // A check picture of the structure that the diffusion filters follow: the hue is the edge
  // direction of the structure tensor (rho 2, sigma 1), the saturation its coherence and the
  // value the gradient's strength. Three-channel 8-bit, the source's size.
  virtual void cimg_test(Handle src, Handle dst) = 0;
};

}  // namespace efx
