// The adjustment chain that turns an output of the style network into the finished picture:
// smoothing, local normalisation, sharpening, colour, a blend and a mix with a reference image,
// brightness, contrast and gamma, and a colour table.
#pragma once

#include <optional>

#include "efx/frame/run.hpp"

namespace efx {

// The chain's settings, in the order the host sets them. Counts of rounds run their whole part;
// 0 or less switches a step off.
struct ChainSettings {
  std::optional<double> deblur_int;  // iterations of the fallback deblur (read only then)
  double deblur_thick = 0;           // sharpening strength: rounds and amplitude
  double blur_int = 0;               // amplitude of the first anisotropic blur
  std::optional<BlendMode> mode;   // blend with the reference; none when `comp_orig` is not above 0
  double normalize_local_int = 0;  // amplitude of the local normalisation
  double post_blur_int = 0;        // amplitude of the second anisotropic blur
  std::optional<double> post_deblur_int;  // iterations of the late deblur
  double smooth = 0;                      // rounds of structure smoothing
  double post_smooth = 0;                 // rounds of the second structure smoothing
  double orig_smooth = 0;                 // rounds of structure smoothing of the reference
  double bilateral_intensity = 0;         // rounds of bilateral smoothing
  double bilateral_intensity_orig = 0;    // the same for the reference
  bool desaturate = false;                // make the picture grey (set, whatever its value)
  std::optional<double> saturation, alpha_blend_val, hue_val, median_val, gamma_val, contrast_val;
};

// `rounds` rounds of structure smoothing (rho 3, sigma 1, dt 2) on the picture's float copy,
// values kept on 0..255; none for 0 or less. With `scoped` each round runs in its share of a
// scope (1 / `rounds`).
void structure_rounds(Run& run, Handle img, double rounds, bool scoped = false);

// The chain's settings from the parameter set (the required ones must be set).
ChainSettings chain_settings(const Run& run);

// Adjusts `source` (8-bit colour: the whole network output or a tile of it) into `result`,
// against `origsource`, the reference image of the same size. Reads `brightness_val`,
// `post_deblur_thick` and `clut_val` from the parameter set.
void _zendra_post_proc(Run& run, Handle source, Handle result, Handle origsource,
                       const ChainSettings& settings);

}  // namespace efx
