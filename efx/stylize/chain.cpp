/*
 * Runs a stylised picture through a fixed chain of smoothing, local normalisation, sharpening and
 * colour steps, and can mix it with a smoothed reference picture. chain_settings collects the
 * parameters first, and _zendra_post_proc then works on copies of both inputs and writes the
 * result only near the end. Unset optional values skip their step or take a neutral path, and some
 * steps choose another method when the layer lacks an operation. A few values are still read from
 * the run during the chain, so the settings alone do not describe it.
 */
#include "efx/stylize/chain.hpp"

#include <optional>
#include <string>

namespace efx {

namespace {

std::optional<double> optional_number(const Run& run, std::string_view name) {
  return run.is_set(name) ? std::optional<double>(run.number(name)) : std::nullopt;
}

// Checked only when a step really needs the value, so a parameter may stay unset as long as its
// step is off.
double required(const std::optional<double>& value, const char* name) {
  if (!value) {
    throw Error(std::string("parameter '") + name + "' is not set");
  }
  return *value;
}

// `rounds` rounds of bilateral smoothing (reach 10 pixels, range 7 levels), each in its share.
void bilateral_rounds(Run& run, Handle img, double rounds) {
  const int n = whole_count(rounds);
  for (int round = 0; round < n; ++round) {
    Scope one(run.layer, 1.0 / rounds);
    run.layer.cimg_blur_bilateral(img, img, 10, 7);
  }
}

// The anisotropic blur of the chain at `amplitude`, then `rounds` of structure smoothing.
void smoothing(Run& run, Handle img, double amplitude, double rounds) {
  if (amplitude > 0) {
    run.layer.cimg_blur_anisotropic(img, img,
                                    {.sharpness = 0.1,
                                     .anisotropy = 1.0,
                                     .alpha = 1.25,
                                     .sigma = 10,
                                     .amplitude = amplitude,
                                     .dl = 0.8,
                                     .da = 30.0,
                                     .gauss_prec = 2.0,
                                     .interpolation = 0,
                                     .fast_approx = 1});
  }
  structure_rounds(run, img, rounds);
}

void sharpening(Run& run, Handle img, const ChainSettings& s) {
  ImageLayer& layer = run.layer;
  if (s.deblur_thick <= 0) {
    return;
  }
  if (!layer.provides(Optional::cimg_sharpen)) {
    // Without cimg_sharpen, deblur_thick is passed on as it is and deblur_int becomes mandatory.
    layer.deblur(img, img, s.deblur_thick, required(s.deblur_int, "deblur_int"), 20, 0.1);
    return;
  }
  // Here deblur_thick sets both strength and rounds: 1 gives amplitude 100 without a median, 2
  // gives 200 with a median before each sharpening where the layer has one. From 3 on the
  // amplitude stays at 300 and only the number of rounds can grow.
  const double amplitude = s.deblur_thick < 3 ? 100 * s.deblur_thick : 300;
  for (int round = 0; round < whole_count(s.deblur_thick); ++round) {
    if (s.deblur_thick > 1 && layer.provides(Optional::median)) {
      layer.median(img, img, 3);
    }
    layer.cimg_sharpen(img, img, {.amplitude = amplitude, .type = 0, .edge = 1});
  }
}

// The hue moved by `shift` in the layer's 8-bit HSV form.
void shift_hue(Run& run, Handle img, double shift) {
  ImageLayer& layer = run.layer;
  layer.change_color_mode(img, img, 40);
  if (layer.provides(Optional::add_f_channel)) {
    layer.add_f_channel(img, 0, shift, img);
  } else {
    // The same shift without the channel operation: a second image carries it in channel 0 and is
    // added to the picture.
    const Size size = run.size_of(img);
    Image hue = run.create(size);
    Image value = run.clone(hue);
    layer.setTo(value, shift);
    layer.setTo_channel(hue, value, 0, 0);
    layer.add(img, hue, img);
  }
  layer.change_color_mode(img, img, 54);
}

void brightness_contrast_gamma(Run& run, Handle img, const ChainSettings& s) {
  ImageLayer& layer = run.layer;
  // Read from the run and not from the settings, so a caller that fills ChainSettings by hand must
  // also set brightness_val there.
  const std::optional<double> brightness = optional_number(run, "brightness_val");
  if (layer.provides(Optional::bright_contr_gamma)) {
    // The combined call has its own scales: a brightness of 20 becomes 11, a contrast of 0.9
    // becomes 0, and a contrast of 1, also used when unset, becomes 4.
    layer.bright_contr_gamma(img, img, 0.55 * brightness.value_or(0),
                             (s.contrast_val.value_or(1) - 0.9) * 40, s.gamma_val.value_or(0));
    return;
  }
  if (brightness) {
    layer.brightness_contrast(img, 1.0, *brightness);
  }
  if (s.contrast_val) {
    layer.brightness_contrast(img, *s.contrast_val, 0);
  }
}

}  // namespace

void structure_rounds(Run& run, Handle img, double rounds, bool scoped) {
  if (rounds <= 0) {
    return;
  }
  // Converted once around the whole loop, so the rounds hand float values to each other and 8-bit
  // rounding happens only at the end. Zero rounds return above and leave the picture untouched.
  run.layer.convert_to_float(img, img, 1);
  for (int round = 0; round < whole_count(rounds); ++round) {
    // Held in an optional so that a round opens its share only on request and closes it at the end
    // of the iteration.
    std::optional<Scope> one;
    if (scoped) {
      one.emplace(run.layer, 1.0 / rounds);
    }
    run.layer.anisotropic_smooth(img, img, 3, 1, 2);
  }
  run.layer.convert_to_char(img, img, 1);
}

ChainSettings chain_settings(const Run& run) {
  ChainSettings s;
  s.deblur_int = optional_number(run, "deblur_int");
  s.deblur_thick = run.number("deblur_thick");
  s.blur_int = run.number("blur_int");
  // Unless comp_orig is above 0, mode stays empty, and that is what turns off the blend with the
  // reference later.
  if (run.number_or("comp_orig", 0) > 0) {
    s.mode = run.blend("mode");
  }
  s.normalize_local_int = run.number("normalize_local_int");
  s.post_blur_int = run.number("post_blur_int");
  s.post_deblur_int = optional_number(run, "post_deblur_int");
  s.smooth = run.number("smooth");
  s.post_smooth = run.number("post_smooth");
  s.orig_smooth = run.number("orig_smooth");
  s.bilateral_intensity = run.number("bilateral_intensity");
  s.bilateral_intensity_orig = run.number("bilateral_intensity_orig");
  // Presence decides here; the parameter's number is not read.
  s.desaturate = run.is_set("desaturate");
  s.saturation = optional_number(run, "saturation");
  s.alpha_blend_val = optional_number(run, "alpha_blend_val");
  s.hue_val = optional_number(run, "hue_val");
  s.median_val = optional_number(run, "median_val");
  s.gamma_val = optional_number(run, "gamma_val");
  s.contrast_val = optional_number(run, "contrast_val");
  return s;
}

void _zendra_post_proc(Run& run, Handle source, Handle result, Handle origsource,
                       const ChainSettings& s) {
  ImageLayer& layer = run.layer;
  Scope all(layer, 1.0);
  Image work = run.clone(source);

  // Median, then bilateral rounds, each share of a scope of 0.1 per round.
  if (s.median_val && *s.median_val > 0 && layer.provides(Optional::median)) {
    // Turns a whole setting into an odd window, which a median needs for a centre pixel: 2 gives
    // 3, 3 gives 5.
    layer.median(work, work, 2 * *s.median_val - 1);
  }
  if (s.bilateral_intensity > 0) {
    // The fixed steps below add up to 0.7, so three bilateral rounds at 0.1 each fill the scope of
    // 1.0.
    Scope bilateral(layer, 0.1 * s.bilateral_intensity);
    bilateral_rounds(run, work, s.bilateral_intensity);
  }

  Scope step(layer, 0.2);
  smoothing(run, work, s.blur_int, s.smooth);

  step.next(0.1);
  if (s.normalize_local_int > 0) {
    layer.normalize_local(work, work, s.normalize_local_int, 10, 5, 20, 1, 0, 255);
  }

  step.next(0.1);
  sharpening(run, work, s);

  // The reference, smoothed alike.
  step.next(0.1);
  // A copy keeps origsource unchanged through the smoothing here and the alpha step further down.
  Image reference = run.clone(origsource);
  structure_rounds(run, reference, s.orig_smooth);
  for (int round = 0; round < whole_count(s.bilateral_intensity_orig); ++round) {
    layer.cimg_blur_bilateral(reference, reference, 10, 7);
  }

  step.next(0.1);
  smoothing(run, work, s.post_blur_int, s.post_smooth);

  // Colour and the mix with the reference.
  step.next(0.1);
  if (run.number_or("post_deblur_thick", 0) > 0) {
    // A missing post_deblur_int throws here, before anything has been written to result.
    layer.deblur(work, work, run.number("post_deblur_thick"),
                 required(s.post_deblur_int, "post_deblur_int"), 20, 0.1);
  }
  if (s.desaturate) {
    // There and back, so the picture is grey but has three channels again for the colour steps
    // that follow.
    layer.convert_rgb_to_bw(work, work);
    layer.convert_bw_to_rgb(work, work);
  }
  if (s.saturation && *s.saturation != 1) {
    // Float keeps the scaled saturation from being rounded to 8 bits between the two colour
    // conversions. A factor of 1 changes nothing and skips the round trip.
    layer.convert_to_float(work, work, 1);
    layer.change_color_mode(work, work, 40);
    layer.multiply_f_channel(work, 1, *s.saturation, work);
    layer.change_color_mode(work, work, 54);
    layer.convert_to_char(work, work, 1);
  }
  if (s.hue_val && *s.hue_val != 0) {
    shift_hue(run, work, *s.hue_val);
  }
  if (s.mode) {
    // Must come before the alpha mix, which gives the reference a fourth channel and turns it into
    // float.
    layer.blend(work, reference, work, *s.mode);
  }
  if (s.alpha_blend_val && *s.alpha_blend_val > 0 && *s.alpha_blend_val < 1) {
    // (1 - v) parts reference over v parts adjusted picture.
    layer.convert_rgb_to_rgba(reference, reference);
    // With v = 0.75 the reference gets an alpha of 0.25 and is laid over the picture. Both 0 and 1
    // skip the mix and leave the picture as it is.
    layer.convert_to_float(reference, reference, 1);
    layer.multiply_f_channel(reference, 3, 1 - *s.alpha_blend_val, reference);
    layer.alpha_blend(reference, work, work);
  }
  reference.reset();
  brightness_contrast_gamma(run, work, s);
  const Size size = run.size_of(source);
  // The first write to result, covering an area of source's size from the top-left corner.
  layer.copyTo(work, result, {0, 0, size.w, size.h}, {0, 0});
  work.reset();
  // Any name but "Original" is loaded as an image and used as the colour table, applied last and
  // directly on result.
  const std::string clut = run.text_or("clut_val", "Original");
  if (clut != "Original") {
    const Handle table = layer.load_image(clut);
    layer.clut_correct(result, table, result);
  }
}

}  // namespace efx
