/*
 * Declares the classes behind the tone, sketch and relief interfaces. Each inherits LayerState
 * virtually, so that all of them share one set of handles when combined in a single object.
 */
#pragma once

#include "efx/image_layer/relief.hpp"
#include "efx/image_layer/sketch.hpp"
#include "efx/image_layer/tone.hpp"
#include "host/layer/state.hpp"

namespace host {

// replace_colors_by_means takes the region map first and the picture second; the result has the
// size of the picture.
class CvTone : public virtual efx::ToneOps, protected virtual LayerState {
 public:
  void threshold(efx::Handle src, efx::Handle dst, int type, double level) override;
  void togray(efx::Handle src, efx::Handle dst) override;
  void replace_colors_by_means(efx::Handle regions, efx::Handle img, efx::Handle dst) override;
  void whitebalance(efx::Handle src, efx::Handle dst, double size) override;
};

// houghsketch reads the picture under `dst` before replacing it, while sketch_bw and rodilius use
// `dst` for output alone.
class CvSketch : public virtual efx::SketchOps, protected virtual LayerState {
 public:
  void sketch_bw(efx::Handle src, efx::Handle dst, double size, double amplitude) override;
  void rodilius(efx::Handle src, efx::Handle dst, double orientations, double length,
                double thickness, double amplitude, double bright_boost) override;
  void houghsketch(efx::Handle src, efx::Handle dst, double low, double high, double thickness,
                   efx::Colour colour) override;
};

// light_relief takes the position of a tile into account; topographic treats its source as a
// complete picture.
class CvRelief : public virtual efx::ReliefOps, protected virtual LayerState {
 public:
  void light_relief(efx::Handle src, efx::Handle dst, double ambient, double specular_lightness,
                    double specular_size, double light_smoothness, double darkness, double xl,
                    double yl, double zl) override;
  void topographic(efx::Handle src, efx::Handle dst, double edges) override;
};

}  // namespace host
