/*
 * Declares the colour operations that work on pictures held in the shared layer state and are
 * called through handles. Its bases are virtual, so a class combining several operation groups has
 * one state and one set of core operations.
 */
#pragma once

#include "efx/image_layer/colour.hpp"
#include "efx/image_layer/core.hpp"
#include "host/layer/state.hpp"

namespace host {

// Also sees the core operations, so that copying a channel is the core's channel copy.
class CvColour : public virtual efx::ColourOps,
                 public virtual efx::CoreOps,
                 protected virtual LayerState {
 public:
  void change_color_mode(efx::Handle src, efx::Handle dst, int code) override;
  void multiply_f_channel(efx::Handle img, int channel, double factor, efx::Handle dst) override;
  void add_f_channel(efx::Handle img, int channel, double value, efx::Handle dst) override;
  void add(efx::Handle a, efx::Handle b, efx::Handle dst) override;
  void bright_contr_gamma(efx::Handle src, efx::Handle dst, double brightness, double contrast,
                          double gamma) override;
  // Has no destination handle: the result replaces the pixels of `img`, so a caller that still
  // needs the old picture must copy it first.
  void brightness_contrast(efx::Handle img, double contrast, double brightness) override;
  void clut_correct(efx::Handle img, efx::Handle clut, efx::Handle dst) override;
  void equalize(efx::Handle src, efx::Handle dst) override;
  void hist_match(efx::Handle a, efx::Handle b, efx::Handle dst) override;
  void copy_channel_char(efx::Handle src, efx::Handle dst, int src_ch, int dst_ch) override;
};

}  // namespace host
