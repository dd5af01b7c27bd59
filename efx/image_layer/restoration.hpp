// Restoration: median and bilateral smoothing, the anisotropic blur along the picture's
// structure, sharpening, deblurring and 2x enlargement.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// Settings of `cimg_blur_anisotropic`: a tensor field made from the picture's structure tensor,
// then a line-integral blur along it.
struct AnisotropicBlur {
  // Tensor field: `sharpness` (0..2) how strongly edges stop the blur; `anisotropy` (0..1) 0
  // blurs alike in every direction, 1 only along the edges; `alpha` smoothing of the picture
  // before its gradients, pixels (0..5); `sigma` smoothing of the tensor, pixels (0..20).
  double sharpness = 0.1;
  double anisotropy = 1.0;
  double alpha = 1.25;
  double sigma = 10;
  // Blur: `amplitude` its strength, about the square of the streamline length in pixels
  // (0..300; 0 changes nothing); `dl` the step along a streamline, pixels (0.1..2); `da` the step
  // between the directions integrated, degrees (5..90); `gauss_prec` the streamline length in
  // Gaussian sigmas (1..4).
  double amplitude = 60;
  double dl = 0.8;
  double da = 30;
  double gauss_prec = 2;
  // 0 reads the picture at the nearest pixel along a streamline, 1 interpolates linearly.
  int interpolation = 0;
  // 1 weighs every step of a streamline alike; 0 weighs them by a Gaussian of the distance.
  int fast_approx = 1;
};

// Settings of `cimg_sharpen`.
struct Sharpening {
  // The largest change of a value, levels of 0..255 (0 changes nothing).
  double amplitude = 100;
  // 0 inverse diffusion: the Laplacian subtracted, scaled so that its largest magnitude equals
  // the amplitude. 1 a shock filter: values pushed away from the middle of each edge, which
  // steepens edges without ringing.
  int type = 0;
  // Shock filter: gradients below `edge` (levels per pixel, 0..50) are left alone; inverse
  // diffusion: the change fades out below it (0 sharpens everywhere).
  double edge = 1;
  // Smoothing of the picture before its derivatives, pixels (0..5).
  double alpha = 0;
  // Smoothing of the edge direction of the shock filter, pixels (0..10).
  double sigma = 0;
};

class RestorationOps {
 public:
  virtual ~RestorationOps() = default;

  // Optional. Median filter over a `size` x `size` window (odd, 1..255; even sizes round up;
  // 1 changes nothing), channel by channel, 8-bit or float.
  virtual void median(Handle src, Handle dst, double size) = 0;
  // One round of bilateral smoothing on a bilateral grid: `sigma_s` the spatial reach, pixels
  // (1..100); `sigma_r` the range of values that mix, levels of 0..255 (1..100). Edges steeper
  // than the range stay; the cost hardly grows with the reach.
  virtual void cimg_blur_bilateral(Handle src, Handle dst, double sigma_s, double sigma_r) = 0;
  // Edge-preserving blur along the picture's structure (see `AnisotropicBlur`), 8-bit colour.
  virtual void cimg_blur_anisotropic(Handle src, Handle dst, const AnisotropicBlur& settings) = 0;
  // Optional. One round of sharpening (see `Sharpening`); values stay within the picture's own
  // lowest and highest.
  virtual void cimg_sharpen(Handle src, Handle dst, const Sharpening& settings) = 0;
  // Deblurs: undoes a Gaussian blur of sigma `amplitude` pixels (0.1..10) by `iterations` steps
  // of descent (0..100; 0 changes nothing), each moving a value by at most `dt` levels (0..100;
  // 0 changes nothing), against a total-variation smoothness of weight `reg` (0..1; 0 none, more
  // keeps flat areas flat and grain down; up to 0.3 a blurred photo still sharpens plainly).
  // A value stays within the range about it, so edges come back without halos. On the
  // lightness: every channel moves by its change. Same size and kind as `src`.
  virtual void deblur(Handle src, Handle dst, double amplitude, double iterations, double dt,
                      double reg) = 0;
  // `src` enlarged to exactly twice its width and height by directional cubic convolution
  // interpolation (Zhou, Shen and Dong, 2012): the source pixels stay at the even positions, the
  // new ones are interpolated along the edge direction where an edge is strong and by a
  // weighted mix of the two directions elsewhere. `sharpness` 0..2 scales the exponent of that
  // mix (1 the published 5: at 0 the two directions weigh alike).
  virtual void dcci2x(Handle src, Handle dst, double sharpness) = 0;
};

}  // namespace efx
