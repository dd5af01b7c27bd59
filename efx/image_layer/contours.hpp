// Contour drawings: the photo's lines, traced from its edges, drawn over a canvas in eight
// manners. Every drawer keeps the canvas's size and content and draws over it in place; a flat
// photo has no lines and leaves the canvas bare. The same photo gives the same drawing.
#pragma once

#include <array>

#include "efx/image_layer/types.hpp"

namespace efx {

// Where a drawer takes the colour of each stroke.
enum class PenColours {
  pen = 0,     // the pen's colour
  random = 1,  // a bright colour of its own for every stroke
  photo = 2,   // the photo's colour under the stroke, deepened so that it shows
};

struct ContourPen {
  // How much of the photo is traced, 0..255: edges whose strength is above 255 - `level` grey
  // levels per pixel (of the photo smoothed at 1/700 of its longer side) become lines. 0 keeps
  // only the strongest edges, 255 traces every faint one.
  double level = 200;
  // Width of the lines, pixels (from 0.5; fractional widths are drawn faithfully: a line
  // thinner than a pixel is a pixel wide and as faint as the share of the pixel it covers).
  double thickness = 2;
  Colour colour;  // the pen's colour, used with `PenColours::pen`
  PenColours colours = PenColours::photo;
};

// How the stroke drawers build their strokes from the traced lines.
struct ContourStrokes {
  double iters = 1;       // strokes laid over each line, 1..20 (below 1 counts as 1)
  double gap = 8;         // spacing of a stroke's points along the line; its unit is each op's
  double segments = 4;    // pieces per stroke, 1..64 (below 1 counts as 1)
  double noise = 0;       // jitter of a stroke's points, pixels, 0..20
  double minstroke = 10;  // lines shorter than this are left out, pixels
  double grade = 0;       // 0..1: how much a stroke thins towards its ends (pen pressure)
};

// Five sprites with alpha (4 channels); a place may repeat another's handle.
using SpriteSet = std::array<Handle, 5>;

// The shapes that `draw_contours_shape` lays along the lines.
enum class ContourShape { circle = 0, square = 1, triangle = 2 };

class ContourOps {
 public:
  virtual ~ContourOps() = default;

  // Plain lines along the photo's edges, `pen.thickness` wide.
  virtual void draw_contours(Handle src, Handle canvas, const ContourPen& pen) = 0;
  // Shapes strung along the lines, `step` pixels apart (from 1; below 1 is raised to 1), each
  // as wide as the larger of 3 line widths and 0.9 `step`; squares and triangles turn with the
  // line. `fill` -1 fills them; any other value outlines them half a line width thick.
  virtual void draw_contours_shape(Handle src, Handle canvas, const ContourPen& pen, double step,
                                   ContourShape shape, int fill) = 0;
  // Smooth curves (Bezier pieces through points `strokes.gap` pixels apart, from 1), each
  // stroke `strokes.segments` pieces long; `iters` strokes per piece, each jittered afresh,
  // give a sketchy line.
  virtual void draw_contours_bezier(Handle src, Handle canvas, const ContourPen& pen,
                                    const ContourStrokes& strokes) = 0;
  // Straight chords between corners with round nodes: a polygon drawing. `strokes.gap` here is
  // the detail, corners per 256 pixels of line (1..256: 256 a corner every pixel, 8 one every
  // 32 pixels; below 1 is raised to 1). Every further stroke of `iters` is thinner by `grade`.
  virtual void draw_contours_poly(Handle src, Handle canvas, const ContourPen& pen,
                                  const ContourStrokes& strokes) = 0;
  // Short overlapping strokes that trace the lines as a hand does: each `strokes.segments`
  // points `strokes.gap` pixels apart (from 1), started every half stroke, shifted across the
  // line by up to `noise` pixels, always a little tapered, and translucent, so that they
  // darken where they cross as pencil does.
  virtual void draw_contours_trace(Handle src, Handle canvas, const ContourPen& pen,
                                   const ContourStrokes& strokes) = 0;
  // Polygon lines with sprites stamped on their corners, turned along the line and tinted by the
  // pen. `strokes.gap` is the detail, corners per 256 pixels (as in `draw_contours_poly`); the
  // sprites change every `segments` corners and shrink towards a line's ends by `grade`;
  // `overlap` 0..0.95 is the share of a sprite's size by which two stamps may overlap.
  virtual void draw_contours_poly_png(Handle src, Handle canvas, const ContourPen& pen,
                                      const ContourStrokes& strokes, const SpriteSet& sprites,
                                      double overlap) = 0;
  // Dashed cut-out lines along the photo's lines, dashes `line_dash` pixels long (from 1) with
  // gaps two thirds as long; on the corners (the detail `strokes.gap` as in
  // `draw_contours_poly`) a sprite appears with the chance `showchance` (0..1), turned along the
  // line, at least (1 - `overlap`) sprite sizes from the last.
  virtual void draw_contours_cuthere(Handle src, Handle canvas, const ContourPen& pen,
                                     const ContourStrokes& strokes, const SpriteSet& sprites,
                                     double overlap, double showchance, double line_dash) = 0;
  // String art: pins `gap` pixels apart along the lines (from 2; at most 700 pins, spread wider
  // over all the lines where they would take more), the sprite
  // `pin` (4 channels) stamped on each, and `iters` threads strung pin to pin, each to the pin
  // whose thread covers the most of the photo's darkness not yet covered (its light, for a light
  // thread in the pen's colour on a dark board). `noise` 0..1 lets a
  // thread stray from the best pin. Threads are `pen.thickness` hairlines wide, translucent.
  virtual void draw_contours_string(Handle src, Handle canvas, Handle pin, const ContourPen& pen,
                                    double iters, double gap, double noise) = 0;
};

}  // namespace efx
