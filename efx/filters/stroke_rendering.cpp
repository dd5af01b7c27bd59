// Stroke-based rendering: the photo painted with brush sprites over paper, or hatched in grey
// over a toned picture.
#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/painterly.hpp"
#include "efx/filters/texture_canvas.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

SpriteLayer sprite_layer(const Run& run, const std::string& prefix, double sparseness) {
  SpriteLayer layer;
  layer.threshold = run.number(prefix + "thresh");
  layer.sparseness = sparseness;
  layer.width = run.number(prefix + "width");
  layer.rotation = run.number(prefix + "rot");
  layer.noise = run.number(prefix + "noise");
  layer.colour = run.number(prefix + "color");
  return layer;
}

void sbr(Run& run) {
  SpriteStrokeSettings settings;
  settings.strokes_per_cell = run.number("strokes_per_cell");
  settings.highlight = run.number("hintensity");
  // The intensities count towards more strokes; the layer counts sparseness. Without fine
  // detail the fine layer lays none.
  settings.fine =
      sprite_layer(run, "l2", run.is_one("fine_detail") ? 50 - run.number("l2intensity") : 50);
  settings.coarse = sprite_layer(run, "l1", 50 - run.number("l1intensity"));
  const double emboss_intensity = run.number("emboss_intensity");
  const bool self_compose = run.is_set("self_compose");
  const double bilat = run.number("bilat");
  const double smooth = run.number("smooth");
  const bool has_clut = run.is_set("has_clut");
  const double sigma_s = run.number("sigma_s");
  ImageLayer& layer = run.layer;
  frame_loop(run, [&] {
    Scope phase(layer, 0.20);
    Asset photo = load_asset(run, "userPhotoSrc");
    const std::array<Handle, 3> sprites{layer.load_image_alpha("sprite1"),
                                        layer.load_image_alpha("sprite2"),
                                        layer.load_image_alpha("sprite3")};
    const std::array<Handle, 3> highlights{layer.load_image_alpha("hsprite1"),
                                           layer.load_image_alpha("hsprite2"),
                                           layer.load_image_alpha("hsprite3")};
    phase.next(0.80);
    Scope step(layer, 0.10);
    Image canvas = fit_texture(run, layer.load_image("res1"), run.size_of(photo.loaded));
    step.next(0.70);
    layer.sbr(photo.loaded, canvas, sprites, highlights, settings);
    step.next(0.10);
    if (emboss_intensity > 0) {
      layer.emboss(canvas, canvas, emboss_intensity);
    }
    if (self_compose) {
      layer.blend(photo.loaded, canvas, canvas, BlendMode::Overlay);
    }
    for (int pass = 0; pass < whole_count(bilat); ++pass) {
      newbilateral(run, canvas, canvas, 3, 1);
    }
    smoothing_passes(run, canvas, smooth);
    if (has_clut) {
      const Image clut = run.clone(layer.load_image("clut"));
      layer.clut_correct(canvas, clut, canvas);
    }
    if (sigma_s > 0) {
      _details(run, canvas, canvas, sigma_s, 0.6);
    }
    step.next(0.10);
    save_asset(run, photo.loaded, canvas);
  });
}

void bwsbr(Run& run) {
  // A larger `thresh` hatches lighter tones too, a larger `gap` spaces the strokes wider: the
  // layer takes a darkness level and a density.
  const double threshold = 250 - run.number("thresh");
  const double density = 50 - run.number("gap");
  const double brightness_boost = run.number("brightness_boost");
  const double smooth = run.number("smooth");
  const bool grey = run.is_zero("keep_color");
  ImageLayer& layer = run.layer;
  frame_loop(run, [&] {
    Scope phase(layer, 0.20);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Handle sprite = layer.load_image_alpha("sprite1");
    const Handle bwlut = layer.load_image_alpha("bwlut");
    const Handle bwtile = layer.load_image_bw("bwtile");
    phase.next(0.80);
    Scope step(layer, 0.10);
    const Size size = run.size_of(photo.loaded);
    step.next(0.80);
    Image& picture = photo.copy;
    layer.convert_rgb_to_bw(picture, picture);
    Image strokes = run.create(size);
    layer.fill(strokes, kWhite);
    layer.convert_rgb_to_bw(strokes, strokes);
    layer.bwsbr(picture, strokes, sprite, threshold, density);
    Image paper = run.clone(picture);
    layer.tile(bwtile, paper, size, 0, 0);
    layer.apply_lut(picture, picture, bwlut);
    layer.blend(picture, paper, picture, BlendMode::Addition);
    layer.add_f(picture, brightness_boost, picture);
    layer.blend(picture, strokes, picture, BlendMode::Multiply);
    smoothing_passes(run, picture, smooth);
    if (grey) {
      layer.convert_bw_to_rgb(picture, picture);
    } else {
      // The photo's colour comes back: its luma replaced by the worked grey picture. The
      // photo is blue first, so the blue-green-red codes: 36 to YCrCb and 38 back, which weigh
      // the luma by the right channels.
      Image ycrcb = run.clone(picture);
      layer.change_color_mode(photo.loaded, ycrcb, 36);
      layer.setTo_channel(ycrcb, picture, 0, 0);
      layer.change_color_mode(ycrcb, picture, 38);
    }
    step.next(0.10);
    save_asset(run, photo.loaded, picture);
  });
}

}  // namespace

void add_stroke_rendering_effects(EffectTable& table) {
  table.add("sbr", sbr);
  table.add("bwsbr", bwsbr);
}

}  // namespace efx
