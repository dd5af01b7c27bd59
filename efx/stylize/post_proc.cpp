// Post-processing after the style network: the network output to finish is chosen, the
// adjustment chain runs on it (tile by tile when asked) against the original or the
// pre-processed photo, a depth mask limits it, the before-and-after layout is drawn and the
// original's alpha comes back.
#include <optional>
#include <string>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/tiling.hpp"
#include "efx/stylize/before_after.hpp"
#include "efx/stylize/chain.hpp"

namespace efx {

namespace {

// The original photo: loaded in colour, or, when it carries an alpha to restore, as a copy of
// its load with the alpha dropped.
struct Original {
  Handle colour;
  Image copy;                   // owns `colour` when it is a copy
  std::optional<Handle> alpha;  // the load with alpha, kept for the restore
};

Original load_original(Run& run) {
  ImageLayer& layer = run.layer;
  Original original;
  if (run.is_set("hasAlpha")) {
    original.alpha = layer.load_image_alpha("userOrigPhotoSrc");
    original.copy = run.clone(*original.alpha);
    layer.convert_rgba_to_rgb(original.copy, original.copy);
    original.colour = original.copy;
  } else {
    original.colour = layer.load_image("userOrigPhotoSrc");
  }
  return original;
}

// The network output to finish. The third output wins over the first; a second output is laid
// over either at the opacity `nn1alpha`, the one with fewer pixels brought to the other's size.
struct Base {
  Handle picture;
  Image copy;  // owns `picture` when it is a copy of the original
};

Base choose_base(Run& run, Handle original) {
  ImageLayer& layer = run.layer;
  Base base;
  if (run.is_one("nn1") || run.is_one("nn3")) {
    if (run.is_one("nn1")) {
      base.picture = layer.load_image("userPhotoSrc");
    }
    if (run.is_one("nn3")) {
      base.picture = layer.load_image("userPhotoSrcNn3");
    }
    if (run.is_one("nn2")) {
      const double opacity = run.number("nn1alpha");
      Image second = run.clone(layer.load_image("userPhotoSrcNn2"));
      const Size a = run.size_of(base.picture);
      const Size b = run.size_of(second);
      if (a.w != b.w || a.h != b.h) {
        if (b.w * b.h > a.w * a.h) {
          layer.resize(base.picture, base.picture, b);
        } else {
          layer.resize(second, second, a);
        }
      }
      layer.convert_rgb_to_rgba(second, second);
      layer.convert_to_float(second, second, 1);
      layer.multiply_f_channel(second, 3, opacity, second);
      layer.alpha_blend(second, base.picture, base.picture);
    }
  } else if (run.is_one("nn2") && run.is_zero("nn1")) {
    base.picture = layer.load_image("userPhotoSrcNn2");
  } else if (run.is_zero("nn2") && run.is_zero("nn1")) {
    base.copy = run.clone(original);
    base.picture = base.copy;
  } else {
    throw Error(
        "the flags nn1, nn2 and nn3 select no picture to finish: set nn1 or nn3 to 1, or nn1 "
        "to 0 with nn2 0 (the original) or 1 (the second output)");
  }
  return base;
}

void fit(Run& run, Handle img, Size size) {
  const Size own = run.size_of(img);
  if (own.w != size.w || own.h != size.h) {
    run.layer.resize(img, img, size);
  }
}

// Keeps the stylisation where the depth mask is white (or, for "Background", black).
void depth_mask(Run& run, Handle original, Handle result, Size size) {
  const std::string area = run.text_or("depthMask_area", "Whole");
  if (area == "Whole") {
    return;
  }
  ImageLayer& layer = run.layer;
  const Handle mask = layer.load_image("depthMask");
  layer.convert_rgb_to_bw(mask, mask);
  fit(run, mask, size);
  if (area == "Background") {
    layer.absdiff(mask, 255, mask);
  }
  layer.blend_mask(original, result, mask, result);
}

void zendra_post_proc(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const bool blended = run.is_set("mode") && run.text("mode") != "None";
    run.set("comp_orig", blended ? 1.0 : 0.0);
    Original original = load_original(run);
    const bool landmarks = run.is_set("points_str");
    const std::optional<Handle> pre =
        landmarks ? std::optional<Handle>(layer.load_image("userPhotoSrcPre")) : std::nullopt;
    Base base = choose_base(run, original.colour);
    const Size size = run.size_of(base.picture);
    fit(run, original.colour, size);
    if (original.alpha) {
      fit(run, *original.alpha, size);
    }
    if (pre) {
      fit(run, *pre, size);
    }
    Image result = run.create(size);
    const Handle reference = pre ? *pre : original.colour;

    phase.next(0.90);
    const ChainSettings settings = chain_settings(run);
    if (is_tiled(run)) {
      zendra_split_fun(
          run,
          [&](Handle tile, Handle out, Handle reference_tile) {
            _zendra_post_proc(run, tile, out, reference_tile, settings);
          },
          base.picture, size, {TileStart::black, {}}, result, grid_of(run), reference);
    } else {
      _zendra_post_proc(run, base.picture, result, reference, settings);
    }
    depth_mask(run, original.colour, result, size);
    std::optional<Image> style;
    if (run.is_set("hasStyle")) {
      style = run.clone(layer.load_image("userStylePhotoSrc"));
    }
    const BeforeAfter layout = before_and_after(
        run, original.colour, result, style ? std::optional<Handle>(style->handle()) : std::nullopt,
        run.text_or("bf_val", "off"), run.number_or("bf_intensity", 0.25));
    style.reset();
    // A juxtaposed picture is laid out anew: the original's alpha and the person mask, made
    // for one picture, have no place in it.
    const bool anew = layout == BeforeAfter::juxtapose;
    if (original.alpha && !anew) {
      layer.convert_rgb_to_rgba(result, result);
      layer.copy_channel_char(*original.alpha, result, 3, 3);
    }
    phase.close();
    if (anew) {
      save_laid_out(run, base.picture, result);
    } else {
      save_asset(run, base.picture, result);
    }
  });
}

void test_zendra_split_fun(Run& run) {
  const Handle photo = run.layer.load_image("userPhotoSrc");
  const Size size = run.size_of(photo);
  Image result = run.create(size);
  const Image copy = run.clone(photo);
  // Every setting 0 and no blend: the chain's zeros, as a host that sets nothing else would.
  ChainSettings settings;
  settings.deblur_int = 0;
  settings.post_deblur_int = 0;
  settings.desaturate = true;
  settings.saturation = settings.alpha_blend_val = settings.hue_val = settings.median_val =
      settings.gamma_val = 0.0;
  zendra_split_fun(
      run,
      [&](Handle tile, Handle out, Handle reference_tile) {
        _zendra_post_proc(run, tile, out, reference_tile, settings);
      },
      photo, size, {TileStart::black, {}}, result, grid_of(run), copy);
  run.layer.save_image(result, "result");
}

}  // namespace

void add_post_proc_effects(EffectTable& table) {
  table.add("zendra_post_proc", zendra_post_proc);
  table.add("test_zendra_split_fun", test_zendra_split_fun, Calls::once);
}

}  // namespace efx
