// Faces: the turn of a face measured from its landmarks, and sticker pictures fitted to groups
// of the 68 landmarks (0 the left end of the jaw line of an upright face, 8 the chin, 17-26 the
// brows, 27-30 the nose bridge down to its tip, 31-35 the nose base, 36-41 the left eye, 42-47 the
// right eye, 48-59 the outer lips, 60-67 the inner lips; left and right as seen in the picture).
//
// How a sticker picture maps onto a face. Every placer works in the face's own frame: its axes
// are the picture's turned by the rotation, so that a sticker drawn upright sits upright on a
// turned face. Points are projected onto those axes and their extent there gives a box. The
// sticker's whole rectangle (alpha included) is stretched onto that box, then scaled by
// `look.scale` about the box's centre; when `extra` is not (0, 0) the box is moved so that its
// centre lies on `extra`. Draw a sticker with its subject filling the picture as the box below
// describes, on a transparent ground.
#pragma once

#include <optional>
#include <span>

#include "efx/image_layer/types.hpp"

namespace efx {

// How a sticker is laid onto the canvas.
struct StickerLook {
  double scale = 1;  // factor on the fitted size (1 fits the box); 0 draws nothing
  double alpha = 1;  // opacity, 0..1, times the sticker's own alpha
  // The blend of the sticker's colours with the canvas, mixed in by its alpha; none lays the
  // colours over as they are.
  std::optional<BlendMode> mode;
};

class FaceOps {
 public:
  virtual ~FaceOps() = default;

  // The roll of a face, degrees, positive when the face is turned counter-clockwise in the
  // picture (its right side, as seen, higher): the mean direction of the eye line (outer
  // corners 36 and 45), the mouth line (corners 48 and 54), the jaw line (points 1 and 15) and
  // the perpendicular of the line from the eyes' middle to the nose tip (30). Points are first
  // clipped to `photo`, so that a face cut by the picture's edge is not measured on points that
  // no one sees.
  virtual double getRotation(Handle photo, Point eye_left, Point eye_right, Point nose_tip,
                             Point mouth_left, Point mouth_right, Point jaw_left,
                             Point jaw_right) = 0;

  // A background sticker behind the whole head: upright and unscaled, its centre on the
  // middle of the jaw line's ends (0 and 16), three times their distance wide, its height by its
  // aspect. `alpha` 0..1.
  virtual void place_99(Handle canvas, Handle sticker, double alpha, Point jaw_left,
                        Point jaw_right, std::optional<BlendMode> mode) = 0;
  // The face: `jaw` the 17 points 0..16. The box spans the jaw across; its bottom is the
  // lowest jaw point (the chin) and it is 1.25 times as high as wide, so a sticker drawn 4 wide
  // by 5 high reaches from the chin up to the hairline.
  virtual void place_0(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                       std::span<const Point> jaw, Point extra) = 0;
  // A cheek: `jaw_part` eight jaw points from the ear toward the chin (0..7, or 16 down to 9).
  // The box is square, as wide as the points' extent across, centred on their centroid moved a
  // quarter of that width toward the middle of the face (the way the run goes across) and a
  // quarter upwards, so that it lies on the cheek: draw a round blush filling the picture.
  virtual void place_11(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                        std::span<const Point> jaw_part, Point extra) = 0;
  // The jaw and chin (a beard): `mouth` the 20 lip points 48..67, `jaw` the 15 points 1..15,
  // `nose_base` 31..35. The box spans the jaw points across and runs from the nose base down to
  // the chin. `cutinner` cuts the mouth (the outer lips, widened by a tenth) out of the sticker.
  virtual void place_10(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                        std::span<const Point> mouth, std::span<const Point> jaw,
                        std::span<const Point> nose_base, Point extra, bool cutinner) = 0;
  // The mouth: `lips` the points 48..60. The box is the outer lips' extent, corner to corner and
  // top to bottom: draw lips filling the picture.
  virtual void place_9(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                       std::span<const Point> lips, Point extra) = 0;
  // The area around an eye, brow to cheek bone: `brow` 5 points (17..21), `jaw` 2 (0 and 1),
  // `bridge` 3 (27..29), `eye` 6 (36..41). The box runs across from the jaw's end to the nose
  // bridge and down from the top of the brow to the lower of the jaw and bridge points. A
  // sticker drawn for the left side (as seen) has the nose at its right. `cutinner` cuts the eye
  // (widened by a fifth) out of the sticker.
  virtual void place_1(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                       std::span<const Point> brow, std::span<const Point> jaw,
                       std::span<const Point> bridge, std::span<const Point> eye, Point extra,
                       bool cutinner) = 0;
  // As `place_1` for the right side (22..26, 15 and 16, 27..29, 42..47). Its rotation counts the
  // other way round: it is given the face's rotation negated.
  virtual void place_2(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                       std::span<const Point> brow, std::span<const Point> jaw,
                       std::span<const Point> bridge, std::span<const Point> eye, Point extra,
                       bool cutinner) = 0;
  // An eye: `eye` its six points. The box is square, as wide as the eye from corner to corner,
  // centred on the eye: draw the eye across the picture's whole width.
  virtual void place_3(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                       std::span<const Point> eye, Point extra) = 0;
  // As `place_3`, for the right eye.
  virtual void place_4(Handle canvas, Handle sticker, double rotation, const StickerLook& look,
                       std::span<const Point> eye, Point extra) = 0;
  // A sticker at a point: its centre on `at`, `scale` times the distance from `a` to `b` wide,
  // its height by its aspect, turned by `rotation` degrees counter-clockwise.
  virtual void place_sticker_xy(Handle canvas, Handle sticker, double rotation, double scale,
                                Point at, std::optional<BlendMode> mode, Point a, Point b) = 0;
};

}  // namespace efx
