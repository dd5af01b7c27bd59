// Reshaping: parts of the picture filled in, resized or moved, and whole-picture warps and blurs
// about a centre.
#pragma once

#include <string_view>

#include "efx/image_layer/types.hpp"

namespace efx {

// How `copyMakeBorder` fills the border: the edge pixels repeated, the picture mirrored at its
// edge, or wrapped around from the opposite side (OpenCV's border numbers).
enum class BorderRule { replicate = 1, reflect = 2, wrap = 3 };

// Widths of the borders around a copied rectangle, pixels.
struct Borders {
  double top = 0, bottom = 0, left = 0, right = 0;
};

// Where the head lies relative to the face that the cascade finds, in face widths and heights:
// the head's box starts `x`, `y` from the face box's corner and is `w` x `h` face boxes large.
struct HeadBox {
  double x = -0.3, y = -0.5, w = 1.5, h = 1.6;
};

class ReshapeOps {
 public:
  virtual ~ReshapeOps() = default;

  // `src` with the area that the one-channel `mask` marks (white) filled in from its
  // surroundings (Telea's fast marching), into `dst`. `radius`: how far around each filled
  // pixel the surroundings are read, pixels (1..50).
  virtual void inpaint(Handle src, Handle mask, Handle dst, double radius) = 0;
  // `src` with the largest face's head resized in place, into `dst`: the face found by the
  // cascade classifier `cascade_file` in the folder `path` (an `efx::Error` when it can't be
  // read), the head's box placed by `head` around it. The head is scaled by `zoom` (0.3..3, 1
  // unchanged) at its centre and blends back into the photo over as much again around it, so
  // no seam shows. `scale`: the detector's step between the sizes it tries (1.01..2; 1.1
  // finds most faces). A photo with no face comes back unchanged.
  virtual void head_resize(Handle src, Handle dst, std::string_view path,
                           std::string_view cascade_file, HeadBox head, double zoom,
                           double scale) = 0;
  // `src` with the area that the one-channel `mask` marks resized by `zoom` (0.1..5) about its
  // centre and moved by `offx`, `offy` (fractions of the picture's width and height, -1..1);
  // where the area was, the background is filled in from around it. Into `dst`, `src`'s size.
  virtual void area_resizer(Handle src, Handle dst, Handle mask, double offx, double offy,
                            double zoom) = 0;
  // The rectangle `from` of `src` with `borders` around it filled by `rule`, laid into `dst`
  // (which keeps its size) at `to`, whose width and height are those of `from` plus the
  // borders.
  virtual void copyMakeBorder(Handle src, Handle dst, Rect from, Rect to, Borders borders,
                              BorderRule rule) = 0;
  // The largest centred square of `src` mapped onto a disc (the elliptical grid mapping: the
  // square's edges become the circle and its centre lines stay straight), on `background`,
  // into `dst` at `src`'s size. The disc's diameter is `zoom` (0.05..2) times the shorter side,
  // its centre moved from the picture's by `offx`, `offy` (fractions of the width and height).
  virtual void square_to_circle(Handle src, Handle dst, Colour background, double offx, double offy,
                                double zoom) = 0;
  // A radial (zoom) blur: each pixel averaged along the line to the centre over `amount`
  // (0..1) of its distance from it, in `iterations` doublings of the samples (1..8; more,
  // smoother). The centre is at `offx` half-widths from the left edge and `offy` half-heights
  // from the top: 1, 1 is the middle, 0, 0 the top-left corner and 2, 2 the bottom-right one.
  // Float with values 0..255 out.
  virtual void radial_blur(Handle src, Handle dst, double amount, double iterations, double offx,
                           double offy) = 0;
};

}  // namespace efx
