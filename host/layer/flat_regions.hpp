/*
 * Declares two operation groups, one for flat colour regions and one for displacement, which reach
 * their images through the shared LayerState.
 */
#pragma once

#include "efx/image_layer/displacement.hpp"
#include "efx/image_layer/flat_regions.hpp"
#include "host/layer/state.hpp"

namespace host {

// The int parameters otsu and drawcont act as switches that are on at exactly 1; another value,
// such as 2, counts as off.
class CvFlatRegions : public virtual efx::FlatRegionOps, protected virtual LayerState {
 public:
  void segment(efx::Handle src, efx::Handle dst, double thresh, double colors, int otsu,
               efx::Colour colour) override;
  void boxes(efx::Handle src, efx::Handle dst, double thresh, double colors, int drawcont,
             double gap, double thickness, efx::Colour line, int otsu) override;
  void cartoonize(efx::Handle src, efx::Handle dst, double line_size,
                  double shadow_intensity) override;
};

// Kept apart from CvFlatRegions because it implements an interface of its own,
// efx::DisplacementOps.
class CvDisplacement : public virtual efx::DisplacementOps, protected virtual LayerState {
 public:
  void displacement(efx::Handle src, efx::Handle map, efx::Handle dst, double amount_x,
                    double amount_y) override;
};

}  // namespace host
