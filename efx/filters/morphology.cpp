// Morphology and line filters: erosion and dilation, straight lines found in the photo, and an
// 8-bit game look of blocks recoloured region by region.
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

Tool erosion_shape(const Run& run) {
  return static_cast<Tool>(run.choice("erosion_shape", {"Square", "Cross", "Circle"}));
}

// The smoothing of the edge picture, in place: anisotropic passes, the range stretched, and
// the values folded about `negativeness` (0 keeps, 255 inverts).
void _erode(Run& run, Handle img, double negativeness) {
  ImageLayer& layer = run.layer;
  layer.convert_to_float(img, img, 1);
  const int passes = whole_count(run.number("iter"));
  for (int pass = 0; pass < passes; ++pass) {
    Scope one(layer, 1.0 / passes);
    layer.anisotropic_smooth(img, img, 3, 1, 2);
  }
  layer.convert_to_char(img, img, 1);
  layer.normalize_char(img, img);
  layer.absdiff(img, negativeness, img);
}

// The inner edges of the photo (the photo less its erosion), equalised, then smoothed; the
// edges are found on the whole photo, and only the smoothing runs tile by tile.
void erode(Run& run) {
  const double size = run.number("erosion_size");
  const double negativeness = run.number("negativeness");
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    { Scope empty(layer, 0.10); }
    Scope phase(layer, 0.80);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size photo_size = run.size_of(photo.loaded);
    Image edges = run.create(photo_size);
    layer.erosion(photo.loaded, edges, Tool::circle, size);
    layer.subtract(photo.loaded, edges, edges);
    layer.equalize(edges, edges);
    Image result;
    if (is_tiled(run)) {
      result = run.create(photo_size);
      split_fun(
          run, [&](Handle tile, Handle) { _erode(run, tile, negativeness); }, edges, photo_size,
          TileOutput{}, result, grid_of(run));
    } else {
      _erode(run, edges, negativeness);
      result = std::move(edges);
    }
    phase.next(0.10);
    save_asset(run, photo.loaded, result);
  });
}

// The edge strength of the eroded photo, adjusted, under the blurred photo.
void shape_paint(Run& run) {
  const Tool shape = erosion_shape(run);
  const double size = run.number("erosion_size");
  const double scale = run.number("grad_norm_size");
  const double contrast = run.number("contrast");
  const double brightness = run.number("brightness");
  const double blur = run.number("blur_intensity");
  const BlendMode mode = run.blend();
  three_phase_frame(run, [&](Handle source, Handle result) {
    ImageLayer& layer = run.layer;
    layer.erosion(source, result, shape, size);
    layer.gradient_norm(result, result, 0, scale);
    layer.convert_to_char(result, result, 1);
    layer.convert_bw_to_rgb(result, result);
    Image photo_layer = run.clone(source);
    layer.brightness_contrast(result, contrast, brightness);
    layer.blur(photo_layer, photo_layer, blur);
    layer.blend(photo_layer, result, result, mode);
  });
}

void erode_dilate(Run& run) {
  const Tool shape = erosion_shape(run);
  const double size = run.number("erosion_size");
  const bool erode = run.text_or("erode_or_dilate", "") == "Erode";
  three_phase_frame(run, [&](Handle source, Handle result) {
    if (erode) {
      run.layer.erosion(source, result, shape, size);
    } else {
      run.layer.dilation(source, result, shape, size);
    }
  });
}

void houghsketch(Run& run) {
  const double low = run.number("minthresh");
  const double high = run.number("maxthresh");
  const double thickness = run.number("thickness");
  const Colour line = run.colour("b0", "g0", "r0");
  const Colour background = run.colour("b1", "g1", "r1");
  // The flat background is laid with the load, in the frame's own scope.
  frame_loop(run, [&] {
    Asset photo = load_asset(run, "userPhotoSrc");
    run.layer.fill(photo.copy, background);
    Scope phase(run.layer, 0.80);
    run.layer.houghsketch(photo.loaded, photo.copy, low, high, thickness, line);
    phase.next(0.10);
    save_asset(run, photo.loaded, photo.copy);
  });
}

void old8bits(Run& run) {
  const double size = run.number("size");
  const double thresh = run.number("thresh");
  const BlendMode mode = run.blend();
  three_phase_frame(run, [&](Handle source, Handle result) {
    ImageLayer& layer = run.layer;
    const Size photo = run.size_of(source);
    const Size blocks{photo.w / size, photo.h / size};
    // One block is cut off every side: the picture must keep at least one.
    if (!(size > 0) || blocks.w - 2 < 0.5 || blocks.h - 2 < 0.5) {
      throw Error("parameter 'size' must be above 0 and leave at least three blocks each way");
    }
    layer.resize_interp(source, result, blocks, Interpolation::nearest);
    // Two regions: the blocks above the threshold and those below, each in its mean colours.
    Image regions = run.clone(result);
    layer.convert_rgb_to_bw(regions, regions);
    layer.threshold(regions, regions, 0, thresh);
    layer.convert_bw_to_rgb(regions, regions);
    layer.replace_colors_by_means(regions, result, result);
    layer.blend(regions, result, result, mode);
    layer.trim(result, result, {1, 1, blocks.w - 2, blocks.h - 2});
    layer.resize_interp(result, result, photo, Interpolation::nearest);
  });
}

}  // namespace

void add_morphology_effects(EffectTable& table) {
  table.add("erode", erode);
  table.add("shape_paint", shape_paint);
  table.add("erode_dilate", erode_dilate);
  table.add("houghsketch", houghsketch);
  table.add("old8bits", old8bits);
}

}  // namespace efx
