/*
 * Declares the host overrides of the smoothing operations: blurs, coherence-following smoothing
 * and local normalisation, all on images named by handle.
 */
#pragma once

#include "efx/image_layer/smoothing.hpp"
#include "host/layer/state.hpp"

namespace host {

// LayerState is a protected virtual base: the overrides use its images and tile helpers directly,
// while code that holds this class cannot reach them through it.
class CvSmoothing : public virtual efx::SmoothingOps, protected virtual LayerState {
 public:
  void blur(efx::Handle src, efx::Handle dst, double sigma) override;
  void blend_edges(efx::Handle a, efx::Handle b, efx::Handle dst, double smoothness) override;
  void anisotropic_smooth(efx::Handle src, efx::Handle dst, double rho, double sigma,
                          double dt) override;
  // A negative `erodedilate` erodes and a positive one dilates; `intensity` scales how much of
  // that is mixed in.
  void anisotropic_smooth_new(efx::Handle src, efx::Handle dst, double rho, double sigma, double dt,
                              double intensity, efx::Tool tool, double toolsize,
                              double erodedilate) override;
  void normalize_local(efx::Handle src, efx::Handle dst, double amplitude, double radius,
                       double neigh_smooth, double avg_smooth, int cut, double min_value,
                       double max_value) override;
  // Unlike normalize_local, which hands over the channels as they are, this one normalises the
  // luminance and works on three channels.
  void normalize_local_painting(efx::Handle src, efx::Handle dst, double amplitude, double radius,
                                double neigh_smooth, double avg_smooth, int cut, double min_value,
                                double max_value) override;
};

}  // namespace host
