/*
 * Declares the operations that place stickers on faces, as overrides of efx::FaceOps on top of the
 * state in LayerState. Callers pass handles for the canvas and the sticker, along with facial
 * points and a look or a blend mode. Points arrive as single values or as spans, which view the
 * caller's storage without owning it. The private helpers take similar arguments, except that lay
 * works from the numbers cx, cy, width and height.
 */
#pragma once

#include "efx/image_layer/face.hpp"
#include "host/layer/state.hpp"

namespace host {

// LayerState is a virtual base so that a class joining several operation groups holds one state,
// in which a handle means the same image to each group. Protected inheritance keeps that state out
// of reach of code that merely holds a CvFace.
class CvFace : public virtual efx::FaceOps, protected virtual LayerState {
 public:
  // Seven points of one type follow each other, so the compiler accepts them in a wrong order.
  // Keep to eyes, nose, mouth, jaw, with left before right.
  double getRotation(efx::Handle photo, efx::Point eye_left, efx::Point eye_right,
                     efx::Point nose_tip, efx::Point mouth_left, efx::Point mouth_right,
                     efx::Point jaw_left, efx::Point jaw_right) override;
  void place_99(efx::Handle canvas, efx::Handle sticker, double alpha, efx::Point jaw_left,
                efx::Point jaw_right, std::optional<efx::BlendMode> mode) override;
  void place_0(efx::Handle canvas, efx::Handle sticker, double rotation,
               const efx::StickerLook& look, std::span<const efx::Point> jaw,
               efx::Point extra) override;
  void place_11(efx::Handle canvas, efx::Handle sticker, double rotation,
                const efx::StickerLook& look, std::span<const efx::Point> jaw_part,
                efx::Point extra) override;
  void place_10(efx::Handle canvas, efx::Handle sticker, double rotation,
                const efx::StickerLook& look, std::span<const efx::Point> mouth,
                std::span<const efx::Point> jaw, std::span<const efx::Point> nose_base,
                efx::Point extra, bool cutinner) override;
  void place_9(efx::Handle canvas, efx::Handle sticker, double rotation,
               const efx::StickerLook& look, std::span<const efx::Point> lips,
               efx::Point extra) override;
  void place_1(efx::Handle canvas, efx::Handle sticker, double rotation,
               const efx::StickerLook& look, std::span<const efx::Point> brow,
               std::span<const efx::Point> jaw, std::span<const efx::Point> bridge,
               std::span<const efx::Point> eye, efx::Point extra, bool cutinner) override;
  void place_2(efx::Handle canvas, efx::Handle sticker, double rotation,
               const efx::StickerLook& look, std::span<const efx::Point> brow,
               std::span<const efx::Point> jaw, std::span<const efx::Point> bridge,
               std::span<const efx::Point> eye, efx::Point extra, bool cutinner) override;
  void place_3(efx::Handle canvas, efx::Handle sticker, double rotation,
               const efx::StickerLook& look, std::span<const efx::Point> eye,
               efx::Point extra) override;
  void place_4(efx::Handle canvas, efx::Handle sticker, double rotation,
               const efx::StickerLook& look, std::span<const efx::Point> eye,
               efx::Point extra) override;
  void place_sticker_xy(efx::Handle canvas, efx::Handle sticker, double rotation, double scale,
                        efx::Point at, std::optional<efx::BlendMode> mode, efx::Point a,
                        efx::Point b) override;

 private:
  // An omitted hole is an empty vector that lives until the call ends, so the reference must not
  // be kept beyond it.
  void lay(efx::Handle canvas, efx::Handle sticker, const efx::StickerLook& look, double rotation,
           double cx, double cy, double width, double height, efx::Point extra,
           const std::vector<cv::Point2d>& hole = {});
  // Takes the parameters of place_1 and place_2 in the same order, so either can pass its
  // arguments straight on.
  void eye_area(efx::Handle canvas, efx::Handle sticker, double rotation,
                const efx::StickerLook& look, std::span<const efx::Point> brow,
                std::span<const efx::Point> jaw, std::span<const efx::Point> bridge,
                std::span<const efx::Point> eye, efx::Point extra, bool cutinner);
};

}  // namespace host
