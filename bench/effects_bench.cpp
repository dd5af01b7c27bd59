// Every effect on its example, on the 1920 x 1280 photo.
#include <chrono>

#include "bench/yardstick.hpp"
#include "efx/image_layer/error.hpp"
#include "tests/support/fixture.hpp"

namespace {

void Effect(benchmark::State& state, const std::string& name) {
  const host::Example* example = host::Examples::built_in().find(name);
  host::Runner runner;
  runner.set_slot(example != nullptr ? example->input_slot : "userPhotoSrc", efx_bench::photo());
  if (example != nullptr) {
    efx_test::apply_example(runner, *example, efx_bench::photo().size());
  }
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    try {
      runner.run(name, [](const cv::Mat&) {});
    } catch (const efx::Error& error) {
      state.SkipWithError(error.what());
      return;
    }
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  efx_bench::report_in_y(state, total / static_cast<double>(state.iterations()));
}

const bool registered = [] {
  host::Runner runner;
  for (std::string_view name : runner.table().names()) {
    benchmark::RegisterBenchmark(("effect/" + std::string(name)).c_str(), Effect, std::string(name))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
  }
  return true;
}();

}  // namespace
