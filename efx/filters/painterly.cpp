// Painterly and flow filters: brush dabs softened along the forms, grey line art from the
// gradient, paint smeared along the flow, and strokes made with a texture as the brush.
#include "efx/filters/painterly.hpp"

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// Passes of structure-following smoothing on a float copy of 0..255, each its share of one
// scope; none for a count below 1.
void scoped_smoothing_passes(Run& run, Handle img, double count, double weight) {
  run.layer.convert_to_float(img, img, 1);
  {
    Scope passes(run.layer, weight);
    const int n = whole_count(count);
    for (int pass = 0; pass < n; ++pass) {
      Scope one(run.layer, 1.0 / n);
      run.layer.anisotropic_smooth(img, img, 3, 1, 2);
    }
  }
  run.layer.convert_to_char(img, img, 1);
}

void _swirlen(Run& run, Handle source, Handle result, const ImpressionistSettings& settings,
              double iter, double emboss_intensity) {
  Scope work(run.layer, 0.80);
  run.layer.impressionist(source, result, settings);
  scoped_smoothing_passes(run, result, iter, 0.80);
  run.layer.emboss(result, result, emboss_intensity);
}

void swirlen(Run& run) {
  const ImpressionistSettings settings = impressionist_settings(run);
  const double iter = run.number("iter");
  const double emboss_intensity = run.number("emboss_intensity");
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    _swirlen(run, source, result, settings, iter, emboss_intensity);
                  },
                  {.tiles = TileOutput{}});
}

// Grey line art: the gradient of the photo at double size, inverted, sharpened until it breaks
// into bold strokes, and opened. Reads `source` only for its size.
void _zigmar(Run& run, Handle source, Handle result) {
  ImageLayer& layer = run.layer;
  const Size size = run.size_of(source);
  layer.resize(result, result, {2 * size.w, 2 * size.h});
  layer.gradient_norm(result, result, 0, 4);
  layer.absdiff(result, 255, result);
  layer.convert_to_float(result, result, 1);
  for (int pass = 0; pass < 2; ++pass) {
    layer.blur(result, result, 3);
    layer.sharpen(result, 8000, 0);
    layer.max_f(result, result, 0);
    layer.min_f(result, result, 235);
  }
  layer.convert_to_char(result, result, 1);
  layer.normalize_char(result, result);
  for (int pass = 0; pass < 2; ++pass) {
    layer.erosion(result, result, Tool::square, 2);
    layer.dilation(result, result, Tool::square, 2);
  }
  layer.resize(result, result, size);
}

void zigmar(Run& run) {
  two_phase_frame(run, [&](Handle source, Handle result) { _zigmar(run, source, result); },
                  {.tiles = TileOutput{}});
}

struct EdgeLook {
  double blur = 0, scale = 0, border = 1;
  BlendMode mode = BlendMode::Multiply;
  bool colour_trace = false;
  Colour trace;
  bool desaturate = false;
};

// The photo laid over its inverted edges. `source` must hold the photo until the last blend.
void _gradient_norm(Run& run, Handle source, Handle result, const EdgeLook& look) {
  ImageLayer& layer = run.layer;
  Scope scope(layer, 0.4);
  layer.gradient_norm(source, result, look.blur, look.scale);
  layer.convert_bw_to_rgb(result, result);
  if (look.border != 1.0) {
    layer.brightness_contrast(result, look.border, 0);
  }
  if (look.colour_trace) {
    // Added before the inversion: the ground takes the complementary colour, the strongest
    // edges stay black.
    Image colour = run.create(run.size_of(result));
    layer.fill(colour, look.trace);
    layer.blend(colour, result, result, BlendMode::Addition);
  }
  scope.next(0.6);
  layer.absdiff(result, 255, result);
  if (look.desaturate) {
    Image grey = run.clone(source);
    layer.convert_rgb_to_bw(grey, grey);
    layer.convert_bw_to_rgb(grey, grey);
    layer.blend(grey, result, result, look.mode);
  } else {
    layer.blend(source, result, result, look.mode);
  }
}

void gradient_norm(Run& run) {
  EdgeLook look;
  look.blur = run.number("blur");
  look.scale = run.number("scale");
  look.border = run.number("border");
  look.mode = run.blend();
  look.colour_trace = run.is_one("colortrace");
  if (look.colour_trace) {
    look.trace = run.colour("b0", "g0", "r0");
  }
  look.desaturate = run.is_one("desaturate");
  // Each tile's output goes to a separate image, so that the photo tile stays the source.
  two_phase_frame(run,
                  [&](Handle source, Handle result) { _gradient_norm(run, source, result, look); },
                  {.tiles = TileOutput{TileStart::black, {}}});
}

void flow(Run& run) {
  two_phase_frame(run, [&](Handle source, Handle result) { run.layer.flow(source, result); },
                  {.tiles = TileOutput{}});
}

void morph(Run& run) {
  // One texture serves every frame: a copy of our own, since the host may reclaim what it
  // loaded for a finished frame.
  const Image texture = run.clone(run.layer.load_image("txt"));
  two_phase_frame(run,
                  [&](Handle source, Handle result) {
                    run.layer.fill(result, kWhite);
                    run.layer.morph(source, result, texture);
                  },
                  {.result = ResultImage::black, .tiles = TileOutput{TileStart::colour, kWhite}});
}

}  // namespace

void add_painterly_effects(EffectTable& table) {
  table.add("swirlen", swirlen);
  table.add("zigmar", zigmar);
  table.add("gradient_norm", gradient_norm);
  table.add("flow", flow);
  table.add("morph", morph);
}

}  // namespace efx
