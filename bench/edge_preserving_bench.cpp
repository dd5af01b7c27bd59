// The edge-preserving operations against the functions of OpenCV's photo module with the same
// settings, on the 1920 x 1280 photo in the same run: "Y" is ours, "faster" how many times
// OpenCV's time ours is.
#include <chrono>
#include <functional>
#include <opencv2/photo.hpp>

#include "bench/yardstick.hpp"
#include "host/layer/layer.hpp"

namespace {

using efx::Handle;
using Ours = std::function<void(host::Layer&, Handle photo, Handle out)>;
using Theirs = std::function<void(const cv::Mat& photo, cv::Mat& out)>;

// Runs the body once and returns the wall time in seconds. The clock is the steady one, which does
// not jump when the system time is set, so a difference can never come out negative.
double seconds_of(const std::function<void()>& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs ours and OpenCV's in turn within one iteration, so that a slow spell of the machine tends
// to fall on both. The time the library itself prints for such a benchmark is therefore the sum of
// the two; only the counter "Y" is ours alone.
void against_photo_module(benchmark::State& state, const Ours& ours, const Theirs& theirs) {
  host::Layer layer;
  const Handle photo = layer.create_image({1920, 1280});
  // The cached photo is shared by all benchmarks, so the layer gets a clone: a plain assignment
  // would share its pixels, and a write through the handle would then change the photo for later
  // benchmarks.
  const_cast<cv::Mat&>(layer.read(photo)) = efx_bench::photo().clone();
  const Handle out = layer.create_image({1, 1});
  cv::Mat reference;
  double mine = 0;
  double other = 0;
  for (auto _ : state) {
    mine += seconds_of([&] { ours(layer, photo, out); });
    other += seconds_of([&] { theirs(efx_bench::photo(), reference); });
  }
  const double n = static_cast<double>(state.iterations());
  efx_bench::report_in_y(state, mine / n);
  // The iteration count cancels out, so the totals can be divided directly: 1.0 s of ours against
  // 3.0 s of OpenCV's gives 3, and a figure below 1 means that ours is the slower.
  state.counters["faster"] = other / mine;
}

void Wash(benchmark::State& state) {
  against_photo_module(
      state, [](host::Layer& layer, Handle photo, Handle out) { layer.wash(photo, out, 20, 0.16); },
      [](const cv::Mat& photo, cv::Mat& out) {
        cv::edgePreservingFilter(photo, out, cv::RECURS_FILTER, 20, 0.16f);
      });
}
BENCHMARK(Wash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void Details(benchmark::State& state) {
  against_photo_module(
      state,
      [](host::Layer& layer, Handle photo, Handle out) { layer.details(photo, out, 10, 0.15); },
      [](const cv::Mat& photo, cv::Mat& out) { cv::detailEnhance(photo, out, 10, 0.15f); });
}
BENCHMARK(Details)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void Stylize(benchmark::State& state) {
  against_photo_module(
      state,
      [](host::Layer& layer, Handle photo, Handle out) { layer.stylize(photo, out, 60, 0.45); },
      [](const cv::Mat& photo, cv::Mat& out) { cv::stylization(photo, out, 60, 0.45f); });
}
BENCHMARK(Stylize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void PencilSketch(benchmark::State& state) {
  against_photo_module(
      state,
      [](host::Layer& layer, Handle photo, Handle out) {
        layer.pencilsketch(photo, out, 60, 0.07, 0.02, 0);
      },
      [](const cv::Mat& photo, cv::Mat& out) {
        // OpenCV's function fills two pictures, a grey and a coloured one. Only the coloured one
        // has a counterpart in our call, but the time of both is counted.
        cv::Mat grey;
        cv::pencilSketch(photo, grey, out, 60, 0.07f, 0.02f);
      });
}
BENCHMARK(PencilSketch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
