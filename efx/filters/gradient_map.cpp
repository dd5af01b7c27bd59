// Gradient maps and colour look-up: the photo recoloured through a table from a first colour
// (for black) to a second (for white), a surveillance-camera look on the same map, and a
// colour look-up picture of the host's.
#include <array>
#include <cmath>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

struct GradientColours {
  Colour first;   // entry 0 of the table
  Colour second;  // the colour the table runs towards
};

GradientColours gradient_colours(const Run& run) {
  return {run.colour("b1", "g1", "r1"), run.colour("b2", "g2", "r2")};
}

// Recolours `result` through a 256-entry table from the first colour towards the second; with
// `keep_tones` each channel is remapped by its own ramp, otherwise the grey of `source` is. Each
// channel moves one unit towards the second colour once every 255 / distance entries, the
// fraction carried on, so it ends one unit short of it.
void _gradient_map(Run& run, Handle source, Handle result, bool keep_tones,
                   const GradientColours& colours) {
  ImageLayer& layer = run.layer;
  Scope scope(layer, 0.1);
  if (!keep_tones) {
    layer.convert_rgb_to_bw(source, result);
    layer.convert_bw_to_rgb(result, result);
  }
  scope.next(0.1);
  Image table = run.create({1, 256});
  scope.next(0.1);
  struct Ramp {
    double value, direction, interval, counter = 0;
  };
  std::array<Ramp, 3> ramps;
  const std::array<std::pair<double, double>, 3> ends{{{colours.first.r, colours.second.r},
                                                       {colours.first.g, colours.second.g},
                                                       {colours.first.b, colours.second.b}}};
  for (std::size_t c = 0; c < 3; ++c) {
    const auto [from, to] = ends[c];
    const double distance = std::abs(to - from);
    ramps[c] = {from, to < from ? -1.0 : 1.0, distance > 0 ? 255 / distance : INFINITY};
  }
  scope.next(0.5);
  for (int i = 0; i < 255; ++i) {
    layer.fill_lut(table, Colour::rgb(ramps[0].value, ramps[1].value, ramps[2].value), i, i + 1, 0);
    for (Ramp& ramp : ramps) {
      ramp.counter += 1;
      if (ramp.counter > ramp.interval) {
        ramp.value = std::clamp(ramp.value + ramp.direction, 0.0, 255.0);
        ramp.counter -= ramp.interval;
      }
    }
  }
  scope.next(0.2);
  layer.apply_lut(result, result, table);
}

// Brings a video frame back to the photo's size and stores it.
void store_frame(Run& run, Handle output, Size size) {
  if (run.number_or("frames", 1) > 1) {
    resize_and_crop(run, output, size, 1);
  }
  run.layer.save_image(output, "result");
}

void gradient_map(Run& run) {
  frame_loop(run, [&] {
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = run.size_of(photo.loaded);
    Image result;
    {
      Scope work(run.layer, 0.90);
      const bool keep_tones = run.is_one("keep_tones");
      const GradientColours colours = gradient_colours(run);
      if (is_tiled(run)) {
        result = run.create(size);
        split_fun(
            run,
            [&](Handle tile, Handle out) { _gradient_map(run, tile, out, keep_tones, colours); },
            photo.loaded, size, TileOutput{}, result, grid_of(run));
      } else {
        result = std::move(photo.copy);
        _gradient_map(run, photo.loaded, result, keep_tones, colours);
      }
    }
    store_frame(run, result, size);
  });
}

// The effect on the person only, when the host gives a mask.
void keep_person_of_mask(Run& run, Handle original, Handle working) {
  if (run.is_one("userPhotoHasMask")) {
    Asset mask = load_asset(run, "userPhotoMask");
    run.layer.blend_mask(original, working, mask.copy, working);
  }
}

void security_camera_2(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Asset photo = load_asset(run, "userPhotoSrc");
    Asset vignette = load_asset(run, "vignette");
    const Size size = run.size_of(photo.loaded);
    {
      Scope scope(layer, 0.40);
      layer.resize(vignette.copy, vignette.copy, size);
      const int rounds = whole_count(run.number("vignette_size"));
      for (int round = 0; round < rounds; ++round) {
        layer.blend(vignette.copy, photo.copy, photo.copy, BlendMode::Multiply);
      }
      vignette.copy.reset();
      _gradient_map(run, photo.copy, photo.copy, false, gradient_colours(run));
      Asset noise = load_asset(run, "noise");
      layer.resize(noise.copy, noise.copy, size);
      layer.blend(noise.copy, photo.copy, photo.copy, BlendMode::Overlay);
      const Handle strips = layer.load_image("strips");
      Image canvas = run.create(size);
      layer.tile(strips, canvas, size, 0, 0);
      layer.blend(canvas, photo.copy, photo.copy, BlendMode::Overlay);
    }
    keep_person_of_mask(run, photo.loaded, photo.copy);
    store_frame(run, photo.copy, size);
  });
}

void analog_colors(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Asset photo = load_asset(run, "userPhotoSrc");
    const Handle clut = layer.load_image(run.text("clut"));
    const Size size = run.size_of(photo.loaded);
    {
      Scope scope(layer, 0.40);
      layer.clut_correct(photo.copy, clut, photo.copy);
    }
    keep_person_of_mask(run, photo.loaded, photo.copy);
    store_frame(run, photo.copy, size);
  });
}

}  // namespace

void add_gradient_map_effects(EffectTable& table) {
  table.add("gradient_map", gradient_map);
  table.add("security_camera_2", security_camera_2);
  table.add("analog_colors", analog_colors);
}

}  // namespace efx
