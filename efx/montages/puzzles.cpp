// The photo set into pictures of jigsaw puzzles: projected onto one puzzle, onto two large
// pieces, stretched over an assembled puzzle with one or two loose pieces, or projected onto the
// puzzle with its last piece lifted out.
#include <array>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

void cross_puzzle(Run& run) {
  photo_frames(run, kCrossPuzzle, [](WindowMontage& montage, Scope&) {
    Image canvas = montage.onto_canvas(montage.cut_window(), kCrossPuzzleQuad, 1);
    montage.blend_front_store(canvas, BlendMode::Multiply);
  });
}

void two_pieces(Run& run) {
  photo_frames(run, kTwoPieces, [&](WindowMontage& montage, Scope&) {
    ImageLayer& layer = run.layer;
    Image window = montage.cut_window();
    // Each piece on a layer of its own, kept where its mask is black.
    Image canvas = montage.black();
    montage.project(window, canvas, kTwoPiecesFirst, 1);
    Image pieces = montage.black();
    const Handle first_mask = montage.scene("backgroundImgMask1");
    montage.blank(canvas, first_mask, pieces);
    Image second = montage.black();
    montage.project(window, second, kTwoPiecesSecond, 1);
    window.reset();
    const Handle second_mask = montage.scene("backgroundImgMask2");
    montage.blank(second, second_mask, pieces);
    layer.blend(canvas, second, canvas, BlendMode::Difference);
    second.reset();
    // White where exactly one piece's mask is white: there that piece shows, and the scene
    // everywhere else, where the two pieces overlap too.
    layer.blend(first_mask, second_mask, pieces, BlendMode::Difference);
    const Handle scene = montage.blend_scene(canvas, BlendMode::Multiply);
    layer.absdiff(pieces, 255, pieces);
    layer.blend_mask(canvas, scene, pieces, canvas);
    pieces.reset();
    montage.store(canvas);
  });
}

void puzzle_build(Run& run) {
  window_frames(run, kPuzzleBuild, 0.5, [](WindowMontage& montage, Image window, Scope&) {
    // The square window widened to the scene, one square of it lifted out as a loose piece.
    Image canvas = montage.stretch(std::move(window));
    montage.lift_piece(canvas, canvas, kPuzzleBuildPiece);
    Scope step(montage.layer(), 0.1);
    montage.blend_front_store(canvas, BlendMode::Multiply, step);
  });
}

void last_piece(Run& run) {
  window_frames(run, kLastPiece, 0.5, [](WindowMontage& montage, Image window, Scope&) {
    ImageLayer& layer = montage.layer();
    Image canvas = montage.onto_canvas(std::move(window), kLastPieceQuad, 1);
    // The last piece, lifted out of the projected picture onto a layer of its own.
    Image piece = montage.black();
    montage.lift_piece(canvas, piece, kLastPiecePiece);
    const std::array masks{montage.scene("backgroundImgMask"), montage.scene("backgroundImgMask2")};
    {
      Image blank = montage.black();
      montage.blank(canvas, masks[0], blank);
      montage.blank(piece, masks[1], blank);
    }
    layer.blend(canvas, piece, canvas, BlendMode::Addition);
    montage.combine_masks(masks, piece);
    Scope step(layer, 0.1);
    const Handle scene = montage.double_blend(canvas, BlendMode::Multiply);
    layer.blend_mask(canvas, scene, piece, canvas);
    piece.reset();
    step.next(0.1);
    step.next(0.1);
    montage.store(canvas);
  });
}

void puzzle_build_2(Run& run) {
  photo_frames(run, kPuzzleBuild2, [&](WindowMontage& montage, Scope&) {
    ImageLayer& layer = run.layer;
    // The whole photo, its shorter side 1315 "hd" pixels, standing on its bottom centre.
    const Canvas& canvas = montage.canvas();
    Image& photo = montage.photo();
    const Size own = photo.size();
    const Size placed = own.w < own.h
                            ? Size{kPuzzleBuild2Base * canvas.constant_width,
                                   kPuzzleBuild2Base * canvas.constant_width * own.h / own.w}
                            : Size{kPuzzleBuild2Base * canvas.constant_height * own.w / own.h,
                                   kPuzzleBuild2Base * canvas.constant_height};
    layer.resize(photo, photo, placed);
    const Size img = photo.size();
    const Point foot = canvas.scaled(kPuzzleBuild2Foot);
    const Placement at =
        setup_location(img, canvas.size, run.number("centerh"), run.number("centerv"),
                       {foot.x - img.w / 2, foot.y - img.h});
    Image picture = montage.black();
    layer.copyTo(photo, picture, at.from(), at.at);
    photo.reset();
    for (const LiftedPiece& piece : kPuzzleBuild2Pieces) {
      montage.lift_piece(picture, picture, piece);
    }
    montage.blend_front_store(picture, BlendMode::Multiply);
  });
}

}  // namespace

void add_puzzle_montages(EffectTable& table) {
  table.add("cross_puzzle", cross_puzzle);
  table.add("two_pieces", two_pieces);
  table.add("puzzle_build", puzzle_build);
  table.add("last_piece", last_piece);
  table.add("puzzle_build_2", puzzle_build_2);
}

}  // namespace efx
