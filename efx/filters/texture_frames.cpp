// Texture and frame filters on the photo at its own size, in the plain frame: lines, ice, a
// frame picture and a hard cartoon.
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// A scene picture of the slot, as a working copy resized to the photo.
Image fitted_slot(Run& run, std::string_view slot, Size size) {
  Asset picture = load_asset(run, slot);
  run.layer.resize(picture.copy, picture.copy, size);
  return std::move(picture.copy);
}

void frames(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = photo.copy.size();
    Scope scope(layer, 0.40);
    const Image frame = fitted_slot(run, "backgroundImg", size);
    Image colour = run.create(size);
    layer.fill(colour, run.colour("b0", "g0", "r0"));
    // The frame's shadow: the frame picture blurred and tinted, laid where the frame is white.
    Image shadow = run.clone(frame);
    layer.blur(shadow, shadow, run.number("intensity") * size.w / 1920);
    layer.blend(shadow, colour, shadow, BlendMode::Multiply);
    colour.reset();
    layer.blend_mask(photo.copy, shadow, frame, photo.copy);
    store_result(run, photo.loaded, std::move(photo.copy));
  });
}

}  // namespace

void add_texture_frame_effects(EffectTable& table) {
  table.add("frames", frames);
}

}  // namespace efx
