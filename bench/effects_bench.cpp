// Every effect on its example, on the 1920 x 1280 photo.
#include <chrono>
#include <ctime>

#include "bench/yardstick.hpp"
#include "efx/image_layer/error.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Times one effect. The runner, the photo and the example's settings are made ready before the
// loop, so the clock sees only the run itself.
void Effect(benchmark::State& state, const std::string& name, cv::Size size) {
  const host::Example* example = host::Examples::built_in().find(name);
  host::Runner runner;
  const cv::Mat& photo = efx_bench::photo(size);
  // An effect without an example still runs: the photo goes into the slot "userPhotoSrc" and no
  // example settings are applied.
  runner.set_slot(example != nullptr ? example->input_slot : "userPhotoSrc", photo);
  if (example != nullptr) {
    efx_test::apply_example(runner, *example, photo.size());
  }
  double total = 0;
  std::clock_t processor = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t started = std::clock();
    try {
      runner.run(name, [](const cv::Mat&) {});
    } catch (const efx::Error& error) {
      // The loop may be left early only after the state is marked as skipped. The return also
      // passes over the counters, so a failed effect reports no Y.
      state.SkipWithError(error.what());
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor += std::clock() - started;
  }
  const auto iterations = static_cast<double>(state.iterations());
  efx_bench::report_in_y(state, total / iterations);
  // Processor seconds of all threads: on a busy machine a steadier figure of the work done.
  state.counters["cpu_s"] = static_cast<double>(processor) / CLOCKS_PER_SEC / iterations;
}

}  // namespace

// Has to be called before the benchmarks are run. Without sizes the title stays short,
// "effect/NAME"; with them even a single size is spelled out, as in "effect/NAME/4000x3000".
void efx_bench::register_effects(const std::vector<cv::Size>& sizes) {
  const std::vector<cv::Size> each = sizes.empty() ? std::vector<cv::Size>{{1920, 1280}} : sizes;
  host::Runner runner;
  for (std::string_view name : runner.table().names()) {
    for (const cv::Size size : each) {
      std::string title = "effect/" + std::string(name);
      if (!sizes.empty()) {
        title += "/" + std::to_string(size.width) + "x" + std::to_string(size.height);
      }
      // The name is copied into a string because the benchmark runs after this function has
      // returned and its runner is gone.
      benchmark::RegisterBenchmark(title.c_str(), Effect, std::string(name), size)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(1);
    }
  }
}
