/*
 * Combines the photo with a second picture: `frame_internal` scales and crops it to sit behind an
 * alpha frame, overwriting the photo it is given, and `_compose` blends it with a scaled texture.
 */
#include "efx/frame/picture_frame.hpp"

namespace efx {

void frame_internal(Run& run, Handle photo, Handle frame, Handle out) {
  ImageLayer& layer = run.layer;
  const Size a = run.size_of(photo);
  const Size b = run.size_of(frame);
  const double zoom = run.number("zoom");
  // The side is chosen by the pixel differences; where that choice would leave the photo short
  // of the frame along the other side, the other side is fitted.
  bool fit_width = b.w - a.w > b.h - a.h;
  // A photo of 1000 x 100 and a frame of 1200 x 250 differ by 200 and 150, so the width is tried
  // first; 100 * 1.2 = 120 is short of 250, and fitting the height gives 2500 x 250.
  const bool covers = fit_width ? a.h * (b.w / a.w) >= b.h : a.w * (b.h / a.h) >= b.w;
  if (!covers) {
    fit_width = !fit_width;
  }
  const Size size = fit_width ? Size{b.w * zoom, a.h * (b.w / a.w) * zoom}
                              : Size{a.w * (b.h / a.h) * zoom, b.h * zoom};
  layer.resize(photo, photo, size);
  // With an overhang of 1300 the centred cut starts at 650, and an `offsetx` of 50 moves it to
  // 1300, the far edge.
  const double cx = (size.w - b.w) / 2 + (size.w - b.w) / 100 * run.number("offsetx");
  const double cy = (size.h - b.h) / 2 + (size.h - b.h) / 100 * run.number("offsety");
  layer.trim(photo, photo, {cx, cy, b.w, b.h});
  layer.alpha_blend(frame, photo, out);
}

void _compose(Run& run, Handle source, Handle result, double zoom, double transparency,
              double mirror) {
  ImageLayer& layer = run.layer;
  const Handle texture = layer.load_image("res1");
  const Size a = run.size_of(source);
  const Size b{layer.get_w(texture) * zoom / 2.5, layer.get_h(texture) * zoom / 2.5};
  Image scratch = run.clone(texture);
  layer.resize(texture, scratch, b);
  // Cutting needs a texture larger than the photo on both axes; otherwise, equal sizes included,
  // it is tiled.
  if (a.w < b.w && a.h < b.h) {
    layer.trim(scratch, result, {0, 0, a.w, a.h});
  } else {
    layer.tile(scratch, result, a, mirror == 1 ? 1 : 0, 0);
  }
  layer.multiply_f(result, transparency, result);
  layer.blend(source, result, result, run.blend());
}

}  // namespace efx
