// Scenes and masks of the window montages, at any preset: screens in cabinets, a film strip,
// puzzles, walls, panels, tiles and a pair of sunglasses. Their geometry is read from the
// library's scene tables. Where the photo shows, the tone of a scene suits the member's blend:
// mid grey under "GrainMerge", "Hardlight" and "Overlay", near white under "Multiply".
#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>

#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"
#include "host/examples/drawings/drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using namespace efx::scenes;

// Used wherever the photo is blended through the grey modes: television glass, film frames, the
// stone wall, the ground between the geometry tiles and the base of the facets. Moving it off the
// middle of 0 to 255 would lighten or darken the photo in all of those scenes at once.
const cv::Scalar kNeutral(128, 128, 128);  // leaves the picture as it is in the grey blends
const cv::Scalar kPale(236, 240, 242);     // a light surface that "Multiply" hardly darkens

// The canvas of a scene at the drawing's preset.
efx::Canvas canvas_for(const efx::WindowScene& scene, const DrawContext& context) {
  return efx::canvas_of(scene.canvas, context.preset);
}

// A quad's outline in canvas pixels, in drawing order: quads for the projection scale by the
// preset alone, lifted pieces by the canvas's factors.
std::vector<cv::Point> outline(const efx::Quad& q, double sx, double sy) {
  // Rounds to the nearest pixel instead of truncating: x = 101 at a factor of 0.5 gives 50.5 and
  // so 51. A scene and its mask both take their corners from here, so they land on the same pixels
  // at every preset.
  auto at = [&](efx::Point p) {
    return cv::Point(static_cast<int>(std::lround(p.x * sx)),
                     static_cast<int>(std::lround(p.y * sy)));
  };
  // The order top-left, top-right, bottom-right, bottom-left is relied on further down. The
  // perspective warps pair these corners by index with those of a flat picture, the pencil starts
  // from `page[2]` and the blackboard's ledge runs from `board[3]` to `board[2]`.
  return {at(q.tl), at(q.tr), at(q.br), at(q.bl)};
}
// One factor for both axes. A scene that uses this for a quad needs a mask that uses it too, since
// `lifted` may give other pixels for the same quad when the canvas factors differ from the
// preset's scale.
std::vector<cv::Point> projected(const efx::Quad& q, const DrawContext& context) {
  const double s = efx::scale_of(context.preset);
  return outline(q, s, s);
}
// Width and height have their own factors here, so a lifted piece can be stretched along one axis,
// unlike a projected quad.
std::vector<cv::Point> lifted(const efx::Quad& q, const efx::Canvas& canvas) {
  return outline(q, canvas.constant_width, canvas.constant_height);
}
// Position and size are rounded separately, so the right edge is the sum of two rounded values: x
// = 10.4 with w = 10.4 ends at 20, not at 21. Scenes and masks should both come through here
// instead of rounding their own edges.
cv::Rect box(efx::Rect hd, const efx::Canvas& canvas) {
  const efx::Rect r = efx::scaled(canvas, hd);
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
}

// The outline grown by `factor` about its centre.
std::vector<cv::Point> grown(const std::vector<cv::Point>& corners, double factor) {
  cv::Point2d centre;
  for (const cv::Point& p : corners) {
    // The centre is the mean of the corners, built up as one share per corner, and not the middle
    // of the bounding box. For a skewed quad the two differ.
    centre += cv::Point2d(p) / static_cast<double>(corners.size());
  }
  std::vector<cv::Point> out;
  for (const cv::Point& p : corners) {
    // Each corner moves along its line from the centre. A square from 0 to 100 grown by 1.28 runs
    // from -14 to 114, so results may lie outside the canvas. Callers draw the grown shape first
    // and the plain one over it, which leaves a border.
    const cv::Point2d d = (cv::Point2d(p) - centre) * factor + centre;
    out.emplace_back(static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y)));
  }
  return out;
}

// Line width as a fraction of the longer side, so that drawings keep their look across presets.
// With `per` at 500, a 1500 pixel side gives 3, and a 400 pixel side gives 0, raised to 1 because
// a line needs at least one pixel. Scenes and masks that must agree on a margin call it with the
// same size.
int stroke(cv::Size size, int per) {
  return std::max(1, std::max(size.width, size.height) / per);
}

// A television: a cabinet around the screen, the screen a mid-grey glass with scan lines.
void television(cv::Mat& scene, const std::vector<cv::Point>& screen, cv::Scalar cabinet) {
  // The larger, darker shape goes down first and the cabinet covers all but its border.
  // Multiplying the colour scales each channel: (50, 70, 110) becomes (30, 42, 66).
  kit::polygon(scene, grown(screen, 1.28), cabinet * 0.6);
  kit::polygon(scene, grown(screen, 1.18), cabinet);
  cv::Mat glass(scene.size(), CV_8UC3, kNeutral);
  // At 1080 rows the lines are 4 apart. The floor of 2 matters below 480 rows, where the division
  // gives 1 or 0: a step of 0 would never end the loop, and a step of 1 would leave no neutral
  // rows between the lines.
  const int step = std::max(2, scene.rows / 240);
  for (int y = 0; y < glass.rows; y += step) {
    cv::line(glass, {0, y}, {glass.cols, y}, cv::Scalar(116, 118, 116), 1);
  }
  // The glass is painted over the whole canvas and cut out through this stencil, so the scan lines
  // of all screens share one grid. A masked copy takes every pixel whose mask is not zero, so the
  // softened edge pixels are copied in full.
  cv::Mat window(scene.size(), CV_8UC1, cv::Scalar(0));
  cv::fillConvexPoly(window, screen, cv::Scalar(255), cv::LINE_AA);
  glass.copyTo(scene, window);
}

// Screens: a dim room, a set around each screen, later sets in front of earlier ones.
template <std::size_t N>
cv::Mat screens_scene(const DrawContext& context, const efx::WindowScene& room,
                      const std::array<efx::Quad, N>& quads, cv::Scalar wall) {
  const cv::Size size = kit::pixels(canvas_for(room, context).size);
  cv::Mat scene = kit::gradient(size, wall, wall * 0.45);
  for (std::size_t i = 0; i < N; ++i) {
    // Varies the cabinets without random numbers, so the same scene comes out on each run. The
    // factor stays between 0.5 and 1: the first set gets 0.75, the second about 1.0 and the third
    // about 0.69.
    const double shade = 0.75 + 0.25 * std::sin(static_cast<double>(i) * 1.7);
    television(scene, projected(quads[i], context), cv::Scalar(50, 70, 110) * shade);
  }
  kit::vignette(scene, 0.4);
  return scene;
}

// `N` is deduced from the scene table, so adding a screen there changes both the picture and this
// mask with no edit here.
template <std::size_t N>
cv::Mat screens_mask(const DrawContext& context, const efx::WindowScene& room,
                     const std::array<efx::Quad, N>& quads) {
  cv::Mat mask = kit::front(kit::pixels(canvas_for(room, context).size));
  for (const efx::Quad& quad : quads) {
    kit::open_polygon(mask, projected(quad, context));
  }
  return mask;
}

// Film: a dark base with sprocket holes, the frames mid grey.
cv::Mat film(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kFilmStrip, context);
  const cv::Size size = kit::pixels(canvas.size);
  cv::Mat scene = kit::grained(size, cv::Scalar(20, 45, 70), 6, 1, 41);
  for (const efx::Rect& frame : {kFilmLeftFrame, kFilmMiddleFrame, kFilmRightFrame}) {
    kit::panel(scene, box(frame, canvas), size.height / 80.0, kNeutral);
  }
  // Sets the hole's height, its width of one and a half times that, and the spacing of three times
  // that. At a height of 900 a hole is 45 by 30 and the next starts 90 further on. The floor of 2
  // also keeps the loop below from standing still on a tiny canvas.
  const int hole = std::max(2, size.height / 30);
  // Half the middle frame's top edge puts the row midway between the canvas edge and the frames.
  // The lower row mirrors it about the middle of the canvas: with the frame at 120 on a canvas 900
  // high, the rows lie at 60 and 840.
  const int top = box(kFilmMiddleFrame, canvas).y / 2;
  const int bottom = size.height - top;
  for (int x = hole; x < size.width; x += hole * 3) {
    for (int y : {top, bottom}) {
      kit::panel(scene, {x, y - hole / 2, hole * 3 / 2, hole}, hole / 4.0,
                 cv::Scalar(230, 235, 235));
    }
  }
  return scene;
}

cv::Mat film_mask(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kFilmStrip, context);
  cv::Mat mask = kit::front(kit::pixels(canvas.size));
  // The same three frames through the same `box` as in `film`, so the openings fall exactly on the
  // grey frames.
  for (const efx::Rect& frame : {kFilmLeftFrame, kFilmMiddleFrame, kFilmRightFrame}) {
    kit::open_rect(mask, box(frame, canvas));
  }
  return mask;
}

// A white disc filling its picture: white where the scene stays sharp.
cv::Mat round_stencil(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kFilmStrip, context).size);
  cv::Mat stencil(size, CV_8UC1, cv::Scalar(0));
  // The half-axes are half the canvas's width and height, so the shape is a circle on a square
  // canvas and an ellipse on any other.
  cv::ellipse(stencil, {size.width / 2, size.height / 2}, {size.width / 2, size.height / 2}, 0, 0,
              360, cv::Scalar(255), -1, cv::LINE_AA);
  return stencil;
}

// Jigsaw seams over a region: dark lines on a grid of `cells`, with a knob on each edge.
void seams(cv::Mat& scene, cv::Rect area, int cells, cv::Scalar ink) {
  const int t = stroke(scene.size(), 500);
  // Kept as fractions so that rounding does not add up across the grid. For 100 pixels and 6
  // cells, the fifth line falls at 83, where a whole-number cell of 16 would put it at 80.
  const double cw = static_cast<double>(area.width) / cells;
  const double ch = static_cast<double>(area.height) / cells;
  // Starts at 1 and stops before `cells`, which gives the inner lines alone. The outer border is
  // left to the caller, and with a single cell nothing is drawn.
  for (int i = 1; i < cells; ++i) {
    const int x = area.x + static_cast<int>(i * cw);
    const int y = area.y + static_cast<int>(i * ch);
    cv::line(scene, {x, area.y}, {x, area.br().y}, ink, t, cv::LINE_AA);
    cv::line(scene, {area.x, y}, {area.br().x, y}, ink, t, cv::LINE_AA);
    for (int j = 0; j < cells; ++j) {
      // A seventh of the shorter cell side, so a knob fits its cell on a stretched board as well.
      // Cells of 70 by 90 give a radius of 10.
      const int r = static_cast<int>(std::min(cw, ch) / 7);
      // The circle's centre lies one radius off the seam, so the circle touches it, halfway along
      // the cell. The parity of i + j picks the side: for i = 1, j = 0 it goes right of the
      // upright seam, for j = 1 left. The level seams take the opposite sign.
      cv::circle(scene, {x + ((i + j) % 2 ? r : -r), area.y + static_cast<int>((j + 0.5) * ch)}, r,
                 ink, t, cv::LINE_AA);
      cv::circle(scene, {area.x + static_cast<int>((j + 0.5) * cw), y + ((i + j) % 2 ? -r : r)}, r,
                 ink, t, cv::LINE_AA);
    }
  }
}

// A puzzle lying in perspective: a pale board with seams, warped onto its quad.
void puzzle_on(cv::Mat& scene, const std::vector<cv::Point>& corners, int cells) {
  // The flat board is drawn at half the scene's width, with a floor of 64 so that the seams and
  // knobs still have room at small presets.
  const int side = std::max(64, scene.cols / 2);
  cv::Mat board(side, side, CV_8UC3, kPale);
  seams(board, {0, 0, side, side}, cells, cv::Scalar(150, 155, 160));
  // These corners run in the order `outline` gives, and the transform pairs them by index. Another
  // order would turn, mirror or twist the board.
  const cv::Point2f from[] = {{0, 0},
                              {static_cast<float>(side), 0},
                              {static_cast<float>(side), static_cast<float>(side)},
                              {0, static_cast<float>(side)}};
  cv::Point2f to[4];
  for (int i = 0; i < 4; ++i) {
    to[i] = corners[static_cast<std::size_t>(i)];
  }
  cv::Mat warped;
  // The result has the scene's size but is black outside the quad, so it cannot be copied as it
  // is. The stencil below limits the copy to the quad.
  cv::warpPerspective(board, warped, cv::getPerspectiveTransform(from, to), scene.size());
  cv::Mat where(scene.size(), CV_8UC1, cv::Scalar(0));
  cv::fillConvexPoly(where, corners, cv::Scalar(255), cv::LINE_AA);
  // Laid down before the board is copied, so that the board covers its middle. It is centred on
  // the quad's bounding box, with half that box's size as its extent.
  kit::shadow(scene,
              cv::boundingRect(corners).tl() + cv::Point(cv::boundingRect(corners).size()) / 2,
              cv::boundingRect(corners).size() / 2, 0.35);
  warped.copyTo(scene, where);
}

cv::Mat cross_puzzle_scene(const DrawContext& context) {
  cv::Mat scene = kit::wood(kit::pixels(canvas_for(kCrossPuzzle, context).size));
  // The mask below opens this same projected quad, so the photo covers the board and leaves the
  // wood alone. The number of cells affects the seams and not the mask.
  puzzle_on(scene, projected(kCrossPuzzleQuad, context), 6);
  return scene;
}

cv::Mat cross_puzzle_mask(const DrawContext& context) {
  cv::Mat mask = kit::front(kit::pixels(canvas_for(kCrossPuzzle, context).size));
  kit::open_polygon(mask, projected(kCrossPuzzleQuad, context));
  return mask;
}

// A jigsaw piece, white on black, warped onto `corners` (top-left, top-right, bottom-right,
// bottom-left) on a picture of `size`. In its own square the body is inset from the edges, and
// each side carries a knob out to the square's edge (`knobs`, from the top clockwise) or a
// socket cut into the body, so that the whole piece lies within the quad the photo covers.
cv::Mat piece_shape(cv::Size size, const std::vector<cv::Point>& corners,
                    std::array<bool, 4> knobs) {
  // Half the canvas width held between 96 and 1024: a width of 1000 gives 500, and a width of 150
  // gives 96 instead of 75. The lower limit keeps knobs and necks distinct, the upper one bounds
  // the work on large canvases.
  const int side = std::max(96, std::min(1024, size.width / 2));
  cv::Mat shape(side, side, CV_8UC1, cv::Scalar(0));
  // Inset and radius decide together how far a knob reaches. At a side of 400 the inset is 68 and
  // the radius 44. A head's centre lies 33 outside the body, so the head would reach 77; the last
  // 9 are clipped by the picture's edge, which keeps the piece inside its quad.
  const double inset = side * 0.17;
  const double radius = side * 0.11;
  cv::rectangle(shape, cv::Point2d(inset, inset), cv::Point2d(side - inset, side - inset),
                cv::Scalar(255), -1);
  const cv::Point2d middle(side / 2.0, side / 2.0);
  // Top, right, bottom, left, the order of `knobs`. With y growing downwards, (0, -1) points to
  // the top.
  const cv::Point2d outward[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int k = 0; k < 4; ++k) {
    // The middle of one side of the body. At a side of 400 the top one is 200 - 132 = 68 from the
    // picture's upper edge.
    const cv::Point2d edge = middle + outward[k] * (side / 2.0 - inset);
    // A knob's head stands just outside the body on a narrower neck; a socket is its mirror.
    const double sign = knobs[static_cast<std::size_t>(k)] ? 1 : -1;
    // Outside the body for a knob, inside it for a socket, by the same distance. White ink then
    // adds the head to the body and black ink cuts it out, so one piece's socket has the measure
    // of the other's knob.
    const cv::Point2d head = edge + outward[k] * (sign * radius * 0.75);
    const cv::Scalar ink(knobs[static_cast<std::size_t>(k)] ? 255 : 0);
    // The outward direction turned by a quarter, which runs along the side. The neck's corners
    // below go round in order, giving a convex shape 1.1 radii wide against a head 2 radii wide.
    const cv::Point2d across(-outward[k].y, outward[k].x);
    const std::vector<cv::Point> neck{edge + across * radius * 0.55, edge - across * radius * 0.55,
                                      head - across * radius * 0.55, head + across * radius * 0.55};
    cv::fillConvexPoly(shape, neck, ink, cv::LINE_AA);
    cv::circle(shape, head, static_cast<int>(radius), ink, -1, cv::LINE_AA);
  }
  // Rounded where the cut turns, as a die-cut piece is.
  cv::GaussianBlur(shape, shape, cv::Size(), side / 90.0);
  // Blurring and then cutting at half height rounds the corners while straight edges stay about
  // where they were. It also brings the shape back to pure black and white before the warp.
  cv::threshold(shape, shape, 127, 255, cv::THRESH_BINARY);
  const auto s = static_cast<float>(side);
  const cv::Point2f from[] = {{0, 0}, {s, 0}, {s, s}, {0, s}};
  cv::Point2f to[4];
  for (int i = 0; i < 4; ++i) {
    to[i] = corners[static_cast<std::size_t>(i)];
  }
  cv::Mat warped;
  // Linear sampling puts grey levels along the outline again. Callers use the result as a mask,
  // where any value but zero counts as inside.
  cv::warpPerspective(shape, warped, cv::getPerspectiveTransform(from, to), size, cv::INTER_LINEAR);
  return warped;
}

// Knobs at top and bottom, sockets at right and left; the second piece has the reverse, so a knob
// of one can meet a socket of the other side by side. Scene and masks share both arrays, which
// keeps the cut-outs on the drawn outlines.
const std::array<bool, 4> kFirstKnobs{true, false, true, false};
const std::array<bool, 4> kSecondKnobs{false, true, false, true};

// A cardboard piece on the table: a soft shadow under it, a pale printed face that "Multiply"
// hardly darkens, and the cut along its outline as a dark seam with a lit bevel inside it.
void lay_piece(cv::Mat& scene, const cv::Mat& shape) {
  const int t = stroke(scene.size(), 500);
  cv::Mat shade;
  // Turns the shape into a darkening amount from 0 to 0.45. Work in floating point keeps the
  // blurred falloff smooth.
  shape.convertTo(shade, CV_32F, 0.45 / 255);
  // Shifts the shadow by 3 and 4 line widths to the right and down, so at a line width of 3 it
  // moves by 9 and 12 pixels. The blur comes after the shift and softens its edge.
  cv::warpAffine(shade, shade, cv::Mat_<double>({2, 3}, {1, 0, t * 3.0, 0, 1, t * 4.0}),
                 scene.size());
  cv::GaussianBlur(shade, shade, cv::Size(), t * 4.0);
  cv::Mat scene_f;
  scene.convertTo(scene_f, CV_32FC3);
  cv::Mat keep;
  // The share of light that remains: 0.55 in the depth of the shadow, 1 away from it. It is spread
  // to three channels because the product needs both pictures to have the same type.
  cv::cvtColor(1 - shade, keep, cv::COLOR_GRAY2BGR);
  scene_f = scene_f.mul(keep);
  scene_f.convertTo(scene, CV_8UC3);
  cv::Mat face = kit::grained(scene.size(), kPale, 3, 0.8, 61);
  face.copyTo(scene, shape);
  // Each erosion with this element takes about `t` pixels off the shape. The first leaves the area
  // inside the seam, the second the area inside the bevel.
  const cv::Mat ring = cv::getStructuringElement(cv::MORPH_ELLIPSE, {2 * t + 1, 2 * t + 1});
  cv::Mat inner;
  cv::erode(shape, inner, ring);
  cv::Mat bevel;
  cv::erode(inner, bevel, ring);
  // The difference of the two nested shapes is a thin ring, just inside the seam painted next.
  // Both go on after the face, which would otherwise cover them.
  scene.setTo(cv::Scalar(255, 255, 255), inner - bevel);
  scene.setTo(cv::Scalar(95, 105, 115), shape - inner);
}

cv::Mat two_pieces_scene(const DrawContext& context) {
  cv::Mat scene = kit::wood(kit::pixels(canvas_for(kTwoPieces, context).size));
  // The order decides which piece is on top: the second piece and its shadow fall on the first.
  // `piece_mask` assumes this order, so swapping the calls means swapping the roles there as well.
  lay_piece(scene, piece_shape(scene.size(), projected(kTwoPiecesFirst, context), kFirstKnobs));
  lay_piece(scene, piece_shape(scene.size(), projected(kTwoPiecesSecond, context), kSecondKnobs));
  return scene;
}

// One mask a piece, black where that piece shows: the second piece lies on the first and hides
// part of it, its seam and shadow with it.
cv::Mat piece_mask(const DrawContext& context, bool second) {
  const cv::Size size = kit::pixels(canvas_for(kTwoPieces, context).size);
  cv::Mat mask = kit::front(size);
  const cv::Mat top = piece_shape(size, projected(kTwoPiecesSecond, context), kSecondKnobs);
  if (second) {
    mask.setTo(cv::Scalar::all(0), top);
  } else {
    mask.setTo(cv::Scalar::all(0),
               piece_shape(size, projected(kTwoPiecesFirst, context), kFirstKnobs));
    // The second piece is widened by about two line widths and closed again after the first was
    // opened. At a line width of 3 the element is 13 across and the margin 6 pixels. Reversing the
    // steps would let the first photo run over the second piece.
    cv::Mat over;
    const int t = stroke(size, 500);
    cv::dilate(top, over, cv::getStructuringElement(cv::MORPH_ELLIPSE, {4 * t + 1, 4 * t + 1}));
    mask.setTo(cv::Scalar::all(255), over);
  }
  return mask;
}
cv::Mat two_pieces_mask1(const DrawContext& context) {
  return piece_mask(context, false);
}
cv::Mat two_pieces_mask2(const DrawContext& context) {
  return piece_mask(context, true);
}

// An assembled puzzle over the whole scene, with a wooden rim and the hole of a loose piece.
cv::Mat assembled(const efx::Canvas& canvas, cv::Rect hole) {
  const cv::Size size = kit::pixels(canvas.size);
  cv::Mat scene = kit::wood(size);
  // The same fraction is repeated in `puzzle_build_mask`. The two have to change together, or the
  // photo would spill onto the rim or leave a strip of bare board.
  const int rim = size.height / 24;
  const cv::Rect board(rim, rim, size.width - 2 * rim, size.height - 2 * rim);
  scene(board).setTo(kPale);
  seams(scene, board, 6, cv::Scalar(160, 165, 170));
  // Cut to the canvas first, because selecting a region that reaches outside a picture makes
  // OpenCV throw.
  scene(hole & cv::Rect({}, size)).setTo(cv::Scalar(150, 150, 150));
  return scene;
}

cv::Mat puzzle_build_scene(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kPuzzleBuild, context);
  // A lifted piece has two places: `from` is the hole it leaves in the board, an upright
  // rectangle, and `to` is the quad where it now lies. The grown grey copy under it shows as its
  // edge.
  cv::Mat scene = assembled(canvas, box(kPuzzleBuildPiece.from, canvas));
  kit::polygon(scene, grown(lifted(kPuzzleBuildPiece.to, canvas), 1.04), cv::Scalar(90, 90, 90));
  kit::polygon(scene, lifted(kPuzzleBuildPiece.to, canvas), kPale);
  return scene;
}

cv::Mat puzzle_build_mask(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kPuzzleBuild, context);
  const cv::Size size = kit::pixels(canvas.size);
  cv::Mat mask = kit::front(size);
  const int rim = size.height / 24;
  // The order matters where areas overlap: the board opens, the hole closes within it, and the
  // piece opens last so that the photo shows on it even where it lies over the hole.
  kit::open_rect(mask, {rim, rim, size.width - 2 * rim, size.height - 2 * rim});
  kit::close_rect(mask, box(kPuzzleBuildPiece.from, canvas));
  kit::open_polygon(mask, lifted(kPuzzleBuildPiece.to, canvas));
  return mask;
}

cv::Mat last_piece_scene(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kLastPiece, context);
  cv::Mat scene = kit::wood(kit::pixels(canvas.size));
  puzzle_on(scene, projected(kLastPieceQuad, context), 5);
  kit::polygon(scene, grown(lifted(kLastPiecePiece.to, canvas), 1.03), cv::Scalar(60, 60, 60));
  kit::polygon(scene, lifted(kLastPiecePiece.to, canvas), kPale);
  return scene;
}

cv::Mat last_piece_mask(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kLastPiece, context);
  cv::Mat mask = kit::front(kit::pixels(canvas.size));
  kit::open_polygon(mask, projected(kLastPieceQuad, context));
  // Takes the loose piece out of the board's opening. `last_piece_mask2` opens this same outline,
  // so board and piece each have a mask of their own and can carry separate pictures.
  kit::close_polygon(mask, lifted(kLastPiecePiece.to, canvas));
  return mask;
}

cv::Mat last_piece_mask2(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kLastPiece, context);
  cv::Mat mask = kit::front(kit::pixels(canvas.size));
  kit::open_polygon(mask, lifted(kLastPiecePiece.to, canvas));
  return mask;
}

// The board of `puzzle_build_2`: where the photo lands, from the photo's own aspect.
cv::Rect board_of(const DrawContext& context, const efx::Canvas& canvas) {
  // Held as doubles so that the ratio below is not cut to a whole number. The photo's shorter side
  // gets the base length and the other follows its aspect: with a scaled base of 600, a 1000 x
  // 1500 photo becomes 600 x 900 and a 1500 x 1000 one 900 x 600. A square photo takes the second
  // branch.
  const double w = context.photo.width;
  const double h = context.photo.height;
  const efx::Size placed = w < h ? efx::Size{kPuzzleBuild2Base * canvas.constant_width,
                                             kPuzzleBuild2Base * canvas.constant_width * h / w}
                                 : efx::Size{kPuzzleBuild2Base * canvas.constant_height * w / h,
                                             kPuzzleBuild2Base * canvas.constant_height};
  // The middle of the board's lower edge. With the foot at (800, 1000) and a board of 600 x 900,
  // the top-left corner is (500, 100).
  const efx::Point foot = canvas.scaled(kPuzzleBuild2Foot);
  // The cut to the canvas matters for a long, narrow photo, whose board could run past the edge;
  // the scene fills this rectangle as a region, which must lie inside the picture.
  return cv::Rect(cv::Point(static_cast<int>(foot.x - placed.w / 2),
                            static_cast<int>(foot.y - placed.h)),
                  kit::pixels(placed)) &
         cv::Rect({}, kit::pixels(canvas.size));
}

cv::Mat puzzle_build_2_scene(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kPuzzleBuild2, context);
  cv::Mat scene = kit::wood(kit::pixels(canvas.size));
  const cv::Rect board = board_of(context, canvas);
  scene(board).setTo(kPale);
  seams(scene, board, 7, cv::Scalar(160, 165, 170));
  for (const efx::LiftedPiece& piece : kPuzzleBuild2Pieces) {
    // The hole is limited to the board, so that no grey lands on the wood around it. Hole, edge
    // and face are drawn piece by piece, so a later piece lies over an earlier one, and the mask
    // runs through the pieces in the same order.
    scene(box(piece.from, canvas) & board).setTo(cv::Scalar(150, 150, 150));
    kit::polygon(scene, grown(lifted(piece.to, canvas), 1.05), cv::Scalar(70, 70, 70));
    kit::polygon(scene, lifted(piece.to, canvas), kPale);
  }
  return scene;
}

cv::Mat puzzle_build_2_mask(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kPuzzleBuild2, context);
  cv::Mat mask = kit::front(kit::pixels(canvas.size));
  kit::open_rect(mask, board_of(context, canvas));
  for (const efx::LiftedPiece& piece : kPuzzleBuild2Pieces) {
    kit::close_rect(mask, box(piece.from, canvas));
    kit::open_polygon(mask, lifted(piece.to, canvas));
  }
  return mask;
}

// A picture frame on a brick wall: the opening, 3/4 of the canvas, a pale canvas.
cv::Rect frame_opening(cv::Size size) {
  // Multiplies before dividing to lose less to rounding. A canvas of 1000 x 800 gives an opening
  // of 750 x 600 at (125, 100).
  return {size.width / 8, size.height / 8, size.width * 3 / 4, size.height * 3 / 4};
}

cv::Mat wall_frame_scene(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kWallFrame, context).size);
  cv::Mat scene = kit::bricks(size, size.height / 16.0);
  const cv::Rect opening = frame_opening(size);
  const int rim = size.width / 20;
  // The shadow goes down before the frame, centred a little to the right of and below it, so that
  // it shows past those two sides.
  kit::shadow(scene, (opening.tl() + opening.br()) / 2 + cv::Point(rim / 3, rim / 2),
              opening.size() / 2 + cv::Size(rim, rim), 0.5);
  // The frame is one solid panel reaching `rim` beyond the opening on each side; filling the
  // opening afterwards turns it into a border. At a width of 1000 the rim is 50, within the 125
  // left beside the opening.
  kit::panel(scene,
             {opening.x - rim, opening.y - rim, opening.width + 2 * rim, opening.height + 2 * rim},
             rim / 4.0, cv::Scalar(30, 90, 150));
  scene(opening).setTo(kPale);
  return scene;
}

cv::Mat wall_frame_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kWallFrame, context).size);
  cv::Mat mask = kit::front(size);
  kit::open_rect(mask, frame_opening(size));
  return mask;
}

// A gallery wall for the staggered panels; each mask opens one of them.
cv::Mat gallery(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kSplitDetails, context).size);
  cv::Mat scene = kit::gradient(size, cv::Scalar(225, 228, 230), cv::Scalar(170, 175, 180));
  // Each panel is a flat grey patch 4% larger than its quad, and the mask opens the quad itself,
  // so a thin grey border stays around the photo.
  for (const efx::Quad& quad : kSplitDetailsPanels) {
    kit::polygon(scene, grown(projected(quad, context), 1.04), cv::Scalar(120, 120, 125));
  }
  // This panel is not in the table that `panel_mask` indexes, so none of the numbered gallery
  // masks opens it.
  kit::polygon(scene, grown(projected(kSplitDetailsTop, context), 1.04), cv::Scalar(120, 120, 125));
  return scene;
}

// `panel` must be below the size of the table, as the index is not checked. The loop that
// registers the masks keeps to that.
cv::Mat panel_mask(const DrawContext& context, std::size_t panel) {
  cv::Mat mask = kit::front(kit::pixels(canvas_for(kSplitDetails, context).size));
  kit::open_polygon(mask, projected(kSplitDetailsPanels[panel], context));
  return mask;
}

// A stone wall, mid grey under "Hardlight", with a gap around each inset piece.
cv::Mat stone_wall(const DrawContext& context) {
  const efx::Canvas canvas = canvas_for(kPieces, context);
  const cv::Size size = kit::pixels(canvas.size);
  cv::Mat scene = kit::grained(size, kNeutral, 10, 2, 77);
  for (const efx::PastedPiece& piece : kPiecesRects) {
    // The place comes from `to` and the size from `from`, because a pasted piece keeps its size
    // when it moves. `inset_mask` builds the same rectangle.
    const cv::Rect r = box({piece.to.x, piece.to.y, piece.from.w, piece.from.h}, canvas);
    cv::rectangle(scene, r, cv::Scalar(70, 70, 70), stroke(size, 300));
  }
  return scene;
}

cv::Mat inset_mask(const DrawContext& context, std::size_t index) {
  const efx::Canvas canvas = canvas_for(kPieces, context);
  cv::Mat mask = kit::front(kit::pixels(canvas.size));
  const efx::PastedPiece& piece = kPiecesRects[index];
  const cv::Rect r = box({piece.to.x, piece.to.y, piece.from.w, piece.from.h}, canvas);
  // Twice as wide as the dark outline in `stone_wall`. On a 1500 pixel side the outline is 5 wide
  // and centred on the edge, and the gap is 10, so the opening starts well inside the line.
  const int gap = stroke(mask.size(), 150);
  kit::open_rect(mask, kit::inset(r, gap));
  return mask;
}

// Tiles of a geometric picture: pale tiles on a mid-grey ground, a coloured ring, light spots.
cv::Mat geometry_scene(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kCircularGeometry, context).size);
  cv::Mat scene = kit::grained(size, kNeutral, 6, 3, 91);
  for (const efx::Quad& quad : kCircularGeometryTiles) {
    kit::polygon(scene, projected(quad, context), kPale);
  }
  return scene;
}

cv::Mat geometry_colour_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kCircularGeometry, context).size);
  // Starts black and gains white shapes, the reverse of the masks that begin with `kit::front` and
  // have openings cut into them.
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  const cv::Point centre(size.width / 2, size.height / 2);
  cv::circle(mask, centre, size.width * 47 / 100, cv::Scalar::all(255), stroke(size, 60),
             cv::LINE_AA);
  for (const cv::Point corner : {cv::Point(0, 0), cv::Point(size.width, 0),
                                 cv::Point(0, size.height), cv::Point(size.width, size.height)}) {
    // Centred on the canvas corners, so a quarter of each disc falls inside the picture.
    cv::circle(mask, corner, size.width / 7, cv::Scalar::all(255), -1, cv::LINE_AA);
  }
  return mask;
}

cv::Mat geometry_light(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kCircularGeometry, context).size);
  cv::Mat light(size, CV_8UC3, cv::Scalar::all(0));
  kit::radial(light, {size.width / 4, size.height / 5}, size.width / 3.0, cv::Scalar::all(70),
              cv::Scalar::all(0));
  return light;
}

// A pale plastered wall; each surface's mask opens it, but for a window in the wall.
cv::Mat plaster_wall(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kWallIntervention, context).size);
  cv::Mat scene = kit::grained(size, cv::Scalar(228, 232, 236), 8, 2, 13);
  // `surface_mask` repeats these fractions, and both must change together. Rounding down keeps the
  // rectangle inside the canvas, as the region fill needs: at a height of 1000 it runs from 720 to
  // 1000, at 999 from 719 to 998.
  const cv::Rect door(size.width * 40 / 100, size.height * 72 / 100, size.width / 7,
                      size.height * 28 / 100);
  scene(door).setTo(cv::Scalar(60, 80, 100));
  cv::line(scene, {0, size.height * 96 / 100}, {size.width, size.height * 96 / 100},
           cv::Scalar(150, 150, 150), stroke(size, 200));
  return scene;
}

cv::Mat surface_mask(const DrawContext& context, const efx::Quad& quad) {
  const cv::Size size = kit::pixels(canvas_for(kWallIntervention, context).size);
  cv::Mat mask = kit::front(size);
  kit::open_polygon(mask, projected(quad, context));
  // Closed after the surface is opened, so the photo on the wall stops at this rectangle even
  // where the quad covers it.
  kit::close_rect(mask, {size.width * 40 / 100, size.height * 72 / 100, size.width / 7,
                         size.height * 28 / 100});
  return mask;
}

// A relief of facets for `geometric`: its grey levels bend the picture; masks 2 and 3 light it
// and texture its coloured border, mask 1 marks that border.
cv::Mat facets(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kGeometric, context).size);
  cv::Mat scene(size, CV_8UC3, kNeutral);
  const int n = 6;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // Multiplying before dividing lets neighbouring cells share their corners and the last one
      // end on the canvas edge. A width of 1000 gives 0, 166, 333, 500, 666, 833 and 1000, with no
      // seam between cells.
      const cv::Point a(i * size.width / n, j * size.height / n);
      const cv::Point b((i + 1) * size.width / n, (j + 1) * size.height / n);
      // Runs between 68 and 188. The cell's other triangle gets 256 minus this value, so the two
      // lie equally far from 128 on either side. At i = 1, j = 0 they are about 186 and 70; at i =
      // j = 0 both are 128 and the cell is flat.
      const double light = 128 + 60 * std::sin(i * 1.3 + j * 0.7);
      kit::polygon(scene, {a, {b.x, a.y}, b}, cv::Scalar::all(light));
      kit::polygon(scene, {a, b, {a.x, b.y}}, cv::Scalar::all(256 - light));
    }
  }
  return scene;
}

cv::Mat facets_border(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kGeometric, context).size);
  cv::Mat mask = kit::front(size);
  // Opens everything but a border a fourteenth of the width, the same on all four sides.
  const int rim = size.width / 14;
  kit::open_rect(mask, {rim, rim, size.width - 2 * rim, size.height - 2 * rim});
  return mask;
}

cv::Mat facets_light(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kGeometric, context).size);
  cv::Mat light = kit::gradient(size, cv::Scalar::all(170), cv::Scalar::all(100));
  return light;
}

cv::Mat facets_texture(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kGeometric, context).size);
  // The size of the weave follows the width, 10 at 1600 pixels, and is held at 2 or more for small
  // presets.
  return kit::cloth(size, kNeutral, std::max(2, size.width / 160));
}

// A surface that the sketch goes onto, its quad in a copy of the scene: a sketch pad on a desk,
// a phone and a computer.
cv::Mat sketch_pad(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kSketchPage, context).size);
  cv::Mat scene = kit::wood(size);
  const std::vector<cv::Point> page = projected(kSketchPageQuad, context);
  kit::polygon(scene, grown(page, 1.12), cv::Scalar(40, 40, 45));
  kit::polygon(scene, page, cv::Scalar(235, 240, 242));
  // A pencil lying across the pad's corner, in front of the page.
  const cv::Point tip = page[2] + cv::Point(size.width / 20, -size.height / 30);
  // `sketch_pad_mask` draws the same line in white, which keeps the photo off the pencil. Tip,
  // length and width are written out in both places and must match. On a canvas of 1400 x 1400 the
  // tip is 70 right of and 46 above the page's corner, and the line is 20 wide.
  cv::line(scene, tip, tip + cv::Point(-size.width / 4, size.height / 6), cv::Scalar(40, 190, 240),
           stroke(size, 70), cv::LINE_AA);
  return scene;
}

cv::Mat sketch_pad_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kSketchPage, context).size);
  cv::Mat mask = kit::front(size);
  const std::vector<cv::Point> page = projected(kSketchPageQuad, context);
  kit::open_polygon(mask, page);
  const cv::Point tip = page[2] + cv::Point(size.width / 20, -size.height / 30);
  // Comes after the page is opened, since it has to close a part of that opening again.
  cv::line(mask, tip, tip + cv::Point(-size.width / 4, size.height / 6), cv::Scalar::all(255),
           stroke(size, 70), cv::LINE_AA);
  return mask;
}

// A device whose screen is the quad: a phone held up in a hand, or a monitor on its stand on a
// desk, a keyboard before it. The hand's fingers wrap over the phone's edges, in front.
struct Device {
  // Everything here is in canvas pixels. `glass` holds the screen's true corners, `screen` the
  // upright box around them and `body` the casing, a margin added to that box.
  cv::Size size;
  std::vector<cv::Point> glass;
  cv::Rect screen, body;
};

Device device_of(const DrawContext& context, const efx::WindowScene& room, const efx::Quad& screen,
                 double body) {
  // The two rectangles start empty because they derive from `glass` and are filled in below.
  // Picture and mask both build their device here, so they must pass the same `body` fraction.
  Device d{kit::pixels(canvas_for(room, context).size), projected(screen, context), {}, {}};
  d.screen = cv::boundingRect(d.glass);
  // The margin is a fraction of the screen's width, doubled above and below. A screen of 500 x 900
  // with a fraction of 0.08 has a rim of 40 and a body of 580 x 1060.
  const int rim = static_cast<int>(d.screen.width * body);
  d.body = {d.screen.x - rim, d.screen.y - rim * 2, d.screen.width + 2 * rim,
            d.screen.height + 4 * rim};
  return d;
}

// The fingers over the phone's right edge and the thumb over its left one: thick rounded
// strokes, drawn `extra` pixels wider for their outline.
void fingers(cv::Mat& img, const Device& d, cv::Scalar colour, int extra) {
  const cv::Rect b = d.body;
  const int f = std::max(3, b.width / 8);  // a finger's width
  for (int i = 0; i < 4; ++i) {
    // The fingers sit at 38, 52, 66 and 80 percent of the body's height. Their outer ends fan out:
    // with a finger 60 wide they are shifted by -20, -10, 0 and 10 pixels against the inner ends.
    const int y = b.y + b.height * (38 + i * 14) / 100;
    cv::line(img, {b.br().x + f, y - f / 3 + i * f / 6}, {b.br().x - f / 3, y}, colour, f + extra,
             cv::LINE_AA);
  }
  const int ty = b.y + b.height * 62 / 100;
  // The thumb is a fifth thicker than a finger and rises from outside the body to just over its
  // left edge, at 62 percent of the height.
  cv::line(img, {b.x - f * 2, ty + f * 3}, {b.x + f / 4, ty}, colour, f * 6 / 5 + extra,
           cv::LINE_AA);
}

// The palm behind the phone's lower half and the wrist leaving at the bottom.
void palm(cv::Mat& img, const Device& d, cv::Scalar colour) {
  const cv::Rect b = d.body;
  const int f = std::max(3, b.width / 8);
  // Wider than the body by one finger on each side and moved half a finger to the right. It has to
  // be drawn before the body, which then covers its middle.
  cv::ellipse(img, {b.x + b.width / 2 + f / 2, b.y + b.height * 80 / 100},
              {b.width / 2 + f, b.height * 35 / 100}, 0, 0, 360, colour, -1, cv::LINE_AA);
  kit::polygon(img,
               {{b.x + f / 2, b.y + b.height * 90 / 100},
                {b.br().x + f / 2, b.y + b.height * 85 / 100},
                {b.br().x - f / 2, d.size.height},
                {b.x + f, d.size.height}},
               colour);
}

cv::Mat device(const DrawContext& context, const efx::WindowScene& room, const efx::Quad& screen,
               double body) {
  const Device d = device_of(context, room, screen, body);
  const int w = d.size.width;
  const int h = d.size.height;
  cv::Mat scene;
  // The kind of device follows from the canvas: a square one means the phone, any other shape the
  // monitor. `device_mask` makes the same test, so changing a scene's canvas to or from a square
  // changes both.
  const bool phone = room.canvas.hd.w == room.canvas.hd.h;
  if (phone) {
    // A room out of focus behind the hand.
    scene = kit::gradient(d.size, cv::Scalar(190, 200, 215), cv::Scalar(110, 120, 135));
    kit::shadow(scene, {w / 5, h / 4}, {w / 5, h / 6}, -0.25);
    kit::shadow(scene, {w * 4 / 5, h * 3 / 5}, {w / 6, h / 3}, 0.3);
    const cv::Scalar skin(140, 170, 215);
    const cv::Scalar crease(95, 120, 165);
    palm(scene, d, skin);
    kit::panel(scene, d.body, d.body.width / 8.0, cv::Scalar(30, 30, 34));
    // A first, wider pass in the darker colour; the skin pass over it leaves half of the extra
    // width showing as an outline on each side.
    fingers(scene, d, crease, std::max(2, d.body.width / 60));
    fingers(scene, d, skin, 0);
  } else {
    // A wall, a desk from below the screen, the monitor on its stand and a keyboard.
    scene = kit::plaster(d.size, cv::Scalar(200, 212, 220), 81);
    // The desk begins a ninth of the height below the casing. The casing must therefore end
    // clearly above the canvas's bottom, or no rows remain for the wood that is copied in next.
    const int desk = d.body.br().y + h / 9;
    kit::wood(cv::Size(w, h - desk)).copyTo(scene(cv::Rect(0, desk, w, h - desk)));
    const cv::Point foot(d.screen.x + d.screen.width / 2, desk + h / 30);
    kit::shadow(scene, foot, {d.screen.width / 4, h / 60}, 0.5);
    // The stand widens from the casing's lower edge to the foot. The casing itself is drawn later,
    // over the shadow behind it.
    kit::polygon(scene,
                 {{foot.x - w / 40, d.body.br().y},
                  {foot.x + w / 40, d.body.br().y},
                  {foot.x + w / 30, foot.y},
                  {foot.x - w / 30, foot.y}},
                 cv::Scalar(70, 70, 75));
    kit::panel(scene,
               {foot.x - d.screen.width / 5, foot.y - h / 80, d.screen.width * 2 / 5, h / 40},
               h / 80.0, cv::Scalar(60, 60, 65));
    kit::shadow(scene, (d.body.tl() + d.body.br()) / 2 + cv::Point(0, h / 40), d.body.size() / 2,
                0.3);
    kit::panel(scene, d.body, d.body.width / 60.0, cv::Scalar(35, 35, 40));
    // Centred on the canvas, three quarters as wide as the screen. It spans roughly 86 to 95
    // percent of the height.
    const cv::Rect keys(w / 2 - d.screen.width * 3 / 8, h * 86 / 100, d.screen.width * 3 / 4,
                        h / 11);
    kit::panel(scene, keys, h / 100.0, cv::Scalar(215, 218, 220));
    const int key = std::max(2, keys.height / 5);
    // A key is drawn if it fits whole. With a keyboard 100 high the keys are 20 and the step 25,
    // so rows start at 10, 35 and 60, and one at 85 would run over. The floor of 2 on the key size
    // keeps the step above zero.
    for (int y = keys.y + key / 2; y + key <= keys.br().y; y += key + key / 4) {
      for (int x = keys.x + key / 2; x + key <= keys.br().x - key / 2; x += key + key / 4) {
        cv::rectangle(scene, cv::Rect(x, y, key, key), cv::Scalar(175, 178, 182), -1);
      }
    }
  }
  kit::polygon(scene, d.glass, cv::Scalar(20, 20, 20));
  return scene;
}

cv::Mat device_mask(const DrawContext& context, const efx::WindowScene& room,
                    const efx::Quad& screen, double body) {
  const Device d = device_of(context, room, screen, body);
  cv::Mat mask = kit::front(d.size);
  kit::open_polygon(mask, d.glass);
  if (room.canvas.hd.w == room.canvas.hd.h) {
    fingers(mask, d, cv::Scalar::all(255), 0);
  }
  return mask;
}

// A newspaper page lying slanted on a table, and a blackboard on a wall.
cv::Mat newspaper_page(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kNewspaper, context).size);
  cv::Mat scene = kit::wood(size);
  const std::vector<cv::Point> page = projected(kNewspaperPage, context);
  const int side = std::max(64, size.width / 2);
  // A flat page in the proportion 3 to 4, drawn upright and then warped onto the quad like the
  // puzzle board.
  cv::Mat paper = kit::paper({side, side * 4 / 3}, cv::Scalar(215, 228, 232), 0);
  // Columns of text around the picture: grey lines.
  for (int y = side / 20; y < paper.rows; y += std::max(3, side / 60)) {
    for (int c = 0; c < 3; ++c) {
      // With `side` at 600 the columns start at 30, 230 and 430 and are 160 wide, which leaves
      // gaps of 40. The middle column is skipped between a sixth and five sixths of the page's
      // height, so its lines show at the top and bottom.
      const int x0 = side / 20 + c * side / 3;
      if (y > paper.rows / 6 && y < paper.rows * 5 / 6 && c == 1) {
        continue;
      }
      cv::line(paper, {x0, y}, {x0 + side / 3 - side / 15, y}, cv::Scalar(150, 150, 150), 1);
    }
  }
  const cv::Point2f from[] = {{0, 0},
                              {static_cast<float>(paper.cols), 0},
                              {static_cast<float>(paper.cols), static_cast<float>(paper.rows)},
                              {0, static_cast<float>(paper.rows)}};
  cv::Point2f to[4];
  for (int i = 0; i < 4; ++i) {
    to[i] = page[static_cast<std::size_t>(i)];
  }
  cv::Mat warped;
  cv::warpPerspective(paper, warped, cv::getPerspectiveTransform(from, to), size);
  cv::Mat where(size, CV_8UC1, cv::Scalar(0));
  cv::fillConvexPoly(where, page, cv::Scalar(255), cv::LINE_AA);
  warped.copyTo(scene, where);
  return scene;
}

cv::Mat newspaper_mask(const DrawContext& context) {
  cv::Mat mask = kit::front(kit::pixels(canvas_for(kNewspaper, context).size));
  kit::open_polygon(mask, projected(kNewspaperPage, context));
  return mask;
}

cv::Mat blackboard(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kChalkboard, context).size);
  cv::Mat scene = kit::bricks(size, size.height / 20.0);
  const std::vector<cv::Point> board = projected(kChalkboardBoard, context);
  kit::polygon(scene, grown(board, 1.08), cv::Scalar(40, 80, 120));
  kit::polygon(scene, board, cv::Scalar(60, 75, 55));
  cv::Mat chalk = kit::noise(size, 14, 2, 5);
  cv::Mat region(size, CV_8UC1, cv::Scalar(0));
  cv::fillConvexPoly(region, board, cv::Scalar(255), cv::LINE_AA);
  cv::Mat chalk8;
  // The shift by 20 keeps noise down to -20 from being cut to 0 on the way to 8 bits, so both its
  // lighter and its darker grains survive.
  chalk.convertTo(chalk8, CV_8U, 1, 20);
  cv::Mat chalk3;
  cv::cvtColor(chalk8, chalk3, cv::COLOR_GRAY2BGR);
  // Adds light inside the board alone, through the stencil. Sums above 255 stop there instead of
  // wrapping round.
  cv::add(scene, chalk3, scene, region);
  // A ledge with a piece of chalk, in front of the board's lower edge.
  const cv::Rect ledge(board[3].x, board[3].y - size.height / 60, board[2].x - board[3].x,
                       size.height / 30);
  // The ledge runs between the board's lower corners and straddles the lower edge: at a height of
  // 1200 it starts 20 above it and is 40 tall. `blackboard_mask` closes the same rectangle, so the
  // two must be changed together.
  kit::panel(scene, ledge, 2, cv::Scalar(30, 60, 100));
  kit::panel(
      scene,
      {ledge.x + ledge.width / 5, ledge.y - ledge.height / 2, ledge.width / 14, ledge.height / 2},
      2, cv::Scalar(240, 240, 240));
  return scene;
}

cv::Mat blackboard_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(canvas_for(kChalkboard, context).size);
  cv::Mat mask = kit::front(size);
  const std::vector<cv::Point> board = projected(kChalkboardBoard, context);
  kit::open_polygon(mask, board);
  kit::close_rect(
      mask, {board[3].x, board[3].y - size.height / 60, board[2].x - board[3].x, size.height / 30});
  return mask;
}

// The glasses picture: its lens squares are "hd" pixels of a picture 2624 x 1934, drawn at the
// preset's scale.
constexpr efx::Size kGlassesHd{2624, 1934};

cv::Mat glasses_base(const DrawContext& context, cv::Scalar frame, cv::Scalar lens,
                     cv::Scalar ground) {
  const double s = efx::scale_of(context.preset);
  // The size comes from the fixed picture and the preset's scale, not from a scene's canvas. The
  // lens quads go through the same scale in `projected`, so they keep their place in the picture.
  const cv::Size size = kit::pixels({kGlassesHd.w * s, kGlassesHd.h * s});
  cv::Mat picture(size, CV_8UC3, ground);
  // At a scale of 0.5 the picture is 1312 x 967 and the rim 45.
  const int rim = std::max(2, static_cast<int>(90 * s));
  for (const efx::Quad& quad : kSunglassesLenses) {
    // Each lens quad is reduced to its upright box. The frame is painted around it as a solid
    // panel and the lens over it, leaving the rim.
    const cv::Rect r = cv::boundingRect(projected(quad, context));
    kit::panel(picture, {r.x - rim, r.y - rim, r.width + 2 * rim, r.height + 2 * rim},
               r.width / 4.0, frame);
    kit::panel(picture, r, r.width / 5.0, lens);
  }
  const cv::Rect left = cv::boundingRect(projected(kSunglassesLenses[0], context));
  const cv::Rect right = cv::boundingRect(projected(kSunglassesLenses[1], context));
  // The bridge fills the gap from the right edge of lens 0 to the left edge of lens 1, so the
  // table has to list the left lens first.
  cv::rectangle(picture, {left.br().x, left.y + left.height / 6},
                {right.x, left.y + left.height / 6 + rim}, frame, -1);
  return picture;
}

cv::Mat sunglasses(const DrawContext& context) {
  cv::Mat picture = glasses_base(context, cv::Scalar(25, 25, 30), cv::Scalar(215, 205, 200),
                                 cv::Scalar(255, 255, 255));
  // A highlight across each lens.
  for (const efx::Quad& quad : kSunglassesLenses) {
    const cv::Rect r = cv::boundingRect(projected(quad, context));
    cv::line(picture, {r.x + r.width / 5, r.y + r.height / 3},
             {r.x + r.width / 3, r.y + r.height / 6}, cv::Scalar(255, 255, 255),
             std::max(1, r.width / 30), cv::LINE_AA);
  }
  return picture;
}

cv::Mat sunglasses_lens_mask(const DrawContext& context) {
  // White but for the lenses, which opens them and leaves the frame in front. Using `glasses_base`
  // with other colours makes the masks fit the drawn glasses pixel for pixel.
  return glasses_base(context, cv::Scalar::all(255), cv::Scalar::all(0), cv::Scalar::all(255));
}

cv::Mat sunglasses_mask(const DrawContext& context) {
  // Frame, bridge and lenses are all black here, so the glasses stand out as one shape against
  // white.
  return glasses_base(context, cv::Scalar::all(0), cv::Scalar::all(0), cv::Scalar::all(255));
}

}  // namespace

// Binds each name to a function that draws at whatever preset the context holds. A scene and its
// masks are registered separately and share no picture; they fit because both derive their
// geometry from the same table and the same context.
void add_window_drawings(Drawings& drawings) {
  drawings.add("tv_stack", [](const DrawContext& c) {
    return screens_scene(c, kTvsStack, kTvsStackScreens, cv::Scalar(90, 70, 60));
  });
  drawings.add("tv_stack_mask",
               [](const DrawContext& c) { return screens_mask(c, kTvsStack, kTvsStackScreens); });
  drawings.add("tv_room", [](const DrawContext& c) {
    return screens_scene(c, kTvs, kTvsScreens, cv::Scalar(70, 90, 120));
  });
  drawings.add("tv_room_mask",
               [](const DrawContext& c) { return screens_mask(c, kTvs, kTvsScreens); });
  drawings.add("film", film);
  drawings.add("film_mask", film_mask);
  drawings.add("round_stencil", round_stencil);
  drawings.add("cross_puzzle", cross_puzzle_scene);
  drawings.add("cross_puzzle_mask", cross_puzzle_mask);
  drawings.add("two_pieces", two_pieces_scene);
  drawings.add("two_pieces_mask1", two_pieces_mask1);
  drawings.add("two_pieces_mask2", two_pieces_mask2);
  drawings.add("puzzle_build", puzzle_build_scene);
  drawings.add("puzzle_build_mask", puzzle_build_mask);
  drawings.add("last_piece", last_piece_scene);
  drawings.add("last_piece_mask", last_piece_mask);
  drawings.add("last_piece_mask2", last_piece_mask2);
  drawings.add("puzzle_build_2", puzzle_build_2_scene);
  drawings.add("puzzle_build_2_mask", puzzle_build_2_mask);
  drawings.add("wall_frame", wall_frame_scene);
  drawings.add("wall_frame_mask", wall_frame_mask);
  drawings.add("gallery", gallery);
  // Names count from 1 and the table from 0, so "gallery_mask1" opens panel 0. The index is
  // captured by value because the function is called after the loop variable is gone.
  for (std::size_t i = 0; i < kSplitDetailsPanels.size(); ++i) {
    drawings.add("gallery_mask" + std::to_string(i + 1),
                 [i](const DrawContext& c) { return panel_mask(c, i); });
  }
  drawings.add("stone_wall", stone_wall);
  for (std::size_t i = 0; i < kPiecesRects.size(); ++i) {
    drawings.add("stone_wall_mask" + std::to_string(i + 1),
                 [i](const DrawContext& c) { return inset_mask(c, i); });
  }
  drawings.add("geometry", geometry_scene);
  drawings.add("geometry_colour_mask", geometry_colour_mask);
  drawings.add("geometry_light", geometry_light);
  drawings.add("plaster_wall", plaster_wall);
  // Counts the surfaces that have a mask, not the table's rows, so the names have no gaps: if the
  // second of three surfaces has none, the first and third become masks 1 and 2.
  int surface = 0;
  for (const WallSurface& part : kWallInterventionSurfaces) {
    if (!part.mask.empty()) {
      drawings.add("plaster_wall_mask" + std::to_string(++surface),
                   [quad = part.quad](const DrawContext& c) { return surface_mask(c, quad); });
    }
  }
  drawings.add("facets", facets);
  drawings.add("facets_border", facets_border);
  drawings.add("facets_light", facets_light);
  drawings.add("facets_texture", facets_texture);
  drawings.add("sketch_pad", sketch_pad);
  drawings.add("sketch_pad_mask", sketch_pad_mask);
  drawings.add("phone", [](const DrawContext& c) {
    // The fraction for the casing is repeated in the mask's entry and must be the same there,
    // because the fingers are placed from the casing. The computer uses a thinner one.
    return device(c, kSketchPhone, kSketchPhoneQuad, 0.08);
  });
  drawings.add("phone_mask", [](const DrawContext& c) {
    return device_mask(c, kSketchPhone, kSketchPhoneQuad, 0.08);
  });
  drawings.add("computer", [](const DrawContext& c) {
    return device(c, kSketchComputer, kSketchComputerQuad, 0.04);
  });
  drawings.add("computer_mask", [](const DrawContext& c) {
    return device_mask(c, kSketchComputer, kSketchComputerQuad, 0.04);
  });
  drawings.add("newspaper_page", newspaper_page);
  drawings.add("newspaper_mask", newspaper_mask);
  drawings.add("blackboard", blackboard);
  drawings.add("blackboard_mask", blackboard_mask);
  drawings.add("sunglasses", sunglasses);
  drawings.add("sunglasses_lens_mask", sunglasses_lens_mask);
  drawings.add("sunglasses_mask", sunglasses_mask);
}

}  // namespace host
