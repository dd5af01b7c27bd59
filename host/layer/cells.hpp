#pragma once

#include "efx/image_layer/cells.hpp"
#include "host/layer/state.hpp"

namespace host {

// The state is a virtual base, so a class that joins this with other operation groups holds one
// LayerState, not several.
class CvCells : public virtual efx::CellOps, protected virtual LayerState {
 public:
  void stained_glass(efx::Handle src, efx::Handle dst, double edges, int enable_shading) override;
  void polygonal(efx::Handle src, efx::Handle dst, double edges, int enable_shading) override;
  void mosaic2(efx::Handle src, efx::Handle dst) override;
};

}  // namespace host
