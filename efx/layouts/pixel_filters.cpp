// Whole-photo filters that sit among the layouts: split toning, gradient tiles, pixelation
// through a texture, false colours, and pixelation with bevels or a grid.
#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/tiling.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// A colour layer of `size` in `colour`, laid in Overlay over the grey picture, made a float
// colour+alpha layer (0..255) whose alpha `weight` then sets.
Image toned_layer(Run& run, Size size, Colour colour, Handle grey_rgb, Handle weight) {
  ImageLayer& layer = run.layer;
  Image toned = run.create(size);
  layer.fill(toned, colour);
  // The Overlay step needs both pictures in three channels, so it comes before the alpha channel
  // is added.
  layer.blend(toned, grey_rgb, toned, BlendMode::Overlay);
  layer.convert_rgb_to_rgba(toned, toned);
  layer.convert_to_float(toned, toned, 1);
  // Channel 3 is the alpha. An alpha of 255 times a weight of 0.2 becomes 51, which only a float
  // layer can take without rounding at other weights.
  layer.multiply_channel_float(toned, 3, weight, toned);
  return toned;
}

// The shadow layer is laid over the grey picture first, then the highlight layer over that result.
// For a grey value of 51 the lightness is 0.2, so the shadow layer has the weight 0.8 and the
// highlight layer 0.2. The result is 0.2 highlight, 0.8 * 0.8 = 0.64 shadow and 0.16 plain grey.
void split_tones(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size size = run.size_of(photo);
    Image grey = run.clone(photo);
    layer.convert_rgb_to_bw(grey, grey);
    Image picture = run.create(size);
    layer.convert_bw_to_rgb(grey, picture);
    phase.next(0.80);
    // The lightness g in 0..1 weighs the lights, 1 - g the darks.
    Image lights = run.clone(grey);
    layer.convert_to_float(lights, lights, 1.0 / 255);
    Image darks = run.create(size);
    // With g at most 1, the absolute difference to 1.0 equals 1 - g. Without the scaling to 0..1
    // above, a grey of 51 would give 50 and not 0.8.
    layer.absdiff(lights, 1.0, darks);
    Image shadow = toned_layer(run, size, run.colour("b1", "g1", "r1"), picture, darks);
    layer.alpha_blend(shadow, picture, shadow);
    Image highlight = toned_layer(run, size, run.colour("b0", "g0", "r0"), picture, lights);
    // The fourth channel is added only now because both toned layers were blended with this
    // picture while it had three.
    layer.convert_rgb_to_rgba(picture, picture);
    layer.alpha_blend(highlight, shadow, picture);
    phase.next(0.10);
    keep_person(run, photo, picture);
    store_layout(run, picture, size);
  });
}

void gradient_tiles(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size size = run.size_of(photo);
    Image tiles = run.clone(photo);
    phase.next(0.80);
    // The blur reads the photo and writes to the clone, so `keep_person` below still finds the
    // original pixels.
    layer.blur(photo, tiles, run.number("blur_intensity"));
    // The setting runs against the argument: a `size` of 1 passes 100 and a `size` of 100 passes
    // 1.
    layer.direction_difference(tiles, tiles, 101 - run.number("size"));
    keep_person(run, photo, tiles);
    phase.next(0.10);
    store_layout(run, tiles, size);
  });
}

void pixelate_texture(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size size = run.size_of(photo);
    // Both pictures are cloned because the zoom step resizes them in place.
    Image texture = run.clone(layer.load_image("bg"));
    Image cells = run.clone(layer.load_image_bw("bgm"));
    phase.next(0.80);
    const double zoom = run.number("zoom");
    if (zoom != 1.0) {
      // Both take their new size from the cell mask. A mask of 200 x 100 at zoom 1.5 makes the
      // texture 300 x 150 too, whatever its own size was. At zoom 1 each keeps the size it was
      // loaded with.
      const Size scaled{cells.w() * zoom, cells.h() * zoom};
      layer.resize(texture, texture, scaled);
      layer.resize(cells, cells, scaled);
    }
    Image background = run.create(size);
    // Cutting needs a texture that is larger in both directions. One of 800 x 300 for a photo of
    // 600 x 400 is too low and gets tiled, and so does one of exactly the photo's size.
    if (size.w < texture.w() && size.h < texture.h()) {
      layer.trim(texture, background, {0, 0, size.w, size.h});
    } else {
      layer.tile(texture, background, size, 0, 0);
    }
    Image out = run.create(size);
    // The colour goes in before `fill_mask` writes to the same picture; a fill after it would wipe
    // out the cells.
    layer.fill(out, run.colour("b0", "g0", "r0"));
    const CellSettings settings{.inpaint = run.is_one("inpaint_mask"),
                                .zoom = zoom,
                                .vertices = run.number("vertices"),
                                .dilate = run.number("dilate"),
                                .blur = run.number("blur_internal")};
    layer.fill_mask(photo, out, cells, settings);
    if (run.is_one("blend_bg")) {
      layer.blend(background, out, out, run.blend());
    }
    keep_person(run, photo, out);
    phase.next(0.10);
    store_layout(run, out, size);
  });
}

void colormap(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = run.size_of(photo.loaded);
    phase.next(0.60);
    // The copy is moved out, so `photo.copy` must not be used from here on. `photo.loaded` stays
    // valid as the source of the colour map and for the save at the end.
    Image mapped = std::move(photo.copy);
    layer.colorMap(photo.loaded, mapped, run.text("colormap_str"));
    phase.next(0.20);
    if (run.is_one("boost_details")) {
      const double sigma_s = run.number("sigma_s");
      const double sigma_r = run.number("sigma_r");
      if (is_tiled(run)) {
        // The tiles are read from `mapped`, which must not change while they run, so they are
        // gathered in a picture of their own. Moving that into `mapped` afterwards lets both
        // branches end in the same save.
        Image boosted = run.create(size);
        split_fun(
            run, [&](Handle tile, Handle out) { _details(run, tile, out, sigma_s, sigma_r); },
            mapped, size, TileOutput{}, boosted, grid_of(run));
        mapped = std::move(boosted);
      } else {
        _details(run, mapped, mapped, sigma_s, sigma_r);
      }
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, mapped);
  });
}

void pixelate(Run& run) {
  three_phase_frame(run, [&](Handle photo, Handle picture) {
    // The block argument falls as `size` grows: a `size` of 50 gives 100, and 140 gives 10. Only
    // the exact text "TopBottom" selects direction 0, and any other text selects 1.
    const PixelateSettings settings{
        .block = 150 - run.number("size"),
        .thickness_h = run.number("thicknessh"),
        .thickness_v = run.number("thicknessv"),
        .brightness = run.number("brightness"),
        .edges = run.is_one("bevel_or_grid") ? PatchEdges::grid : PatchEdges::bevel,
        .colour = run.colour("b0", "g0", "r0"),
        .direction = run.text_or("direction_enum", "") == "TopBottom" ? 0 : 1,
        .patchwork = run.is_one("patchwork"),
        .patchwork_thresh = run.number("patchwork_thresh"),
    };
    run.layer.pixelate_prim(photo, picture, settings);
    // The store puts the photo back outside the person a second time: a partly white mask
    // value m gives the pixelated picture the weight m * m.
    keep_person(run, photo, picture);
  });
}

}  // namespace

void add_pixel_filter_effects(EffectTable& table) {
  table.add("split_tones", split_tones);
  table.add("gradient_tiles", gradient_tiles);
  table.add("pixelate_texture", pixelate_texture);
  table.add("colormap", colormap);
  table.add("pixelate", pixelate);
}

}  // namespace efx
