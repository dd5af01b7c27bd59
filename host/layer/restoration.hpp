/*
 * Declares the host overrides of the restoration operations: each takes a source handle and a
 * destination handle, and the images behind them come from the inherited LayerState.
 */
#pragma once

#include "efx/image_layer/restoration.hpp"
#include "host/layer/state.hpp"

namespace host {

// The state base is virtual, so a class that joins several such parts holds one set of images.
class CvRestoration : public virtual efx::RestorationOps, protected virtual LayerState {
 public:
  void median(efx::Handle src, efx::Handle dst, double size) override;
  void cimg_blur_bilateral(efx::Handle src, efx::Handle dst, double sigma_s,
                           double sigma_r) override;
  void cimg_blur_anisotropic(efx::Handle src, efx::Handle dst,
                             const efx::AnisotropicBlur& settings) override;
  void cimg_sharpen(efx::Handle src, efx::Handle dst, const efx::Sharpening& settings) override;
  void deblur(efx::Handle src, efx::Handle dst, double amplitude, double iterations, double dt,
              double reg) override;
  void dcci2x(efx::Handle src, efx::Handle dst, double sharpness) override;
};

}  // namespace host
