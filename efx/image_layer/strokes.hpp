// Strokes: the picture painted or drawn with strokes that follow its forms, along an edge
// tangent flow (Kang), coarse to fine (Hertzmann) and anti-aliased.
#pragma once

#include <array>
#include <string>

#include "efx/image_layer/types.hpp"

namespace efx {

// How the dabs of `impressionist` are turned, by the codes of classic brush-painting filters.
enum class Orientation {
  value = 0,     // by the brightness under the dab: dark and light areas lean opposite ways
  radius = 1,    // by the distance from the centre: rings of direction
  random = 2,    // hashed from the position
  radial = 3,    // towards the centre, like rays
  flowing = 4,   // along a smooth field of swirls
  hue = 5,       // by the hue under the dab
  adaptive = 6,  // along the picture's edges
};

// Brush tips drawn by code.
enum class BrushPreset { round, flat, bristle, dry, chalk, knife };

struct ImpressionistSettings {
  std::string path;  // a folder of brush pictures: `<preset>.png` there (lower case) takes the
                     // place of the drawn tip; empty or missing: the drawn tip
  BrushPreset preset = BrushPreset::bristle;
  double size = 16;    // length of a dab, pixels (2..200); its width is a third of that
  double density = 2;  // how often the picture is covered with dabs, 0.1..10
  Orientation orientation = Orientation::adaptive;
};

// Pen hairs: thin curved strokes along the flow, where the picture has edges or dark tones.
struct HairSettings {
  bool same_colour = false;   // true: every hair in the pen colour; false: in the photo's colour
  Colour pen;                 // the hairs' colour when `same_colour`
  Colour background;          // the paper
  double spacing = 10;        // between the hairs' seeds, pixels (1..50): lower draws more hairs
  double max_curviness = 30;  // the most a hair turns per pixel, degrees (1..90)
  double sensitivity = 128;   // 0..255: a hair grows where the edge strength or darkness
                              // (0..255) exceeds 255 - sensitivity
  double max_fill = 0.5;      // 0..1: how much extra hatching the darkest tones get
  double max_end = 40;        // the longest hair, pixels (2..400)
  double max_gap = 3;         // pixels a hair may run on where the picture gives it no reason
};

// One layer of sprite strokes of `sbr`.
struct SpriteLayer {
  double threshold = 30;  // mean colour error (0..255) above which a cell is repainted
  double sparseness = 0;  // 0..50: 0 paints every cell that needs it, 50 none
  double width = 12;      // stroke width, pixels (1..200)
  double rotation = 10;   // random turn of each stroke, degrees (0..180)
  double noise = 0.2;     // random shift of each stroke, a share of its width (0..2)
  double colour = 0.05;   // random change of each stroke's colour, a share of 255 (0..1)
};

struct SpriteStrokeSettings {
  double strokes_per_cell = 1;  // strokes laid per grid cell, 1..4
  double highlight = 0.3;       // 0..1: how strongly the highlight sprites lighten each stroke
  SpriteLayer fine;             // the second, finer layer
  SpriteLayer coarse;           // the first layer, over the paper
};

class StrokeOps {
 public:
  virtual ~StrokeOps() = default;

  // Brush dabs of the picture's colours, straight, `settings.size` long, turned by the
  // orientation, over a softened copy of the picture so that no paper shows. `dst` may be `src`.
  virtual void impressionist(Handle src, Handle dst, const ImpressionistSettings& settings) = 0;
  // Pen hairs of the picture on a paper of the background colour, into `dst` (colour, the size
  // of `src`).
  virtual void strokes(Handle src, Handle dst, const HairSettings& settings) = 0;
  // Paints `src` onto `canvas` (which keeps its size and what it holds shows through where no
  // stroke lands) in two layers of strokes, coarse then fine, each stroke a curve along the flow
  // swept with one of the three `sprites` (colour with alpha: the alpha is the paint) and
  // lightened by the matching one of the `highlights` (their alpha).
  virtual void sbr(Handle src, Handle canvas, const std::array<Handle, 3>& sprites,
                   const std::array<Handle, 3>& highlights,
                   const SpriteStrokeSettings& settings) = 0;
  // Dark hatching of the one-channel picture `src` onto the one-channel `dst` (white where no
  // stroke lands; it keeps its size): strokes of `sprite` (its alpha is the ink) along the flow,
  // where the darkness 255 - v exceeds `threshold` (0..255), the darker the more of them;
  // `density` 1..50 sets their spacing, from 50 (one stroke width) to 1 (fifty widths).
  virtual void bwsbr(Handle src, Handle dst, Handle sprite, double threshold, double density) = 0;
  // The picture smeared along its flow like wet paint, with the flow's streaks showing, into
  // `dst` (colour, the size of `src`).
  virtual void flow(Handle src, Handle dst) = 0;
  // The picture drawn onto `dst` (which keeps its size and shows where nothing is drawn) with
  // strokes whose brush is `texture` (its darkness, or its alpha, is the paint), along the flow,
  // coarse to fine.
  virtual void morph(Handle src, Handle dst, Handle texture) = 0;
};

}  // namespace efx
