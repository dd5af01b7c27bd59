// Polygon and contour abstractions: the photo redrawn from its regions as fitted polygons,
// contour lines, an engraving for a texture, or cut paper in two colours.
#include "efx/filters/edge_preserving.hpp"
#include "efx/filters/painterly.hpp"
#include "efx/filters/texture_canvas.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// "Polygon", "Bezier", or anything else (unset too) for the traced outline.
CurveKind curve_kind(const Run& run) {
  const std::string shape = run.text_or("fill_shape", "");
  return shape == "Polygon"  ? CurveKind::polygon
         : shape == "Bezier" ? CurveKind::bezier
                             : CurveKind::traced;
}

Segmentation segmentation(const Run& run) {
  return {run.number("sigma_value"), run.number("k"), run.number("min_size")};
}

// `polydist` counts towards coarser outlines; the layer's detail counts the other way.
double detail(const Run& run) {
  return 21 - run.number("polydist");
}

// An opening with the smallest square: specks thinner than a pixel or two go.
void open_picture(Run& run, Handle img) {
  run.layer.erosion(img, img, Tool::square, 1);
  run.layer.dilation(img, img, Tool::square, 1);
}

// The frame the polygon filters share. The native draws from the photo (with `pre_smooth`, from
// a copy smoothed by `bilateral_intensity` wash passes) into a new black image, whole or tile by
// tile, and `finish` works on that image before it is stored.
void polygon_frame(Run& run, bool pre_smooth, const TileWorker& native,
                   const std::function<void(Handle)>& finish) {
  const double passes = pre_smooth ? run.number("bilateral_intensity") : 0;
  two_phase_loop(run, [&](Asset& photo) {
    const Size size = run.size_of(photo.loaded);
    Image smoothed;
    Handle input = photo.loaded;
    Image result;
    {
      Scope smoothing(run.layer, 0.40);
      if (passes > 0) {
        smoothed = run.clone(photo.loaded);
        for (int pass = 0; pass < whole_count(passes); ++pass) {
          newbilateral(run, smoothed, smoothed, 3, 1);
        }
        input = smoothed;
      }
      result = run.create(size);
    }
    Scope drawing(run.layer, 0.6);
    if (is_tiled(run)) {
      split_fun(run, native, input, size, TileOutput{TileStart::black, {}}, result, grid_of(run));
    } else {
      native(input, result);
    }
    finish(result);
    save_asset(run, photo.loaded, result);
  });
}

void fitpoly(Run& run) {
  const CurveKind kind = curve_kind(run);
  const double d = detail(run);
  const Segmentation seg = segmentation(run);
  const int just_polys = static_cast<int>(run.number("just_polys"));
  const double padding = run.number("padding");
  polygon_frame(
      run, true,
      [&](Handle src, Handle dst) {
        run.layer.fitpoly(src, dst, d, seg, just_polys, kind, padding);
      },
      [&](Handle result) { open_picture(run, result); });
}

void curvecont(Run& run) {
  const CurveKind kind = curve_kind(run);
  const double d = detail(run);
  const Segmentation seg = segmentation(run);
  const double thickness = run.number("thickness");
  polygon_frame(
      run, false,
      [&](Handle src, Handle dst) { run.layer.curvecont(src, dst, d, seg, thickness, kind); },
      [&](Handle result) { open_picture(run, result); });
}

void cutpoly(Run& run) {
  const CurveKind kind = curve_kind(run);
  const double d = detail(run);
  const Segmentation seg = segmentation(run);
  const double shadow = run.number("shadow");
  const double zoom = run.number("zoom");
  const Colour first = run.colour("b0", "g0", "r0");
  const Colour second = run.colour("b1", "g1", "r1");
  polygon_frame(
      run, true,
      [&](Handle src, Handle dst) {
        run.layer.cutpoly(src, dst, d, seg, kind, shadow, zoom, first, second);
      },
      [&](Handle result) { open_picture(run, result); });
}

void txtcont(Run& run) {
  // One texture serves every frame: a copy of our own, which outlives the frame it came with.
  const Image texture = run.clone(run.layer.load_image("txt"));
  const double d = detail(run);
  const Segmentation seg = segmentation(run);
  const double thickness = run.number("thickness");
  const double brightness = run.number("brightness");
  const double contrast = run.number("contrast");
  const BlendMode composition = run.blend("composition");
  const double blur_int = run.number("blur_int");
  const double deblur_int = run.number("deblur_int");
  const double deblur_thick = run.number("deblur_thick");
  polygon_frame(
      run, false,
      [&](Handle src, Handle dst) {
        run.layer.txtcont(src, dst, d, seg, thickness, CurveKind::traced);
      },
      [&](Handle result) {
        const Image canvas = fit_texture(run, texture, run.size_of(result));
        run.layer.brightness_contrast(result, 1.0, brightness);
        run.layer.brightness_contrast(result, contrast, 0);
        run.layer.blend(result, canvas, result, composition);
        _dream_smooth(run, result, result, blur_int, deblur_int, deblur_thick);
      });
}

}  // namespace

void add_polygon_effects(EffectTable& table) {
  table.add("txtcont", txtcont);
  table.add("fitpoly", fitpoly);
  table.add("curvecont", curvecont);
  table.add("cutpoly", cutpoly);
}

}  // namespace efx
