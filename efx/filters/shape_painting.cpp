// Shape painting and relief filters: textured glass, plastic relief, cartoon, stamps of a
// sprite, a halftone of sprites, a sharp shape in a blurred photo, corner sprites and a mosaic.
#include <array>
#include <cmath>
#include <string>

#include "efx/filters/sprites.hpp"
#include "efx/filters/texture_canvas.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// Runs `worker` on the photo: tile by tile into a new image when the host asks for tiles, else
// on the working copy. The result is stored.
template <class Worker>
void in_place_or_tiled(Run& run, Asset& photo, const Worker& worker, TileOutput tiles = {}) {
  // Stays empty until the branch is known. Tiles need a fresh image to be put together in, while a
  // whole photo takes over the working copy, which already holds the picture. A worker that
  // ignores its source and works in place, as the glass does, depends on that content.
  Image result;
  if (is_tiled(run)) {
    const Size size = run.size_of(photo.loaded);
    result = run.create(size);
    split_fun(run, worker, photo.loaded, size, tiles, result, grid_of(run));
  } else {
    // The copy is moved out, so photo.copy must not be used after this; photo.loaded remains for
    // the worker and for the store.
    result = std::move(photo.copy);
    worker(photo.loaded, result);
  }
  save_asset(run, photo.loaded, result);
}

// Settings of the textured glass. textured_stained_glass fills the first four by position, so the
// deblur fields keep their defaults, 10 steps of amplitude 1. A field inserted among the first
// four would shift the values after it without an error.
struct GlassTexture {
  double edges = 0, thickness = 0, saturation = 1, smooth = 0;
  int deblur_iterations = 10;
  double deblur_amplitude = 1;
};

// Glass laid over a texture: eroded lead, sharpened, Hardlight over the texture canvas `txt`,
// its colours re-saturated and its contrast spread locally. In place on `result`.
void _internal_textured_stained_glass(Run& run, Handle result, Handle txt,
                                      const GlassTexture& glass) {
  ImageLayer& layer = run.layer;
  layer.stained_glass(result, result, glass.edges, 0);
  // Erosion spreads the darker pixels and so thickens dark lead lines. It has to come before the
  // texture is blended in, or it would eat into the texture as well.
  if (glass.thickness > 0) {
    layer.erosion(result, result, Tool::circle, glass.thickness);
  }
  if (glass.deblur_iterations > 0) {
    layer.deblur(result, result, glass.deblur_amplitude, glass.deblur_iterations, 20, 0.1);
  }
  layer.blend(result, txt, result, BlendMode::Hardlight);
  // Float from here until the colours are changed back, so that smoothing and the saturation
  // product are not rounded to 8 bits at each step.
  layer.convert_to_float(result, result, 1);
  if (glass.smooth > 0) {
    layer.anisotropic_smooth(result, result, 2, 1, 2);
  }
  // The two mode changes belong together: channel 1 is scaled by the saturation in the mode
  // entered here, and the second change has to lead back before the conversion to 8 bits. A
  // saturation of 1 leaves the channel as it is.
  layer.change_color_mode(result, result, 40);
  layer.multiply_f_channel(result, 1, glass.saturation, result);
  layer.change_color_mode(result, result, 54);
  layer.convert_to_char(result, result, 1);
  layer.normalize_local(result, result, 20, 10, 5, 20, 1, 0, 255);
}

void textured_stained_glass(Run& run) {
  two_phase_loop(run, [&](Asset& photo) {
    const Size size = run.size_of(photo.loaded);
    Asset texture = load_asset(run, "txt");
    Image canvas = fit_texture(run, texture.copy, size);
    const GlassTexture glass{run.number("edges"), run.number("thickness"), run.number("saturation"),
                             run.number("smooth")};
    in_place_or_tiled(run, photo, [&](Handle /*source*/, Handle result) {
      _internal_textured_stained_glass(run, result, canvas, glass);
    });
  });
}

// A smoothed relief of the photo's edge strength.
void _plastic(Run& run, Handle source, Handle result) {
  ImageLayer& layer = run.layer;
  layer.convert_rgb_to_bw(source, result);
  layer.gradient_norm(result, result, run.number("blur_intensity"), 1);
  // Brings 0..255 down to 0..1 for the smoothing, and the factor 255 after the loop undoes it: 51
  // becomes 0.2 and, if left alone, returns as 51. The strengths rho, sigma and dt act on that
  // small range, so the two factors must change together.
  layer.convert_to_float(result, result, 1.0 / 255);
  const int rounds = whole_count(run.number("iter"));
  const double rho = run.number("rho"), sigma = run.number("sigma"), dt = run.number("dt");
  for (int round = 0; round < rounds; ++round) {
    // Each round takes an equal share of the scope, 0.25 with four rounds. With no rounds the loop
    // is skipped and the division is never reached.
    Scope one(layer, 1.0 / rounds);
    layer.anisotropic_smooth(result, result, rho, sigma, dt);
  }
  layer.convert_to_char(result, result, 255);
  // Three channels again, since plastic blends a colour layer with the relief.
  layer.convert_bw_to_rgb(result, result);
}

void plastic(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    { Scope empty(layer, 0.10); }
    Scope phase(layer, 0.80);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = run.size_of(photo.loaded);
    Image result;
    // Only the relief is made tile by tile. The colour layer is laid once over the assembled
    // picture, so it needs no cutting.
    if (is_tiled(run)) {
      result = run.create(size);
      split_fun(
          run, [&](Handle tile, Handle out) { _plastic(run, tile, out); }, photo.loaded, size, {},
          result, grid_of(run));
    } else {
      // The copy serves merely as room for the output, as _plastic overwrites result from source
      // in its first step.
      result = std::move(photo.copy);
      _plastic(run, photo.loaded, result);
    }
    // The colour layer over the relief.
    Image colour = run.create(size);
    layer.fill(colour, run.colour("b0", "g0", "r0"));
    layer.blend(colour, result, result, run.blend());
    phase.next(0.10);
    save_asset(run, photo.loaded, result);
  });
}

void cartoonize(Run& run) {
  three_phase_frame(run,
                    [&](Handle source, Handle result) {
                      // Read inside the worker, so the settings are looked up again for each tile.
                      // The tiles start from black in an image of their own, which leaves the
                      // photo tile intact as the source.
                      run.layer.cartoonize(source, result, run.number("line_size"),
                                           run.number("shadow_intensity"));
                    },
                    {.tiles = TileOutput{TileStart::black, {}}, .load_in_work_phase = true});
}

// Stamps of the grey sprite: gaps and density are powers of two.
void _shapeism(Run& run, Handle source, Handle result, Handle sprite) {
  // The settings are exponents: minsize 3 and maxsize 5 give gaps of 8 and 32. When minsize is the
  // larger one, maxgap takes the value of mingap, so the range cannot turn round: 5 and 3 give 32
  // for both.
  const double mingap = std::pow(2, run.number("minsize"));
  const double maxgap =
      run.number("minsize") > run.number("maxsize") ? mingap : std::pow(2, run.number("maxsize"));
  run.layer.shapeism(source, result, mingap, maxgap, 1, sprite, std::pow(2, run.number("density")),
                     1);
}

void shapeism(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    // Loaded in every frame and shared by all tiles of that frame, since the worker captures just
    // the handle.
    const Handle stamp = layer.load_image_bw("sprite");
    phase.next(0.80);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = run.size_of(photo.loaded);
    // A new image instead of the working copy, so the stamps start from black and not from the
    // photo.
    Image result = run.create(size);
    if (is_tiled(run)) {
      // Every tile starts black, as the whole photo does.
      split_fun(
          run, [&](Handle tile, Handle out) { _shapeism(run, tile, out, stamp); }, photo.loaded,
          size, TileOutput{TileStart::black, {}}, result, grid_of(run));
    } else {
      _shapeism(run, photo.loaded, result, stamp);
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, result);
  });
}

// The sprites "sprite", "sprite2".. as many as `sprites` asks, the others repeating the first.
SpriteSet scattered_sprites(Run& run) {
  const double count = run.number("sprites");
  SpriteSet sprites{};
  sprites[0] = run.layer.load_image_alpha("sprite");
  for (int i = 1; i < 5; ++i) {
    // With sprites at 3, "sprite2" and "sprite3" are loaded and the last two places repeat the
    // first sprite. Every place is filled even when fewer are asked for, and slots beyond the
    // count are not requested from the host.
    sprites[i] =
        count > i ? run.layer.load_image_alpha("sprite" + std::to_string(i + 1)) : sprites[0];
  }
  return sprites;
}

void shapeism_bg(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    // Has to live until the stamping below is done, because sprites.set() is handed to the layer
    // there.
    const ZoomedSprites sprites(run, scattered_sprites(run));
    const Handle background = layer.load_image("res1");
    phase.next(0.70);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = run.size_of(photo.loaded);
    Image result = run.create(size);
    Image own_canvas;
    Handle canvas = background;
    // The resize and the stamping both change canvas. Unless cache_disabled is 1 they work on a
    // clone, so the loaded background keeps its size and content should the host hand out the same
    // image again. With 1 the loaded image itself is drawn on.
    if (!run.is_one("cache_disabled")) {
      own_canvas = run.clone(background);
      canvas = own_canvas;
    }
    layer.resize(canvas, canvas, size);
    // Larger thickness lays the sprites closer; a larger thresh asks for darker places.
    layer.shapeism_bg(photo.loaded, canvas, sprites.set(), 256 - run.number("thickness"),
                      256 - run.number("thresh"), run.number("noise"), run.number("mix"),
                      run.number("sprites"), run.number("overlap"));
    if (run.is_one("comp_orig")) {
      if (run.is_one("desaturate")) {
        // Greyed in a clone, because photo.loaded is still needed for the store. Going back to
        // three channels lets the grey photo blend with the colour canvas.
        Image grey = run.clone(photo.loaded);
        layer.convert_rgb_to_bw(grey, grey);
        layer.convert_bw_to_rgb(grey, grey);
        layer.blend(grey, canvas, result, run.blend());
      } else {
        layer.blend(photo.loaded, canvas, result, run.blend());
      }
    } else {
      // Without the photo laid over it, the canvas is copied across, so that result is filled
      // whichever branch ran.
      layer.copyTo(canvas, result, {0, 0, size.w, size.h}, {0, 0});
    }
    phase.next(0.20);
    save_asset(run, photo.loaded, result);
  });
}

void blurred_shape(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    static constexpr std::array<std::string_view, 6> kSlots{"sprite_circle",   "sprite_heart",
                                                            "sprite_triangle", "sprite_star",
                                                            "sprite_square",   "sprite_rombo"};
    // The position in this list is the index into kSlots, so both must keep the same order: "Star"
    // is entry 3 here and "sprite_star" is entry 3 there.
    const int shape =
        run.choice("shape", {"Circle", "Heart", "Triangle", "Star", "Square", "Rhombus"});
    const Handle stencil = layer.load_image_bw(kSlots[static_cast<std::size_t>(shape)]);
    Asset photo = load_asset(run, "userPhotoSrc");
    phase.next(0.80);
    // The copy becomes the blurred layer and the result.
    layer.blur(photo.copy, photo.copy, run.number("bg_blur_intensity"));
    const Size size = photo.copy.size();
    // The shape is a square measured on the shorter side, and the offsets share out the room left
    // over. In an 800 by 600 photo, zoom 0.5 gives a side of 300; offsetx 1 then puts it at x 500
    // and offsety 0.5 at y 150. Zoom up to 1 and offsets from 0 to 1 keep it inside the photo.
    const double side = std::min(size.w, size.h) * run.number("zoom");
    Image shape_copy = run.clone(stencil);
    layer.resize(stencil, shape_copy, {side, side});
    layer.convert_bw_to_rgb(shape_copy, shape_copy);
    const Point at{(size.w - side) * run.number("offsetx"),
                   (size.h - side) * run.number("offsety")};
    // As large as the photo and black outside the shape. The blur follows the copy, so the soft
    // edge can spread beyond the square of the stencil instead of ending at its border.
    Image mask = run.create(size);
    layer.copyTo(shape_copy, mask, {0, 0, side, side}, at);
    layer.blur(mask, mask, run.number("edge_blur_intensity"));
    // Inverting swaps the two pictures and leaves the mask alone. photo.copy, blurred by now, is
    // one of the inputs and also takes the output.
    if (run.is_one("invert")) {
      layer.blend_mask(photo.loaded, photo.copy, mask, photo.copy);
    } else {
      layer.blend_mask(photo.copy, photo.loaded, mask, photo.copy);
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, photo.copy);
  });
}

// The five corner sprites, prepared once a run: scaled, faded and greyed as asked.
class CornerSprites {
 public:
  explicit CornerSprites(Run& run) {
    ImageLayer& layer = run.layer;
    for (std::size_t i = 0; i < 5; ++i) {
      handles_[i] = layer.load_image_alpha("sprite" + std::to_string(i + 1));
    }
    const double zoom = run.number("zoom"), alpha = run.number("alpha");
    const bool own_colours = run.text_or("sprite_tint", "") == "Sprite";
    const bool changed =
        zoom != 1 || alpha != 1 || !own_colours || run.number_or("contrast", 0) != 1;
    // With zoom, alpha and contrast all 1 and the sprites in their own colours, the loaded images
    // serve as they are. The steps below write in place, so they must run on copies only.
    if (!changed) {
      return;
    }
    for (std::size_t i = 0; i < 5; ++i) {
      copies_[i] = run.clone(handles_[i]);
      if (zoom != 1) {
        const Size size = run.size_of(handles_[i]);
        layer.resize(handles_[i], copies_[i], {size.w * zoom, size.h * zoom});
      }
      if (alpha != 1) {
        // Channel 3 is the alpha. An alpha of 0.5 turns an opacity of 200 into 100, and the
        // colours keep their values.
        layer.convert_to_float(copies_[i], copies_[i], 1);
        layer.multiply_f_channel(copies_[i], 3, alpha, copies_[i]);
        layer.convert_to_char(copies_[i], copies_[i], 1);
      }
      // From here the handle names the copy, so the grey step below writes to it and leaves the
      // loaded sprite untouched.
      handles_[i] = copies_[i];
    }
    if (!own_colours) {
      // The colour channels take the sprite's grey; the alpha stays.
      Image grey = run.clone(handles_[0]);
      for (std::size_t i = 0; i < 5; ++i) {
        layer.convert_rgb_to_bw(handles_[i], grey);
        for (int channel = 0; channel < 3; ++channel) {
          layer.copy_channel_char(grey, handles_[i], 0, channel);
        }
      }
    }
  }
  const std::array<Handle, 5>& set() const { return handles_; }

 private:
  std::array<Handle, 5> handles_{};
  // Owns the altered sprites that handles_ then refers to, so the object must outlive every use of
  // set(). Stays empty when the loaded sprites serve unchanged.
  std::array<Image, 5> copies_;
};

void corners(Run& run) {
  Scope all(run.layer, 1.0);
  const CornerSprites sprites(run);
  const std::string tint_name = run.text_or("sprite_tint", "");
  // Any other text, or none, selects the photo's tint. CornerSprites greys the sprites for every
  // choice but "Sprite", so both places must test for the same word.
  const SpriteTint tint = tint_name == "Sprite"  ? SpriteTint::own
                          : tint_name == "Color" ? SpriteTint::colour
                                                 : SpriteTint::photo;
  auto worker = [&](Handle source, Handle result) {
    run.layer.corners(source, result, run.number("points"), run.number("mindist"), sprites.set(),
                      run.colour("b0", "g0", "r0"), tint, run.number_or("contrast", 1));
  };
  const int frames = run.frames();
  for (int frame = 0; frame < frames; ++frame) {
    Scope one(run.layer, 1.0 / frames);
    { Scope empty(run.layer, 0.10); }
    Scope phase(run.layer, 0.90);
    Asset photo = load_asset(run, "userPhotoSrc");
    Image result;
    if (is_tiled(run)) {
      const Size size = run.size_of(photo.loaded);
      result = run.create(size);
      split_fun(run, worker, photo.loaded, size, {}, result, grid_of(run));
    } else {
      // The worker's result starts as the photo here, and photo.copy is empty-handed afterwards;
      // the store below therefore takes result.
      result = std::move(photo.copy);
      worker(photo.loaded, result);
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, result);
  }
}

// A mosaic of the photo: stones, dilated grout, grain-merged with the texture, sharpened, toned
// down and embossed.
void _mosaic2(Run& run, Handle source, Handle result, Handle texture, double deblur_thick,
              double deblur_int) {
  ImageLayer& layer = run.layer;
  layer.mosaic2(source, result);
  layer.dilation(result, result, Tool::circle, 1);
  layer.blend(result, texture, result, BlendMode::GrainMerge);
  // deblur_thick goes in as the amplitude and deblur_int as the number of iterations, the order
  // deblur_step uses too.
  layer.deblur(result, result, deblur_thick, deblur_int, 20, 0.1);
  // Two calls, so that the brightness is lowered before the contrast is reduced; the emboss comes
  // last and works on the toned picture.
  layer.brightness_contrast(result, 1.0, -20);
  layer.brightness_contrast(result, 0.9, 0);
  layer.emboss(result, result, 1);
}

void mosaic2(Run& run) {
  two_phase_loop(run, [&](Asset& photo) {
    // The mosaic always sharpens alike, whatever the host set; the host finds the values used.
    constexpr double kDeblurInt = 20, kDeblurThick = 1;
    run.set("deblur_int", kDeblurInt);
    run.set("deblur_thick", kDeblurThick);
    const Size size = run.size_of(photo.loaded);
    Asset texture = load_asset(run, "txt");
    Image canvas = fit_texture(run, texture.copy, size);
    Image result = run.create(size);
    // _mosaic2 reads source in its first step only and then works on its output in place. The
    // photo's working copy is not used.
    auto worker = [&](Handle source, Handle out) {
      _mosaic2(run, source, out, canvas, kDeblurThick, kDeblurInt);
    };
    if (is_tiled(run)) {
      split_fun(run, worker, photo.loaded, size, {}, result, grid_of(run));
    } else {
      worker(photo.loaded, result);
    }
    save_asset(run, photo.loaded, result);
  });
}

}  // namespace

void add_shape_painting_effects(EffectTable& table) {
  table.add("textured_stained_glass", textured_stained_glass);
  table.add("plastic", plastic);
  table.add("cartoonize", cartoonize);
  table.add("shapeism", shapeism);
  table.add("shapeism_bg", shapeism_bg);
  table.add("blurred_shape", blurred_shape);
  table.add("corners", corners);
  table.add("mosaic2", mosaic2);
}

}  // namespace efx
