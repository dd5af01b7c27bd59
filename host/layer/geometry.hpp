/*
 * Declares resizing, perspective warping and cropping on the images held in LayerState.
 */
#pragma once

#include "efx/image_layer/geometry.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvGeometry : public virtual efx::GeometryOps, protected virtual LayerState {
 public:
  void resize_interp(efx::Handle src, efx::Handle dst, efx::Size size,
                     efx::Interpolation interpolation) override;
  // Unless keep is 1, the content of dst is replaced, yet its size and type still decide those of
  // the result.
  void perspective(efx::Handle src, efx::Handle dst, int keep, efx::Colour outside, efx::Quad from,
                   efx::Quad to) override;
  void autocrop(efx::Handle src, efx::Handle dst, double margin) override;
};

}  // namespace host
