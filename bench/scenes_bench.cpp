// Every scene montage at "hd" on the 1920 x 1280 photo, with its person mask: the scenes are
// drawn once beforehand, so that only the montage is timed.

#include "bench/yardstick.hpp"
#include "tests/support/fixture.hpp"

namespace {

// An example counts as a scene when one of its slots is called "backgroundImg"; what is drawn in
// the slot does not matter.
bool draws_a_scene(const host::Example& example) {
  for (const auto& [slot, drawing] : example.slots) {
    if (slot == "backgroundImg") {
      return true;
    }
  }
  return false;
}

void Scene(benchmark::State& state, const host::Example* example) {
  host::Runner runner;
  runner.set_slot(example->input_slot, efx_bench::photo());
  runner.params().set("output_resolution", std::string("hd"));
  host::Example at_hd = *example;
  // The built-in example is shared and constant, so a copy is changed. Its own resolution is
  // removed first, which leaves "hd" as the single entry when the example is applied.
  std::erase_if(at_hd.params, [](const auto& p) { return p.first == "output_resolution"; });
  at_hd.params.emplace_back("output_resolution", std::string("hd"));
  efx_test::apply_example(runner, at_hd, efx_bench::photo().size());
  runner.set_slot("userPhotoMask", efx_test::person_mask(efx_bench::photo().size()));
  efx_bench::time_in_y(state, [&] { runner.run(example->name, [](const cv::Mat&) {}); });
}

// The initializer runs before main, so the scenes are registered by the time the benchmarks start;
// the value itself carries nothing. Each benchmark keeps a pointer to its example, so the built-in
// examples must live until the run.
const bool registered = [] {
  const host::Examples& examples = host::Examples::built_in();
  for (const std::string& name : examples.names()) {
    const host::Example* example = examples.find(name);
    if (draws_a_scene(*example)) {
      benchmark::RegisterBenchmark(("scene_hd/" + name).c_str(), Scene, example)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->Iterations(2);
    }
  }
  return true;
}();

}  // namespace
