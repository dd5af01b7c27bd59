// The finishing touches around a stylised picture: a border frame built from eight pieces, and
// the host's watermark in the bottom-right corner.
#include <cmath>
#include <string>

#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/stylize/before_after.hpp"

namespace efx {

namespace {

constexpr double kOverlap = 28;  // piece pixels shared by neighbouring copies of an edge piece
constexpr double kPad = 3;       // piece pixels between a border's measure and the picture

// A border piece scaled from piece pixels to picture pixels, in place.
Size scaled(Run& run, Handle piece, double ratio) {
  const Size size = run.size_of(piece);
  run.layer.resize(piece, piece, {size.w * ratio, size.h * ratio});
  return run.size_of(piece);
}

// The run of an edge piece: its length along the edge, less twice the overlap, must advance.
double advance(double length, double overlap, const char* slot) {
  const double step = length - 2 * overlap;
  if (!(step > 0.5)) {
    throw Error(std::string("border piece '") + slot +
                "' is too short to advance: along its edge it must be longer than twice the "
                "overlap of 28 piece pixels");
  }
  return step;
}

void zendra_frame(Run& run) {
  two_phase_loop(run, [&](const Asset& photo) {
    ImageLayer& layer = run.layer;
    const Size picture = run.size_of(photo.loaded);
    const Handle tl = layer.load_image_alpha("tl"), tm = layer.load_image_alpha("tm"),
                 tr = layer.load_image_alpha("tr"), bl = layer.load_image_alpha("bl"),
                 br = layer.load_image_alpha("br"), bm = layer.load_image_alpha("bm"),
                 ml = layer.load_image_alpha("ml"), mr = layer.load_image_alpha("mr");
    const double bw = layer.get_first_alpha_h(tl, ml, bl, tr, mr, br) - kPad;
    const double bt = layer.get_first_alpha_v(tl, tm, tr, bl, bm, br) - kPad;
    if (bw <= 0 || bt <= 0) {
      throw Error("the border pieces measure " + std::to_string(bw + kPad) + " x " +
                  std::to_string(bt + kPad) + " piece pixels: a border must be more than 3 deep");
    }
    // The side borders become a seventh of the picture's width; everything scales alike.
    const double ratio = picture.w / (7 * bw);
    const double o = kOverlap * ratio;
    const double side = bw * ratio;
    const double top = bt * ratio;
    Image canvas = run.create({picture.w + 2 * side, picture.h + 2 * top});
    layer.copyTo(photo.loaded, canvas, {0, 0, picture.w, picture.h}, {side, top});
    const Size frame = canvas.size();
    const auto lay = [&](Handle piece, Size size, Point at) {
      layer.overlayTo(piece, canvas, {0, 0, size.w, size.h}, at);
    };
    // Edges: copies overlapping by o, counted with twice the overlap; the canvas clips the rest.
    const auto along_x = [&](Handle piece, const char* slot, bool bottom) {
      const Size size = scaled(run, piece, ratio);
      const double n = picture.w / advance(size.w, o, slot);
      for (int k = 0; k <= static_cast<int>(n) + 1; ++k) {
        lay(piece, size, {(size.w - o) * k, bottom ? frame.h - size.h : 0});
      }
    };
    const auto along_y = [&](Handle piece, const char* slot, bool right) {
      const Size size = scaled(run, piece, ratio);
      const double n = picture.h / advance(size.h, o, slot);
      for (int k = 0; k <= static_cast<int>(n) + 1; ++k) {
        lay(piece, size, {right ? frame.w - size.w : 0, (size.h - o) * k});
      }
    };
    along_x(tm, "tm", false);
    along_x(bm, "bm", true);
    along_y(ml, "ml", false);
    along_y(mr, "mr", true);
    // Corners over the edges.
    Size size = scaled(run, tl, ratio);
    lay(tl, size, {0, 0});
    size = scaled(run, bl, ratio);
    lay(bl, size, {0, frame.h - size.h});
    size = scaled(run, tr, ratio);
    lay(tr, size, {frame.w - size.w, 0});
    size = scaled(run, br, ratio);
    lay(br, size, {frame.w - size.w, frame.h - size.h});
    // The framed picture is laid out anew, larger than the photo.
    save_laid_out(run, photo.loaded, canvas);
  });
}

// Lays the watermark, scaled by `size_for`, 9 pixels from the photo's bottom-right corner, on
// the loaded photo itself, so that the person-mask step mixes it with itself and the mark stays.
template <class SizeFor>
void watermark_pass(Run& run, const Asset& photo, const SizeFor& size_for) {
  ImageLayer& layer = run.layer;
  const Size picture = run.size_of(photo.loaded);
  const Handle mark = layer.load_image_alpha("watermark");
  const Size wanted = size_for(picture, run.size_of(mark));
  layer.resize(mark, mark, wanted);
  const Size size = run.size_of(mark);
  constexpr double kMargin = 9;
  layer.overlayTo(mark, photo.loaded, {0, 0, size.w, size.h},
                  {picture.w - size.w - kMargin, picture.h - size.h - kMargin});
  Image result = run.clone(photo.loaded);
  save_asset(run, photo.loaded, result);
}

template <class SizeFor>
void watermarked(Run& run, const SizeFor& size_for) {
  two_phase_loop(run, [&](const Asset& photo) { watermark_pass(run, photo, size_for); });
}

void watermark(Run& run) {
  // At most a quarter of the picture's width.
  watermarked(run, [](Size picture, Size mark) {
    return 4 * mark.w > picture.w ? Size{picture.w / 4, mark.h * (picture.w / 4) / mark.w} : mark;
  });
}

// Always a fifth of the picture's shorter side wide.
Size zendra_mark_size(Size picture, Size mark) {
  const double ratio = std::min(picture.w, picture.h) / (5 * mark.w);
  return Size{mark.w * ratio, mark.h * ratio};
}

void zendra_watermark(Run& run) {
  watermarked(run, zendra_mark_size);
}

// The same mark for a host that hands it one finished picture a call: one pass, whatever
// `frames` holds.
void zendra_post_watermark(Run& run) {
  Scope all(run.layer, 1.0);
  two_phase_pass(run, [&](const Asset& photo) { watermark_pass(run, photo, zendra_mark_size); });
}

}  // namespace

void add_border_effects(EffectTable& table) {
  table.add("zendra_frame", zendra_frame);
  table.add("watermark", watermark);
  table.add("zendra_watermark", zendra_watermark);
  table.add("zendra_post_watermark", zendra_post_watermark, Calls::once);
}

}  // namespace efx
