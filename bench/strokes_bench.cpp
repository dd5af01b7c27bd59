// The shared stroke and region machinery on the 1920 x 1280 photo: graph segmentation at its
// working size against OpenCV's at full size, the edge tangent flow, and the brush painter.
#include <opencv2/ximgproc/segmentation.hpp>

#include "bench/yardstick.hpp"
#include "host/pixels/segmentation/regions.hpp"
#include "host/pixels/strokes/brush.hpp"
#include "host/pixels/strokes/painter.hpp"

namespace {

using namespace host::pixels;

// The first three settings are those given to OpenCV below. Drawing the outlines is part of the
// time here, whereas the OpenCV benchmark stops at the labels.
void SegmentAtWorkingSize(benchmark::State& state) {
  efx_bench::time_in_y(state, [] {
    const Regions regions = segment(efx_bench::photo(), {0.6, 300, 50, 640});
    benchmark::DoNotOptimize(outlines(regions, 2));
  });
}
BENCHMARK(SegmentAtWorkingSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void SegmentWithOpenCvAtFullSize(benchmark::State& state) {
  efx_bench::time_in_y(state, [] {
    cv::Mat labels;
    // The segmenter is created anew in the timed body, so its set-up counts too.
    cv::ximgproc::segmentation::createGraphSegmentation(0.6, 300, 50)
        ->processImage(efx_bench::photo(), labels);
  });
}
BENCHMARK(SegmentWithOpenCvAtFullSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void EdgeTangentFlow(benchmark::State& state) {
  efx_bench::time_in_y(state,
                       [] { benchmark::DoNotOptimize(edge_tangent_flow(efx_bench::photo())); });
}
BENCHMARK(EdgeTangentFlow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The float copy, the flow and the brush tip are made once, outside the time, so the figure holds
// the painting without the flow.
void PaintThreeLayers(benchmark::State& state) {
  cv::Mat src;
  efx_bench::photo().convertTo(src, CV_32FC3);
  const Flow flow = edge_tangent_flow(efx_bench::photo());
  // The layers below store or receive the address of this tip, so it has to stay alive until the
  // last iteration is over.
  const cv::Mat tip = brush_tip(BrushKind::bristle);
  PaintSettings settings;
  settings.layers = {paint_layer(12, 30, &tip), paint_layer(6, 25, &tip), paint_layer(3, 20, &tip)};
  efx_bench::time_in_y(state, [&] {
    // Painting changes the canvas, so each iteration starts on a new white one; allocating and
    // filling it is part of the time.
    cv::Mat canvas(src.size(), CV_32FC3, cv::Scalar::all(255));
    benchmark::DoNotOptimize(paint_strokes(src, canvas, flow, settings));
  });
}
BENCHMARK(PaintThreeLayers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
