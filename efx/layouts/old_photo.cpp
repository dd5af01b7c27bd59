// The old photo: grey with a brightness lift, a worn nine-slice border, spots and a colour cast;
// once plain and once after the painting filter.
#include <algorithm>
#include <string>
#include <utility>

#include "efx/frame/asset.hpp"
#include "efx/frame/painting.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// Width of the corner squares and edge strips cut from the frame pictures, pixels.
constexpr double kSourceBorder = 40;

// Lays the border of `source` (its outer 40 pixels) around `layer` of `size`: the corners
// stretched to `border` squares, the edges to strips one pixel thinner that run one pixel into
// the corners.
void nine_slice(Run& run, Handle source, Handle layer, double border, Size size) {
  ImageLayer& ops = run.layer;
  const Size from = run.size_of(source);
  const double t = kSourceBorder;
  const double s = border;
  Image corner = run.create({t, t});
  Image stretched = run.create({s, s});
  const Point corners[][2] = {{{0, 0}, {0, 0}},
                              {{0, from.h - t}, {0, size.h - s}},
                              {{from.w - t, 0}, {size.w - s, 0}},
                              {{from.w - t, from.h - t}, {size.w - s, size.h - s}}};
  for (const auto& [at, to] : corners) {
    ops.copyTo(source, corner, {at.x, at.y, t, t}, {0, 0});
    ops.resize(corner, stretched, {s, s});
    ops.copyTo(stretched, layer, {0, 0, s, s}, to);
  }
  const double e = s - 1;
  const struct {
    Rect from;
    Size stretched;
    Point to;
  } edges[] = {
      {{t, 0, from.w - 2 * t, t}, {size.w - 2 * e, e}, {e, 0}},
      {{t, from.h - t, from.w - 2 * t, t}, {size.w - 2 * e, e}, {e, size.h - e}},
      {{0, t, t, from.h - 2 * t}, {e, size.h - 2 * e}, {0, e}},
      {{from.w - t, t, t, from.h - 2 * t}, {e, size.h - 2 * e}, {size.w - e, e}},
  };
  Image strip = run.create({1, 1});
  for (const auto& edge : edges) {
    ops.trim(source, strip, edge.from);
    ops.resize(strip, strip, edge.stretched);
    ops.copyTo(strip, layer, {0, 0, edge.stretched.w, edge.stretched.h}, edge.to);
  }
}

// The old-photo steps; `paint` runs on the working picture first, within the load scope.
template <class Paint>
void old_photo(Run& run, const Paint& paint) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    Image& picture = photo.copy;
    paint(photo.loaded, picture.handle());
    // Grey, softened and lifted.
    layer.convert_rgb_to_bw(picture, picture);
    const double blur = run.number("blur_intensity");
    if (blur > 0) {
      layer.blur(picture, picture, blur);
    }
    layer.add_f(picture, run.number("brightness_boost"), picture);
    layer.convert_bw_to_rgb(picture, picture);
    const Size size = picture.size();
    const Handle frame = layer.load_image("res1");
    const Handle frame_mask = layer.load_image("res3");
    const Handle spots = layer.load_image("res2");
    for (const auto& [slot, border_source] :
         {std::pair{"res1", frame}, std::pair{"res3", frame_mask}}) {
      const Size frame_size = run.size_of(border_source);
      if (!(frame_size.w > 2 * kSourceBorder && frame_size.h > 2 * kSourceBorder)) {
        throw Error(std::string("the frame picture \"") + slot +
                    "\" must be larger than 80 x 80 pixels for its 40-pixel border");
      }
    }
    Image frame_layer = run.create(size);
    Image mask_layer = run.create(size);
    layer.fill(mask_layer, kWhite);
    Image spots_layer = run.create(size);
    Image cast = run.create(size);
    layer.fill(cast, run.colour("b0", "g0", "r0"));
    phase.next(0.80);
    const double border = std::max(size.w, size.h) * run.number("bs") / 3;
    nine_slice(run, frame, frame_layer, border, size);
    nine_slice(run, frame_mask, mask_layer, border, size);
    layer.resize(spots, spots_layer, size);
    if (run.is_one("add_frame")) {
      // The mask darkens the border, the frame's colours are added there.
      layer.blend(mask_layer, picture, picture, BlendMode::Multiply);
      layer.blend(frame_layer, picture, picture, BlendMode::Addition);
    }
    if (run.is_one("add_spots")) {
      layer.blend(spots_layer, picture, picture, BlendMode::Multiply);
    }
    layer.blend(cast, picture, picture, run.blend());
    keep_person(run, photo.loaded, picture);
    phase.next(0.10);
    store_layout(run, picture, size);
  });
}

void oldphoto(Run& run) {
  old_photo(run, [](Handle, Handle) {});
}

void combo1260(Run& run) {
  old_photo(run, [&](Handle photo, Handle picture) {
    _painting_filter(run, photo, picture, painting_settings(run));
  });
}

}  // namespace

void add_old_photo_effects(EffectTable& table) {
  table.add("oldphoto", oldphoto);
  table.add("combo1260", combo1260);
}

}  // namespace efx
