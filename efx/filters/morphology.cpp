// Morphology and line filters: erosion and dilation, straight lines found in the photo, and an
// 8-bit game look of blocks recoloured region by region.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

Tool erosion_shape(const Run& run) {
  return static_cast<Tool>(run.choice("erosion_shape", {"Square", "Cross", "Circle"}));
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
  three_phase_frame(run,
                    [&](Handle source, Handle result) {
                      run.layer.fill(result, background);
                      run.layer.houghsketch(source, result, low, high, thickness, line);
                    },
                    {.tiles = {}, .load_in_frame_scope = true});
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
  table.add("erode_dilate", erode_dilate);
  table.add("houghsketch", houghsketch);
  table.add("old8bits", old8bits);
}

}  // namespace efx
