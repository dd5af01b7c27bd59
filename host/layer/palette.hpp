/*
 * Declares the palette operation, which works on the pictures held by the virtual base LayerState.
 */
#pragma once

#include "efx/image_layer/palette.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvPalette : public virtual efx::PaletteOps, protected virtual LayerState {
 public:
  void index_colors(efx::Handle src, efx::Handle dst, efx::Handle palette) override;
};

}  // namespace host
