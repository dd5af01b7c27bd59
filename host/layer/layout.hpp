/*
 * Declares the operations that move, mask and fill pictures, as overrides of the abstract
 * interface efx::LayoutOps. Pictures are passed as handles throughout, and the pixels behind them
 * belong to LayerState.
 */
#pragma once

#include "efx/image_layer/layout.hpp"
#include "host/layer/state.hpp"

namespace host {

// Both bases are virtual, so a class that joins this one with other operation classes holds a
// single LayerState. The protected base keeps that state out of the public interface.
class CvLayout : public virtual efx::LayoutOps, protected virtual LayerState {
 public:
  void linear_polar(efx::Handle src, efx::Handle dst, int inverse) override;
  void slide(efx::Handle src, efx::Handle dst, double amount, int horizontal) override;
  void rotate_in_place(efx::Handle src, efx::Handle dst, double angle, efx::TurnFilter filter,
                       efx::TurnOutput output, efx::Colour outside) override;
  void mask_square(efx::Handle img, efx::Handle dst, double fade) override;
  void setTo(efx::Handle img, double value) override;
  void fill_channel(efx::Handle img, int channel, double value) override;
  void fill_channel_gradient(efx::Handle img, int channel, double first, double last) override;
  void multiply_channel_float(efx::Handle img, int channel, efx::Handle factor,
                              efx::Handle dst) override;
  void draw_triangle(efx::Handle img, efx::Point a, efx::Point b, efx::Point c,
                     efx::Colour colour) override;
};

}  // namespace host
