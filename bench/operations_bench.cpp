// Single operations of the reference layer on the 1920 x 1280 photo.
#include <chrono>

#include "bench/yardstick.hpp"
#include "host/layer/layer.hpp"

namespace {

using efx::Handle;

// Times `body` on a fresh layer holding the photo as `photo`; reports seconds and Y.
template <class Body>
void timed(benchmark::State& state, const Body& body) {
  host::Layer layer;
  const Handle photo = layer.create_image({1920, 1280});
  const_cast<cv::Mat&>(layer.read(photo)) = efx_bench::photo().clone();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body(layer, photo);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  efx_bench::report_in_y(state, total / static_cast<double>(state.iterations()));
}

void Blend(benchmark::State& state) {
  timed(state, [](host::Layer& layer, Handle photo) {
    const Handle out = layer.clone_image(photo);
    layer.blend(photo, out, out, efx::BlendMode::Overlay);
    layer.del_image(out);
  });
}
BENCHMARK(Blend)->Unit(benchmark::kMillisecond)->UseRealTime();

void BlendMask(benchmark::State& state) {
  timed(state, [](host::Layer& layer, Handle photo) {
    const Handle mask = layer.clone_image(photo);
    layer.convert_rgb_to_bw(mask, mask);
    const Handle out = layer.create_image({1920, 1280});
    layer.blend_mask(photo, out, mask, out);
    layer.del_image(mask);
    layer.del_image(out);
  });
}
BENCHMARK(BlendMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void AlphaBlend(benchmark::State& state) {
  timed(state, [](host::Layer& layer, Handle photo) {
    const Handle top = layer.clone_image(photo);
    layer.convert_rgb_to_rgba(top, top);
    const Handle out = layer.create_image({1920, 1280});
    layer.alpha_blend(top, photo, out);
    layer.del_image(top);
    layer.del_image(out);
  });
}
BENCHMARK(AlphaBlend)->Unit(benchmark::kMillisecond)->UseRealTime();

void Blur(benchmark::State& state) {
  const double sigma = static_cast<double>(state.range(0));
  timed(state, [&](host::Layer& layer, Handle photo) {
    const Handle out = layer.create_image({1, 1});
    layer.blur(photo, out, sigma);
    layer.del_image(out);
  });
}
BENCHMARK(Blur)->Arg(2)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void AnisotropicSmooth(benchmark::State& state) {
  timed(state, [](host::Layer& layer, Handle photo) {
    const Handle f = layer.create_image({1, 1});
    layer.convert_to_float(photo, f, 1.0 / 255);
    layer.anisotropic_smooth(f, f, 2.5, 1.2, 9);
    layer.del_image(f);
  });
}
BENCHMARK(AnisotropicSmooth)->Unit(benchmark::kMillisecond)->UseRealTime();

void NormalizeLocal(benchmark::State& state) {
  timed(state, [](host::Layer& layer, Handle photo) {
    const Handle out = layer.create_image({1, 1});
    layer.normalize_local(photo, out, 0.7, 14, 6, 6, 1, 0, 255);
    layer.del_image(out);
  });
}
BENCHMARK(NormalizeLocal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
