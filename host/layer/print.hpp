/*
 * Declares the print looks, and the colour conversion they share with the rest of the layer, which
 * is a free function so that code outside the class can call it.
 */
#pragma once

#include "efx/image_layer/print.hpp"
#include "host/layer/state.hpp"

namespace host {

// The state is a protected virtual base, so joining this class with its siblings gives one set of
// pictures, not one per class.
class CvPrint : public virtual efx::PrintOps, protected virtual LayerState {
 public:
  void color_stomp(efx::Handle src, efx::Handle dst, efx::Colour colour, double spacing,
                   double smoothing, double angle, double bend) override;
  void newsprint(efx::Handle src, efx::Handle dst, efx::DotShape shape, efx::Screen screen,
                 efx::Colour ink, efx::Colour paper) override;
  void matrixprinter(efx::Handle src, efx::Handle dst, double max_thickness, efx::Size cell,
                     double spacing, efx::Colour ink, efx::Colour paper) override;
  void dither_atkinson(efx::Handle src, efx::Handle dst, double level) override;
};

// A colour of the library as OpenCV's BGR scalar; every channel must be finite.
cv::Scalar scalar_of(efx::Colour colour);

}  // namespace host
