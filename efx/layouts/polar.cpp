// Layouts through polar coordinates: the square turned inside out, and a disc of the photo with
// rays drawn from its rim.
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

void striations(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image square = run.clone(photo);
    const double s = square_crop(run, square, 0);
    const double rad = s * run.number("zoom");
    // The disc window, placed within the square by `offx` and `offy` (0, 1 centred, 2).
    const Rect window{(s - rad) / 2 * run.number("offx"), (s - rad) / 2 * run.number("offy"), rad,
                      rad};
    Image disc = run.create({rad, rad});
    layer.copyTo(square, disc, window, {0, 0});
    phase.next(0.80);
    // The colours along a circle just inside the window's rim, one per angle.
    Image rays = run.create({1, rad});
    layer.linear_polar(disc, disc, 0);
    layer.copyTo(disc, rays, {rad - 3, 0, 1, rad}, {0, 0});
    // Every column alike, then back to Cartesian: straight rays, each in its rim colour, long
    // enough to reach the square's corners.
    layer.resize(rays, rays, {1.5 * s, 1.5 * s});
    layer.linear_polar(rays, rays, 1);
    layer.trim(rays, rays, {s / 4, s / 4, s, s});
    // The window itself in the middle.
    Image mask = run.create({s, s});
    layer.draw_circle(mask, {s / 2, s / 2}, rad / 2 - 2, kWhite);
    Image centred = run.create({s, s});
    layer.copyTo(square, centred, window, {(s - rad) / 2, (s - rad) / 2});
    layer.blend_mask(rays, centred, mask, rays);
    // Three rows just above the horizontal radius, over the three on it.
    layer.copyTo(rays, rays, {s / 2, s / 2 - 4, s / 2, 3}, {s / 2, s / 2 - 1});
    phase.next(0.10);
    store_layout(run, rays, frame);
  });
}

}  // namespace

void add_polar_effects(EffectTable& table) {
  table.add("striations", striations);
}

}  // namespace efx
