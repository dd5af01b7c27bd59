// Window montages on square scenes: a window stretched into a frame on a wall, a window on four
// staggered panels, three of them tinted, and seven rectangles of a window set into their places
// and rendered as a grey, smoothed relief.
#include <array>
#include <string>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void wall_frame(Run& run) {
  window_frames(run, kWallFrame, 0.5, [](WindowMontage& montage, Image window, Scope&) {
    Image canvas = montage.stretch(std::move(window));
    Scope step(montage.layer(), 0.1);
    montage.blend_front_store(canvas, BlendMode::Multiply, step);
  });
}

// A private copy of a scene mask with its edge softened by `blur` pixels.
Image soft_mask(WindowMontage& montage, std::string_view slot, double blur) {
  Image soft = montage.run().clone(montage.scene(slot));
  montage.layer().blur(soft, soft, blur);
  return soft;
}

void split_details(Run& run) {
  window_frames(run, kSplitDetails, 0.5, [&](WindowMontage& montage, Image window, Scope&) {
    ImageLayer& layer = run.layer;
    // Three panels, each on its own layer, multiplied by its tint; the third is the base.
    const std::array tints{run.colour("b0", "g0", "r0"), run.colour("b1", "g1", "r1"),
                           run.colour("b2", "g2", "r2")};
    std::array<Image, 3> panels;
    {
      Image tint = montage.black();
      for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i] = montage.black();
        montage.project(window, panels[i], kSplitDetailsPanels[i], 0);
        layer.fill(tint, tints[i]);
        layer.blend(panels[i], tint, panels[i], BlendMode::Multiply);
      }
    }
    // Joined through soft masks: the base where its mask is black, then the second and the
    // first panel over it where theirs are black.
    const double blur = kSplitDetailsMaskBlur * montage.canvas().constant_width;
    Image& base = panels[2];
    const Image soft3 = soft_mask(montage, "backgroundImgMask3", blur);
    {
      Image blank = montage.black();
      montage.blank(base, soft3, blank);
    }
    const Image soft2 = soft_mask(montage, "backgroundImgMask2", blur);
    layer.blend_mask(panels[1], base, soft2, base);
    panels[1].reset();
    const Image soft1 = soft_mask(montage, "backgroundImgMask1", blur);
    layer.blend_mask(panels[0], base, soft1, base);
    const std::array<Handle, 3> softs{soft3, soft2, soft1};
    montage.combine_masks(softs, panels[0]);
    layer.blend_mask(base, montage.scene(), panels[0], base);
    panels[0].reset();
    // The fourth panel, untinted, over everything.
    Scope step(layer, 0.1);
    montage.project(window, base, kSplitDetailsTop, 0);
    window.reset();
    step.next(0.1);
    montage.store(base);
  });
}

void pieces(Run& run) {
  window_frames(run, kPieces, 0.5, [&](WindowMontage& montage, Image window, Scope&) {
    ImageLayer& layer = run.layer;
    const Canvas& canvas = montage.canvas();
    layer.resize(window, window, canvas.scaled(kPiecesFrame));
    // Each rectangle is pasted into the scratch layer and shows through its own mask; the
    // scratch keeps the rectangles pasted before it.
    Image scratch = montage.black();
    Image picture = montage.black();
    std::array<Handle, kPiecesRects.size()> masks;
    for (std::size_t i = 0; i < kPiecesRects.size(); ++i) {
      const PastedPiece& piece = kPiecesRects[i];
      layer.copyTo(window, scratch, scaled(canvas, piece.from), canvas.scaled(piece.to));
      masks[i] = montage.scene("backgroundImgMask" + std::to_string(i + 1));
      layer.blend_mask(scratch, picture, masks[i], picture);
    }
    window.reset();
    const Handle scene = montage.scene();
    layer.blend(picture, scene, scratch, BlendMode::Hardlight);
    // The grey relief of the pieces, smoothed along its structure.
    Scope step(layer, 0.2);
    layer.convert_rgb_to_bw(picture, picture);
    layer.convert_to_float(picture, picture, 1.0 / 255);
    const int iterations = whole_count(run.number("iter"));
    for (int i = 0; i < iterations; ++i) {
      layer.anisotropic_smooth(picture, picture, 7, 1, 1);
    }
    layer.convert_to_char(picture, picture, 255);
    layer.convert_bw_to_rgb(picture, picture);
    step.next(0.1);
    layer.blend(picture, scratch, picture, BlendMode::GrainMerge);
    montage.combine_masks(masks, scratch);
    layer.blend_mask(picture, scene, scratch, picture);
    scratch.reset();
    step.next(0.1);
    montage.store(picture);
  });
}

}  // namespace

void add_wall_montages(EffectTable& table) {
  table.add("wall_frame", wall_frame);
  table.add("split_details", split_details);
  table.add("pieces", pieces);
}

}  // namespace efx
