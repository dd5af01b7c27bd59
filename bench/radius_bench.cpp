// Every operation that takes a radius, sigma, size or length, run on the 1920 x 1280 photo at
// two values ten times apart. The layer promises that cost hardly grows with a radius: the
// counter "ratio" (the larger value's time over the smaller's) should stay at about 2 or less.
#include <chrono>
#include <functional>
#include <opencv2/imgproc.hpp>

#include "bench/yardstick.hpp"
#include "host/layer/layer.hpp"

namespace {

using efx::Handle;

// What one run of an operation needs: the photo, a scratch output, a grey disc sprite, a grey
// mask and a grid of white cells on black.
struct Operands {
  Handle photo;
  // Filled with black before each timed run. It starts as a copy of the photo only to have the
  // right size and type.
  Handle out;
  // 64 x 64 pixels, with a smooth-edged white disc of radius 28 in the middle.
  Handle sprite;
  // As large as the photo, white inside one ellipse and black elsewhere.
  Handle mask;
  Handle cells;
};

using Body = std::function<void(host::Layer&, const Operands&, double radius)>;

// An operation and the smaller of its two radii; the larger is ten times that.
struct RadiusCase {
  // Both this value and ten times it must be valid for the operation: 5 means runs at 5 and at 50.
  double small;
  Body body;
};

// Wall time of one call in seconds, by a clock that never runs backwards.
double seconds_of(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Puts a ready matrix behind a new handle. The assignment copies only the matrix header, so the
// handle and the argument share their pixels; a caller that must keep its own unchanged passes a
// clone.
Handle held(host::Layer& layer, const cv::Mat& m) {
  const Handle h = layer.create_image({1, 1});
  const_cast<cv::Mat&>(layer.read(h)) = m;
  return h;
}

// The photo is cloned twice, once as input and once as output, because the cached one is shared by
// all benchmarks and the output is painted over. The other matrices are local, so handing over
// their pixels without a copy is enough.
Operands operands_on(host::Layer& layer) {
  const cv::Mat& photo = efx_bench::photo();
  cv::Mat disc(64, 64, CV_8UC1, cv::Scalar::all(0));
  cv::circle(disc, {32, 32}, 28, cv::Scalar::all(255), cv::FILLED, cv::LINE_AA);
  cv::Mat mask(photo.size(), CV_8UC1, cv::Scalar::all(0));
  // On the 1920 x 1280 photo the centre is (960, 426) and the half axes are 192 and 106, which
  // makes about 64,000 white pixels, under 3 percent of the picture.
  cv::ellipse(mask, {photo.cols / 2, photo.rows / 3}, {photo.cols / 10, photo.rows / 12}, 0, 0, 360,
              cv::Scalar::all(255), cv::FILLED);
  cv::Mat cells(64, 64, CV_8UC1, cv::Scalar::all(0));
  cv::rectangle(cells, cv::Rect(4, 4, 56, 56), cv::Scalar::all(255), cv::FILLED);
  return {held(layer, photo.clone()), held(layer, photo.clone()), held(layer, disc),
          held(layer, mask), held(layer, cells)};
}

// Times the operation at its smaller and larger radius each iteration, on a black output of
// the photo's size (operations that draw over their output keep its size).
void Radius(benchmark::State& state, const RadiusCase& c) {
  host::Layer layer;
  const Operands operands = operands_on(layer);
  double small = 0;
  double large = 0;
  for (auto _ : state) {
    // The output is blackened again before the second run too, so the larger radius does not start
    // from what the smaller one drew. Both fills lie outside the two measured times.
    layer.fill(operands.out, efx::kBlack);
    small += seconds_of([&] { c.body(layer, operands, c.small); });
    layer.fill(operands.out, efx::kBlack);
    large += seconds_of([&] { c.body(layer, operands, 10 * c.small); });
  }
  const double n = static_cast<double>(state.iterations());
  // Y covers one run at each radius together, so it is not comparable with the Y of a benchmark
  // that runs its operation once.
  efx_bench::report_in_y(state, (small + large) / n);
  state.counters["small_ms"] = 1000 * small / n;
  state.counters["large_ms"] = 1000 * large / n;
  // Taken from the totals, as the iteration count cancels out: 0.10 s at the smaller radius and
  // 0.15 s at the larger give 1.5, with small_ms at 50 and large_ms at 75 over two iterations.
  state.counters["ratio"] = large / small;
}

// The operation is taken as variadic arguments because the preprocessor splits at commas inside
// braces, and __VA_ARGS__ puts the pieces together again. The text may use only the names layer, o
// and r, as the lambda captures nothing. The first argument ends up in the title, as in
// "Radius/blur_sigma".
#define RADIUS_CASE(name, small, ...)                                                          \
  BENCHMARK_CAPTURE(                                                                           \
      Radius, name,                                                                            \
      RadiusCase{small, [](host::Layer& layer, const Operands& o, double r) { __VA_ARGS__; }}) \
      ->Unit(benchmark::kMillisecond)                                                          \
      ->UseRealTime()                                                                          \
      ->Iterations(2)

RADIUS_CASE(blur_sigma, 5, layer.blur(o.photo, o.out, r));
RADIUS_CASE(gradient_norm_blur, 2, layer.gradient_norm(o.photo, o.out, r, 0.25));
// Where an operation has several radii, each gets its own case and the others stay fixed, so that
// a poor ratio points to one of them. Here the first goes from 1 to 10 while the second stays at
// 1.5.
RADIUS_CASE(shock_filter_rho, 1, layer.shock_filter(o.photo, o.out, r, 1.5, 0.8, 5));
RADIUS_CASE(shock_filter_sigma, 1, layer.shock_filter(o.photo, o.out, 1, r, 0.8, 5));
RADIUS_CASE(anisotropic_smooth_rho, 1, layer.anisotropic_smooth(o.photo, o.out, r, 1.2, 9));
RADIUS_CASE(anisotropic_smooth_sigma, 0.5, layer.anisotropic_smooth(o.photo, o.out, 2.5, r, 9));
RADIUS_CASE(anisotropic_smooth_new_toolsize, 1.5,
            layer.anisotropic_smooth_new(o.photo, o.out, 2.5, 1.2, 9, 0.5, efx::Tool::circle, r,
                                         0.5));
RADIUS_CASE(normalize_local_radius, 5,
            layer.normalize_local(o.photo, o.out, 0.7, r, 6, 6, 1, 0, 255));
RADIUS_CASE(normalize_local_neigh_smooth, 4,
            layer.normalize_local(o.photo, o.out, 0.7, 14, r, 6, 1, 0, 255));
RADIUS_CASE(normalize_local_avg_smooth, 4,
            layer.normalize_local(o.photo, o.out, 0.7, 14, 6, r, 1, 0, 255));
RADIUS_CASE(wash_sigma_s, 10, layer.wash(o.photo, o.out, r, 0.16));
RADIUS_CASE(stylize_sigma_s, 10, layer.stylize(o.photo, o.out, r, 0.45));
RADIUS_CASE(bilateral_sigma_s, 5, layer.cimg_blur_bilateral(o.photo, o.out, r, 20));
// Only the named field is set and the rest keep their defaults, so this case and the next two
// differ from the default blur in one setting each.
RADIUS_CASE(anisotropic_blur_sigma, 2,
            layer.cimg_blur_anisotropic(o.photo, o.out, efx::AnisotropicBlur{.sigma = r}));
RADIUS_CASE(anisotropic_blur_alpha, 0.5,
            layer.cimg_blur_anisotropic(o.photo, o.out, efx::AnisotropicBlur{.alpha = r}));
RADIUS_CASE(anisotropic_blur_amplitude, 30,
            layer.cimg_blur_anisotropic(o.photo, o.out, efx::AnisotropicBlur{.amplitude = r}));
// From 15 up, where OpenCV's median takes its constant-time histogram method (smaller windows
// take faster methods whose cost grows with the window).
RADIUS_CASE(median_size, 15, layer.median(o.photo, o.out, r));
RADIUS_CASE(deblur_sigma, 1, layer.deblur(o.photo, o.out, r, 10, 20, 0.05));
RADIUS_CASE(sketch_bw_size, 3, layer.sketch_bw(o.photo, o.out, r, 1));
RADIUS_CASE(rodilius_length, 30, layer.rodilius(o.photo, o.out, 5, r, 2, 1, 1));
RADIUS_CASE(rodilius_thickness, 2, layer.rodilius(o.photo, o.out, 5, 30, r, 1, 1));
RADIUS_CASE(dilation_size, 5, layer.dilation(o.photo, o.out, efx::Tool::circle, r));
RADIUS_CASE(erosion_size, 5, layer.erosion(o.photo, o.out, efx::Tool::square, r));
RADIUS_CASE(cartoonize_line_size, 1, layer.cartoonize(o.photo, o.out, r, 0.5));
RADIUS_CASE(inpaint_radius, 3, layer.inpaint(o.photo, o.mask, o.out, r));
// The conversion to grey floats is timed as well. It costs the same at both radii, so it draws the
// ratio somewhat towards 1.
RADIUS_CASE(xdog_sigma, 1, {
  layer.convert_rgb_to_bw(o.photo, o.out);
  layer.convert_to_float(o.out, o.out, 1.0 / 255);
  layer.xDoG(o.out, o.out, efx::XDoG{.sigma = r}, 1);
});
RADIUS_CASE(light_relief_smoothness, 0.5,
            layer.light_relief(o.photo, o.out, 0.5, 0.5, 0.5, r, 0.5, 0.2, 0.2, 1));
RADIUS_CASE(cont_circ2_maxsize, 20,
            layer.cont_circ2(o.photo, o.out, efx::PackedShape::circle, -1, r, 4));
// The two gap cases keep the smaller gap below the larger one at both radii: here 8 against 32 and
// 320, and in the next case 4 and 40 against 400.
RADIUS_CASE(shapeism_maxgap, 32, layer.shapeism(o.photo, o.out, 8, r, 1, o.sprite, 1, 1));
RADIUS_CASE(shapeism_mingap, 4, layer.shapeism(o.photo, o.out, r, 400, 1, o.sprite, 1, 1));
// All five places take the same disc, as the case is about the spacing, 8 and 80, and not about
// the shapes.
RADIUS_CASE(shapeism_bg_spacing, 8, {
  const std::array<Handle, 5> sprites{o.sprite, o.sprite, o.sprite, o.sprite, o.sprite};
  layer.shapeism_bg(o.photo, o.out, sprites, r, 200, 0.5, 0.7, 5, 0.9);
});
// The facets and panes widen as their count across falls: 300 and 30 across, whose blurs and
// lead lines are ten times apart.
RADIUS_CASE(polygonal_facet_width, 10, layer.polygonal(o.photo, o.out, 3000 / r, 1));
RADIUS_CASE(stained_glass_pane_width, 10, layer.stained_glass(o.photo, o.out, 3000 / r, 1));
RADIUS_CASE(fill_mask_blur, 1,
            layer.fill_mask(o.photo, o.out, o.cells, efx::CellSettings{.blur = r}));
RADIUS_CASE(color_stomp_smoothing, 5, layer.color_stomp(o.photo, o.out, efx::kWhite, 8, r, 30, 10));
RADIUS_CASE(color_stomp_spacing, 4, layer.color_stomp(o.photo, o.out, efx::kWhite, r, 5, 30, 10));
RADIUS_CASE(impressionist_size, 10, {
  efx::ImpressionistSettings settings;
  settings.size = r;
  layer.impressionist(o.photo, o.out, settings);
});
// The settings start from their defaults; only the white background and the end, 40 and then 400,
// are set.
RADIUS_CASE(strokes_max_end, 40, {
  efx::HairSettings settings;
  settings.background = efx::kWhite;
  settings.max_end = r;
  layer.strokes(o.photo, o.out, settings);
});
RADIUS_CASE(houghsketch_thickness, 2, layer.houghsketch(o.photo, o.out, 50, 150, r, efx::kBlack));
RADIUS_CASE(pixelate_block, 5,
            layer.pixelate_prim(o.photo, o.out, efx::PixelateSettings{.block = r}));
RADIUS_CASE(direction_difference_n, 4, layer.direction_difference(o.photo, o.out, r));
RADIUS_CASE(mosaic3_tile_size, 8, layer.mosaic3(o.photo, o.out, r, 40, 1));
// Both sides of the cell grow together, from 4 x 4 to 40 x 40, so it stays square.
RADIUS_CASE(newsprint_cell, 4,
            layer.newsprint(o.photo, o.out, efx::DotShape::round, efx::Screen{{r, r}, 15},
                            efx::kBlack, efx::kWhite));
// The thickness goes from 2 to 20 on a fixed cell of 8 x 8; the next case holds the thickness at 4
// and takes the cell from 4 to 40.
RADIUS_CASE(matrixprinter_thickness, 2,
            layer.matrixprinter(o.photo, o.out, r, {8, 8}, 1, efx::kBlack, efx::kWhite));
RADIUS_CASE(matrixprinter_cell, 4,
            layer.matrixprinter(o.photo, o.out, 4, {r, r}, 1, efx::kBlack, efx::kWhite));

// Four lengths are scaled together to keep their proportions: 8, 8, 8 and 16 in the first run, 80,
// 80, 80 and 160 in the second.
RADIUS_CASE(txt_synth_cell, 8, layer.txt_synth(o.photo, o.out, r, r, r, 2 * r, -1, 0.5));
RADIUS_CASE(boxes_thickness, 1, layer.boxes(o.photo, o.out, 20, 16, 1, 2, r, efx::kBlack, 0));
RADIUS_CASE(cimg_sharpen_alpha, 0.5,
            layer.cimg_sharpen(o.photo, o.out, efx::Sharpening{.type = 1, .alpha = r, .sigma = 1}));
RADIUS_CASE(cimg_sharpen_sigma, 1,
            layer.cimg_sharpen(o.photo, o.out, efx::Sharpening{.type = 1, .alpha = 1, .sigma = r}));
RADIUS_CASE(draw_contours_thickness, 1,
            layer.draw_contours(o.photo, o.out,
                                efx::ContourPen{.thickness = r, .colour = efx::kBlack}));
RADIUS_CASE(txt_draw_sigma, 0.5,
            layer.txt_draw(o.photo, o.out, efx::Segmentation{.sigma_value = r}, 2));
// The amount is a fraction here, 0.05 and then 0.5.
RADIUS_CASE(radial_blur_amount, 0.05, layer.radial_blur(o.photo, o.out, r, 4, 1, 1));

}  // namespace
