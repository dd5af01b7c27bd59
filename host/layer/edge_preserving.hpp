/*
 * Declares the edge-preserving filters of the image layer, each reading src and putting its result
 * under dst.
 */
#pragma once

#include "efx/image_layer/edge_preserving.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvEdgePreserving : public virtual efx::EdgePreservingOps, protected virtual LayerState {
 public:
  void wash(efx::Handle src, efx::Handle dst, double sigma_s, double sigma_r) override;
  void details(efx::Handle src, efx::Handle dst, double sigma_s, double sigma_r) override;
  void stylize(efx::Handle src, efx::Handle dst, double sigma_s, double sigma_r) override;
  // bw counts as set at exactly 1; another value turns it off.
  void pencilsketch(efx::Handle src, efx::Handle dst, double sigma_s, double sigma_r,
                    double shade_factor, int bw) override;
};

}  // namespace host
