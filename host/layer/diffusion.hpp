/*
 * Declares the shock filter and the structure picture, which read src and put their result under
 * dst.
 */
#pragma once

#include "efx/image_layer/diffusion.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvDiffusion : public virtual efx::DiffusionOps, protected virtual LayerState {
 public:
  void shock_filter(efx::Handle src, efx::Handle dst, double rho, double sigma, double amount,
                    double iterations) override;
  void cimg_test(efx::Handle src, efx::Handle dst) override;
};

}  // namespace host
