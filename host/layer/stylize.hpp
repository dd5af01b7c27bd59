/*
 * Declares the class that implements efx::StylizeOps on top of LayerState.
 */
#pragma once

#include "efx/image_layer/stylize.hpp"
#include "host/layer/state.hpp"

namespace host {

// apply_flow writes its result back to `curr`. inkrun writes to `draft`, `externo`, `lines` and
// `grey`, and reads its other three pictures.
class CvStylize : public virtual efx::StylizeOps, protected virtual LayerState {
 public:
  void apply_flow(efx::Handle prev_grey, efx::Handle curr_grey, efx::Handle prev_styled,
                  efx::Handle curr, double flicker_reduction) override;
  void mosaic3(efx::Handle src, efx::Handle dst, double tile_size, double fillv,
               double padtile) override;
  double inkrun(efx::Handle image, efx::Handle background, efx::Handle untouched, efx::Handle draft,
                efx::Handle externo, efx::Handle lines, efx::Handle grey, double steps) override;
};

}  // namespace host
