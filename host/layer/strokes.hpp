/*
 * Declares five classes that implement efx operation interfaces on OpenCV pictures. Each one
 * inherits its interface and LayerState virtually, so an object built from several of them holds a
 * single LayerState, and with it one common set of handles. LayerState is a protected base, which
 * keeps its helpers out of the public face of these classes.
 */
#pragma once

#include "efx/image_layer/edges.hpp"
#include "efx/image_layer/levels.hpp"
#include "efx/image_layer/morphology.hpp"
#include "efx/image_layer/strokes.hpp"
#include "efx/image_layer/values.hpp"
#include "host/layer/state.hpp"
#include "host/pixels/strokes/paintings.hpp"

namespace host {

class CvLevels : public virtual efx::LevelOps, protected virtual LayerState {
 public:
  void dither(efx::Handle src, efx::Handle dst, double level) override;
  void quantize(efx::Handle src, efx::Handle dst, double n) override;
};

// sharpen takes one handle and replaces that picture, while the other operations here read `src`
// and write `dst`.
class CvEdges : public virtual efx::EdgeOps, protected virtual LayerState {
 public:
  void gradient_norm(efx::Handle src, efx::Handle dst, double blur, double scale) override;
  void strong_sobel(efx::Handle src, efx::Handle dst) override;
  void emboss(efx::Handle src, efx::Handle dst, double amount) override;
  void sharpen(efx::Handle img, double amount, int shock) override;
};

// Both operations round the tool size to a radius and limit it to 0..50 pixels.
class CvMorphology : public virtual efx::MorphologyOps, protected virtual LayerState {
 public:
  void dilation(efx::Handle src, efx::Handle dst, efx::Tool shape, double size) override;
  void erosion(efx::Handle src, efx::Handle dst, efx::Tool shape, double size) override;
};

// Adding, maximum and minimum leave the alpha of a four-channel picture alone. The means are
// returned in 8-bit levels.
class CvValues : public virtual efx::ValueOps, protected virtual LayerState {
 public:
  void add_f(efx::Handle img, double value, efx::Handle dst) override;
  void max_f(efx::Handle img, efx::Handle dst, double value) override;
  void min_f(efx::Handle img, efx::Handle dst, double value) override;
  void normalize_char(efx::Handle src, efx::Handle dst) override;
  void apply_lut(efx::Handle src, efx::Handle dst, efx::Handle lut) override;
  double meanb(efx::Handle img) override;
  double meang(efx::Handle img) override;
  double meanr(efx::Handle img) override;
};

// sbr, bwsbr and morph paint over what their target already holds, so that picture has to exist
// before the call, and its size decides the size of the result. impressionist, strokes and flow do
// not read `dst`.
class CvStrokes : public virtual efx::StrokeOps, protected virtual LayerState {
 public:
  void impressionist(efx::Handle src, efx::Handle dst,
                     const efx::ImpressionistSettings& settings) override;
  void strokes(efx::Handle src, efx::Handle dst, const efx::HairSettings& settings) override;
  void sbr(efx::Handle src, efx::Handle canvas, const std::array<efx::Handle, 3>& sprites,
           const std::array<efx::Handle, 3>& highlights,
           const efx::SpriteStrokeSettings& settings) override;
  void bwsbr(efx::Handle src, efx::Handle dst, efx::Handle sprite, double threshold,
             double density) override;
  void flow(efx::Handle src, efx::Handle dst) override;
  void morph(efx::Handle src, efx::Handle dst, efx::Handle texture) override;

 private:
  // Where `picture` lies in the picture being tiled, with that picture's flow peak and, with
  // `edges`, its edge peak.
  pixels::PieceOf piece_of(const cv::Mat& picture, bool edges);
};

}  // namespace host
