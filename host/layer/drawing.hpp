/*
 * Declares the drawing operations of the image layer: gradient, disc, lookup table band and
 * channel multiplication.
 */
#pragma once

#include "efx/image_layer/drawing.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvDrawing : public virtual efx::DrawingOps, protected virtual LayerState {
 public:
  void fill_gradient(efx::Handle img, efx::Colour first, efx::Colour second, double angle) override;
  void draw_circle(efx::Handle img, efx::Point centre, double radius, efx::Colour colour) override;
  // first and last are rounded to whole entries, and the table is put back as 8-bit with three
  // channels.
  void fill_lut(efx::Handle lut, efx::Colour colour, double first, double last,
                double feather) override;
  void multiply_channel_char(efx::Handle img, int channel, efx::Handle factor,
                             efx::Handle dst) override;
};

}  // namespace host
