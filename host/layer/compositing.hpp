/*
 * Declares the operations of the image layer that combine pictures, lay gradients and repeat
 * tiles. Pictures are named by handle and held in the shared LayerState base.
 */
#pragma once

#include "efx/image_layer/compositing.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvCompositing : public virtual efx::CompositingOps, protected virtual LayerState {
 public:
  void blendTo(efx::Handle src, efx::Handle dst, efx::Handle mask, efx::Rect area) override;
  void fill_gradient_rect(efx::Handle img, efx::Colour first, efx::Colour second, double angle,
                          efx::Rect area) override;
  void alpha_blend(efx::Handle top, efx::Handle bottom, efx::Handle dst) override;
  // mirror and ring_only count as set at exactly 1; another value turns them off.
  void tile(efx::Handle src, efx::Handle dst, efx::Size size, int mirror, int ring_only) override;
  void multiply_f(efx::Handle img, double factor, efx::Handle dst) override;
  void subtract(efx::Handle a, efx::Handle b, efx::Handle dst) override;
};

}  // namespace host
