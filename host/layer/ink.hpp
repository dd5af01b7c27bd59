/*
 * Declares the line and tone drawing operations, together with the two measurements gmax and
 * euclidean_norm, on the images held in LayerState.
 */
#pragma once

#include "efx/image_layer/ink.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvInk : public virtual efx::InkOps, protected virtual LayerState {
 public:
  void euclidean_norm(efx::Handle src, efx::Handle dst) override;
  double gmax(efx::Handle img) override;
  void xDoG(efx::Handle src, efx::Handle dst, const efx::XDoG& settings,
            double iterations) override;
  void three_tone(efx::Handle photo, efx::Handle dst, const efx::ThreeTone& tones,
                  const efx::XDoG& lines) override;
};

}  // namespace host
