// Edges: gradient pictures, relief and sharpening.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class EdgeOps {
 public:
  virtual ~EdgeOps() = default;

  // One-channel 8-bit edge strength: the luminance (0..255) blurred by `blur` (a Gaussian's
  // sigma, pixels; 0 or less none), then its unnormalised 3 x 3 Sobel magnitude times `scale`
  // (0.25 maps the strongest possible step to about 255), saturated.
  virtual void gradient_norm(Handle src, Handle dst, double blur, double scale) = 0;
  // Bright edges on black, channel by channel: each channel's 3 x 3 Sobel magnitude, halved and
  // saturated, so that a step of 64 levels already gives white. Colour, 8-bit, the same size.
  virtual void strong_sobel(Handle src, Handle dst) = 0;
  // The picture lit from the top left as a relief, its colours kept: each channel plus `amount`
  // times the luminance's slope along the light (0 changes nothing; 1 a clear relief; 0..10).
  virtual void emboss(Handle src, Handle dst, double amount) = 0;
  // Sharpening in place, on a float or 8-bit picture. `shock` 0: inverse diffusion, the
  // Laplacian subtracted, scaled so that its largest magnitude equals `amount` (in the picture's
  // values); `shock` 1: a shock filter, each pixel pushed by `amount` times the sign of the
  // Laplacian against its gradient, which steepens edges without ringing. Float pictures are
  // not clamped (the caller clamps); 8-bit ones saturate.
  virtual void sharpen(Handle img, double amount, int shock) = 0;
};

}  // namespace efx
