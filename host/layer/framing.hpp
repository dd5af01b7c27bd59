/*
 * Declares the operations for flipping, filling, overlaying and measuring frame pieces, working on
 * the images held in LayerState.
 */
#pragma once

#include "efx/image_layer/framing.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvFraming : public virtual efx::FramingOps, protected virtual LayerState {
 public:
  void flip(efx::Handle src, efx::Handle dst, int code) override;
  void draw_rect(efx::Handle img, efx::Rect area, efx::Colour colour) override;
  void overlayTo(efx::Handle src, efx::Handle dst, efx::Rect from, efx::Point to) override;
  // Takes the pieces of the left and right sides, whereas get_first_alpha_v takes those of the top
  // and bottom. The six handles have one type, so a swapped side compiles but is scanned from the
  // wrong edge.
  double get_first_alpha_h(efx::Handle top_left, efx::Handle middle_left, efx::Handle bottom_left,
                           efx::Handle top_right, efx::Handle middle_right,
                           efx::Handle bottom_right) override;
  double get_first_alpha_v(efx::Handle top_left, efx::Handle top_middle, efx::Handle top_right,
                           efx::Handle bottom_left, efx::Handle bottom_middle,
                           efx::Handle bottom_right) override;
};

}  // namespace host
