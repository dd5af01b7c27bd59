/*
 * Declares the basic operations of the image layer: loading, saving, making, sizing, blending and
 * converting pictures. Pictures sit in the shared LayerState base under the handle that a load,
 * create or clone returned, until del_image releases it. Between begin_tile and end_tile, resize
 * and blend take account of where the tile lies in the whole picture.
 */
#pragma once

#include "efx/image_layer/core.hpp"
#include "host/layer/state.hpp"

namespace host {

class CvCore : public virtual efx::CoreOps, protected virtual LayerState {
 public:
  bool provides(efx::Optional op) const override;
  void begin_progress(double fraction) override;
  void end_progress() override;
  void begin_tile(const efx::TilePlace& place) override;
  void end_tile() override;
  efx::Handle load_image(std::string_view slot) override;
  efx::Handle load_image_alpha(std::string_view slot) override;
  efx::Handle load_image_bw(std::string_view slot) override;
  // Stores 8-bit pixels; float values are rounded and saturated without scaling, so 300.2 is
  // stored as 255.
  void save_image(efx::Handle img, std::string_view slot) override;
  efx::Handle create_image(efx::Size size) override;
  efx::Handle clone_image(efx::Handle img) override;
  void del_image(efx::Handle img) override;
  double get_w(efx::Handle img) override;
  double get_h(efx::Handle img) override;
  void resize(efx::Handle src, efx::Handle dst, efx::Size size) override;
  // Parts of the area outside src come out as zeros: 20 columns from x = 90 of a picture 100 wide
  // hold 10 of pixels and 10 of zeros.
  void trim(efx::Handle src, efx::Handle dst, efx::Rect area) override;
  void copyTo(efx::Handle src, efx::Handle dst, efx::Rect from, efx::Point to) override;
  void blend(efx::Handle top, efx::Handle base, efx::Handle dst, efx::BlendMode mode) override;
  void blend_mask(efx::Handle a, efx::Handle b, efx::Handle m, efx::Handle dst) override;
  // A fourth channel keeps its values; the other three take the colour.
  void fill(efx::Handle img, efx::Colour colour) override;
  void convert_to_float(efx::Handle src, efx::Handle dst, double scale) override;
  void convert_to_char(efx::Handle src, efx::Handle dst, double scale) override;
  void convert_rgb_to_bw(efx::Handle src, efx::Handle dst) override;
  void convert_bw_to_rgb(efx::Handle src, efx::Handle dst) override;
  void convert_rgb_to_rgba(efx::Handle src, efx::Handle dst) override;
  void convert_rgba_to_rgb(efx::Handle src, efx::Handle dst) override;
  // Throws efx::Error when either channel does not exist.
  void setTo_channel(efx::Handle dst, efx::Handle src, int dst_ch, int src_ch) override;
  void absdiff(efx::Handle img, double value, efx::Handle dst) override;

 private:
  efx::Handle load_as(std::string_view slot, int channels);
  void convert(efx::Handle src, efx::Handle dst, int channels);
};

}  // namespace host
