/*
 * Declares the operations that pixelate, fill cells and map colours, working on pictures that
 * LayerState finds by handle.
 */
#pragma once

#include "efx/image_layer/pixelation.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvPixelation : public virtual efx::PixelationOps, protected virtual LayerState {
 public:
  void direction_difference(efx::Handle src, efx::Handle dst, double n) override;
  // `dst` is read as well as written: its old content is the ground on which the cells are filled.
  void fill_mask(efx::Handle photo, efx::Handle dst, efx::Handle texmask,
                 const efx::CellSettings& cells) override;
  void pixelate_prim(efx::Handle src, efx::Handle dst,
                     const efx::PixelateSettings& settings) override;
  void colorMap(efx::Handle src, efx::Handle dst, std::string_view name) override;
};

}  // namespace host
