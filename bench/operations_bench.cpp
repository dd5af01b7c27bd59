// Single operations of the reference layer on the 1920 x 1280 photo.
#include <chrono>

#include "bench/yardstick.hpp"
#include "host/layer/layer.hpp"

namespace {

using efx::Handle;

// Times `body` on a fresh layer holding the photo as `photo`; reports seconds and Y. `prepare`
// makes the operands, outside the time.
template <class Prepare, class Body>
void timed(benchmark::State& state, const Prepare& prepare, const Body& body) {
  host::Layer layer;
  const Handle photo = layer.create_image({1920, 1280});
  // The layer gets its own copy of the pixels, since the cached photo is shared with the other
  // benchmarks.
  const_cast<cv::Mat&>(layer.read(photo)) = efx_bench::photo().clone();
  double total = 0;
  for (auto _ : state) {
    // Made anew in each iteration because several bodies write their result over an operand; with
    // one set for all, the second run would start from the first one's output. The photo handle,
    // by contrast, serves every iteration, so a body must leave it unchanged.
    const auto operands = prepare(layer, photo);
    const auto start = std::chrono::steady_clock::now();
    body(layer, photo, operands);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Y rests on the body's time alone, while the time printed by the library also holds the
  // preparation, which runs inside its loop.
  efx_bench::report_in_y(state, total / static_cast<double>(state.iterations()));
}

// For bodies that need no operands: it passes a preparation that returns a dummy 0 to the overload
// above and drops that value again before calling the body.
template <class Body>
void timed(benchmark::State& state, const Body& body) {
  timed(
      state, [](host::Layer&, Handle) { return 0; },
      [&](host::Layer& layer, Handle photo, int) { body(layer, photo); });
}

// The clone is both the second input and the output, so each run overwrites it and needs a fresh
// one.
void Blend(benchmark::State& state) {
  timed(
      state, [](host::Layer& layer, Handle photo) { return layer.clone_image(photo); },
      [](host::Layer& layer, Handle photo, Handle out) {
        layer.blend(photo, out, out, efx::BlendMode::Overlay);
      });
}
BENCHMARK(Blend)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mask is the photo turned to grey in place, so its values vary from pixel to pixel as the
// picture does. In the pair the mask comes first and the output second; the output is also passed
// as the second picture.
void BlendMask(benchmark::State& state) {
  timed(
      state,
      [](host::Layer& layer, Handle photo) {
        const Handle mask = layer.clone_image(photo);
        layer.convert_rgb_to_bw(mask, mask);
        return std::pair{mask, layer.create_image({1920, 1280})};
      },
      [](host::Layer& layer, Handle photo, std::pair<Handle, Handle> operands) {
        layer.blend_mask(photo, operands.second, operands.first, operands.second);
      });
}
BENCHMARK(BlendMask)->Unit(benchmark::kMillisecond)->UseRealTime();

// The top picture is the photo itself with an alpha channel added in place; cloning and converting
// stay outside the time.
void AlphaBlend(benchmark::State& state) {
  timed(
      state,
      [](host::Layer& layer, Handle photo) {
        const Handle top = layer.clone_image(photo);
        layer.convert_rgb_to_rgba(top, top);
        return std::pair{top, layer.create_image({1920, 1280})};
      },
      [](host::Layer& layer, Handle photo, std::pair<Handle, Handle> operands) {
        layer.alpha_blend(operands.first, photo, operands.second);
      });
}
BENCHMARK(AlphaBlend)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each Arg below registers a benchmark of its own, here for sigma 2, 10 and 100. The output is
// created and deleted inside the body, so its allocation is part of the time and no image is left
// behind for the next iteration.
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
  // One pass on the colour photo in floats 0..1, as the painting filters run it.
  timed(
      state,
      [](host::Layer& layer, Handle photo) {
        // The scale of 1/255 takes a byte of 255 to 1.0. The smoothing then works in place on this
        // image, so a new one per iteration keeps every run on the unsmoothed photo.
        const Handle f = layer.create_image({1, 1});
        layer.convert_to_float(photo, f, 1.0 / 255);
        return f;
      },
      [](host::Layer& layer, Handle, Handle f) { layer.anisotropic_smooth(f, f, 2.5, 1.2, 9); });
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

// This and the benchmarks below stand outside the unnamed namespace, so their names have external
// linkage and must not clash with functions of other benchmark sources. The helpers inside it can
// still be used here.
void ShockFilter(benchmark::State& state) {
  timed(state, [](host::Layer& layer, Handle photo) {
    const Handle out = layer.create_image({1, 1});
    layer.shock_filter(photo, out, 1, 1.5, 0.8, 5);
    layer.del_image(out);
  });
}
BENCHMARK(ShockFilter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The input is prepared as grey floats in 0..1, outside the time. The filter writes over it, which
// is why it is rebuilt for each iteration.
void XDoG(benchmark::State& state) {
  timed(
      state,
      [](host::Layer& layer, Handle photo) {
        const Handle grey = layer.clone_image(photo);
        layer.convert_rgb_to_bw(grey, grey);
        layer.convert_to_float(grey, grey, 1.0 / 255);
        return grey;
      },
      [](host::Layer& layer, Handle, Handle grey) {
        const efx::XDoG settings{.sigma = 2, .k = 1.6, .threshold = 0.5, .sharpen = 20, .phi = 10};
        layer.xDoG(grey, grey, settings, 1);
      });
}
BENCHMARK(XDoG)->Unit(benchmark::kMillisecond)->UseRealTime();

void IndexColors(benchmark::State& state) {
  timed(
      state,
      [](host::Layer& layer, Handle photo) {
        // A palette of twelve colours taken from the photo itself.
        const Handle palette = layer.clone_image(photo);
        // Shrinks the clone in place to a strip 12 pixels wide and 1 high; each pixel is one
        // palette entry, and two entries may turn out equal.
        layer.resize(palette, palette, {12, 1});
        return palette;
      },
      [](host::Layer& layer, Handle photo, Handle palette) {
        const Handle out = layer.create_image({1, 1});
        layer.index_colors(photo, out, palette);
        layer.del_image(out);
      });
}
BENCHMARK(IndexColors)->Unit(benchmark::kMillisecond)->UseRealTime();
