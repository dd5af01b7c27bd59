// The layouts' own pixel work on the 1920 x 1280 photo: the polar transform and its inverse, a
// turn into a layer and into a large kept canvas, and the cells of a texture mask.
#include <opencv2/imgproc.hpp>

#include "bench/yardstick.hpp"
#include "host/pixels/layouts/pixelation.hpp"
#include "host/pixels/layouts/polar.hpp"
#include "host/pixels/layouts/turn.hpp"

namespace {

using namespace host::pixels;

void PolarThereAndBack(benchmark::State& state) {
  const cv::Mat square = efx_bench::photo()(cv::Rect(320, 0, 1280, 1280));
  efx_bench::time_in_y(state, [&] {
    cv::Mat polar = to_polar(square, square.size());
    cv::Mat canvas(square.size(), square.type(), cv::Scalar::all(0));
    from_polar(polar, canvas, true);
    benchmark::DoNotOptimize(canvas.data);
  });
}
BENCHMARK(PolarThereAndBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void TurnIntoLayer(benchmark::State& state) {
  efx_bench::time_in_y(
      state, [] { benchmark::DoNotOptimize(turned_layer(efx_bench::photo(), 30, false).data); });
}
BENCHMARK(TurnIntoLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

void TurnKeptCanvasThreeTimesThePhoto(benchmark::State& state) {
  cv::Mat canvas;
  cv::repeat(efx_bench::photo(), 3, 3, canvas);
  efx_bench::time_in_y(state, [&] {
    benchmark::DoNotOptimize(turned(canvas, 30, false, canvas.size(), cv::Scalar::all(0)).data);
  });
}
BENCHMARK(TurnKeptCanvasThreeTimesThePhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void TextureCells(benchmark::State& state) {
  // Round cells of 24 pixels over the whole photo.
  cv::Mat mask(efx_bench::photo().size(), CV_8UC1, cv::Scalar(0));
  for (int y = 12; y < mask.rows; y += 21) {
    for (int x = 12; x < mask.cols; x += 24) {
      cv::circle(mask, {x, y}, 10, cv::Scalar(255), -1);
    }
  }
  efx_bench::time_in_y(state, [&] {
    cv::Mat out(mask.size(), CV_8UC3, cv::Scalar::all(128));
    fill_cells(efx_bench::photo(), out, mask, {});
    benchmark::DoNotOptimize(out.data);
  });
}
BENCHMARK(TextureCells)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
