// The restoration operations of the stylisation pipeline on the 1920 x 1280 photo: deblurring,
// the anisotropic and bilateral blurs of the adjustment chain, and the 2x enlargement.
#include <functional>

#include "bench/yardstick.hpp"
#include "host/layer/layer.hpp"

namespace {

using efx::Handle;

// Shared frame of the benchmarks below: the layer and a clone of the cached photo are set up once,
// then only the operation is timed. The output handle is kept from one iteration to the next, so
// an operation must not rely on finding it empty or at 1 x 1.
void in_y(benchmark::State& state, const std::function<void(host::Layer&, Handle, Handle)>& op) {
  host::Layer layer;
  const Handle photo = layer.create_image({1920, 1280});
  const_cast<cv::Mat&>(layer.read(photo)) = efx_bench::photo().clone();
  const Handle out = layer.create_image({1, 1});
  efx_bench::time_in_y(state, [&] { op(layer, photo, out); });
}

void Deblur(benchmark::State& state) {
  in_y(state, [](host::Layer& layer, Handle photo, Handle out) {
    layer.deblur(photo, out, 2, 10, 20, 0.1);
  });
}
BENCHMARK(Deblur)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void CimgBlurAnisotropic(benchmark::State& state) {
  in_y(state, [](host::Layer& layer, Handle photo, Handle out) {
    // Only the amplitude is given; the other settings keep their defaults.
    layer.cimg_blur_anisotropic(photo, out, {.amplitude = 60});
  });
}
BENCHMARK(CimgBlurAnisotropic)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void CimgBlurBilateral(benchmark::State& state) {
  in_y(state, [](host::Layer& layer, Handle photo, Handle out) {
    layer.cimg_blur_bilateral(photo, out, 10, 7);
  });
}
BENCHMARK(CimgBlurBilateral)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Doubling both sides turns 1920 x 1280 into 3840 x 2560, four times the pixels, while Y still
// refers to a filter run on the photo's own size.
void Dcci2x(benchmark::State& state) {
  in_y(state, [](host::Layer& layer, Handle photo, Handle out) { layer.dcci2x(photo, out, 1); });
}
BENCHMARK(Dcci2x)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
