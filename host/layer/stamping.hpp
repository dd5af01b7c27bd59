/*
 * Declares the host overrides of the stamping operations, which draw sprites on a target image,
 * and the two private helpers that they share for reading sprites and drawing.
 */
#pragma once

#include "efx/image_layer/stamping.hpp"
#include "host/layer/state.hpp"
#include "host/pixels/sprites/painting.hpp"

namespace host {

// The sprite arrays have a fixed length of five, and each handle in them is read.
class CvStamping : public virtual efx::StampOps, protected virtual LayerState {
 public:
  void corners(efx::Handle src, efx::Handle dst, double points, double mindist,
               const std::array<efx::Handle, 5>& sprites, efx::Colour colour, efx::SpriteTint tint,
               double contrast) override;
  void shapeism(efx::Handle src, efx::Handle dst, double mingap, double maxgap, int turn,
                efx::Handle sprite, double dens, int refine) override;
  void shapeism_bg(efx::Handle photo, efx::Handle canvas, const std::array<efx::Handle, 5>& sprites,
                   double spacing, double level, double noise, double mix, double kinds,
                   double overlap) override;

 private:
  // Converts the pictures of the five handles to sprites, in the same order.
  pixels::Sprites sprites_of(const std::array<efx::Handle, 5>& handles) const;
  // Runs `draw` on an 8-bit colour copy of `img` and puts it back in its kind.
  template <class Draw>
  void draw_over(efx::Handle img, const Draw& draw);
};

}  // namespace host
