// Smoothing: blurs, glows, structure-following diffusion and local contrast normalisation.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// Tool shapes of `anisotropic_smooth_new` and of the morphology operations.
enum class Tool { square = 0, cross = 1, circle = 2 };

class SmoothingOps {
 public:
  virtual ~SmoothingOps() = default;

  // Gaussian blur; `sigma` in pixels, may be fractional; 0 or less changes nothing. The cost
  // hardly grows with the radius.
  virtual void blur(Handle src, Handle dst, double sigma) = 0;
  // A glow: the blurred copy `b` of the sharp picture `a` is screened over it where the picture
  // is smooth, and fades out where `a` and `b` differ (its edges), into `dst`. `smoothness` 0..1:
  // 0 keeps `a`; 1 lets the glow cross every edge.
  virtual void blend_edges(Handle a, Handle b, Handle dst, double smoothness) = 0;

  // One pass of coherence-enhancing smoothing along the picture's structure (the edge direction
  // of its structure tensor), on a float picture 0..1 or 0..255 alike, in place or not.
  // `rho`: integration scale of the tensor, pixels (0.5..10); `sigma`: smoothing of the gradients
  // before the tensor, pixels (0.3..5); `dt`: time step, the strength of the pass (0..100; stable
  // at any value, about dt pixels of smoothing along the structure).
  virtual void anisotropic_smooth(Handle src, Handle dst, double rho, double sigma, double dt) = 0;
  // The newer pass: `anisotropic_smooth`, then a morphological tool that gives the strokes a
  // body. `intensity` 0..1 mixes the tooled picture in; `tool` its shape; `toolsize` its diameter
  // in pixels (1..15); `erodedilate` above 0 dilates (bright strokes), below 0 erodes (dark
  // strokes), its magnitude 0..1 a share of the tool's effect.
  virtual void anisotropic_smooth_new(Handle src, Handle dst, double rho, double sigma, double dt,
                                      double intensity, Tool tool, double toolsize,
                                      double erodedilate) = 0;
  // Local normalisation of contrast, on 8-bit colour: each pixel's difference from its local
  // mean is stretched by the gain that brings its neighbourhood's range (between the smoothed
  // local minimum and maximum, one range for all channels, so hues stay) to that of
  // `min_value`..`max_value`; the mean keeps its colour, its levels carried onto that range.
  // `amplitude` 0 and up: the share 1 - e^(-1.7 amplitude) of the stretch is mixed in (0 keeps
  // the picture, 0.7 about two thirds, 3 and more all of it); `radius` the neighbourhood,
  // pixels; `neigh_smooth` smooths the local extremes, `avg_smooth` the local mean, which sets
  // the scale of the contrast that is spread (below 1 a fraction of the longer side, otherwise
  // pixels); `cut` 1 clips to the range.
  virtual void normalize_local(Handle src, Handle dst, double amplitude, double radius,
                               double neigh_smooth, double avg_smooth, int cut, double min_value,
                               double max_value) = 0;
  // Optional. The painterly normalisation of newer layers: as `normalize_local` but on the
  // luminance alone, so hues stay where they are and only light is spread.
  virtual void normalize_local_painting(Handle src, Handle dst, double amplitude, double radius,
                                        double neigh_smooth, double avg_smooth, int cut,
                                        double min_value, double max_value) = 0;
};

}  // namespace efx
