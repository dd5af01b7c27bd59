/*
 * Declares the class that implements efx::WarpOps on top of LayerState.
 */
#pragma once

#include "efx/image_layer/warp.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvWarp : public virtual efx::WarpOps, protected virtual LayerState {
 public:
  void liquify(efx::Handle src, efx::Handle dst, const efx::Warp& warp) override;
};

}  // namespace host
