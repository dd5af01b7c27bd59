// Before the style network: the photo prepared for it, and a video frame steadied along the
// motion against the previous stylised frame.
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/stylize/chain.hpp"

namespace efx {

namespace {

// Mixes the texture of "overlay" into `picture`: `share` parts texture, the rest picture. A
// texture larger than the picture both ways is cut at its top-left corner, else it is repeated
// with every other copy mirrored.
void mix_texture(Run& run, Handle picture, double share) {
  ImageLayer& layer = run.layer;
  const Handle texture = layer.load_image("overlay");
  const Size size = run.size_of(picture);
  const Size own = run.size_of(texture);
  Image canvas = run.create(size);
  if (own.w > size.w && own.h > size.h) {
    layer.trim(texture, canvas, {0, 0, size.w, size.h});
  } else {
    layer.tile(texture, canvas, size, 1, 0);
  }
  layer.convert_rgb_to_rgba(picture, picture);
  layer.convert_to_float(picture, picture, 1);
  layer.multiply_f_channel(picture, 3, 1 - share, picture);
  layer.alpha_blend(picture, canvas, picture);
  layer.convert_rgba_to_rgb(picture, picture);
}

void zendra_pre_proc(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    const Handle photo = layer.load_image("userPhotoSrc");
    Image prepared = run.clone(photo);
    layer.equalize(prepared, prepared);
    if (run.is_set("brush_alpha")) {
      mix_texture(run, prepared, run.number("brush_alpha"));
    }
    const double rounds = run.number_or("pre_bilateral_intensity", 0);
    if (rounds > 0) {
      Scope smoothing(layer, 0.1 * rounds);
      layer.cimg_blur_bilateral(prepared, prepared, 5, 10);
      structure_rounds(run, prepared, rounds, true);
      if (layer.provides(Optional::median)) {
        layer.median(prepared, prepared, 3);
      }
    }
    save_asset(run, photo, prepared);
  });
}

void zendra_prevideo(Run& run) {
  ImageLayer& layer = run.layer;
  const Handle styled = layer.load_image("postframe_previous");
  const Handle current = layer.load_image("currframe");
  const Handle previous = layer.load_image_bw("preframe_previous");
  Image grey = run.clone(current);
  layer.convert_rgb_to_bw(grey, grey);
  if (!run.is_set("flicker_reduction")) {
    run.set("flicker_reduction", 0.05);
  }
  layer.apply_flow(previous, grey, styled, current, run.number("flicker_reduction"));
  layer.save_image(current, "result");
}

}  // namespace

void add_pre_proc_effects(EffectTable& table) {
  table.add("zendra_pre_proc", zendra_pre_proc);
  table.add("zendra_prevideo", zendra_prevideo, Calls::once);
}

}  // namespace efx
