// Sketch: pencil, ink and line drawings of a picture.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class SketchOps {
 public:
  virtual ~SketchOps() = default;

  // Black-and-white pencil sketch, three-channel: outlines from the grey picture dodged by its
  // blurred negative, shaded by pencil strokes that run along the forms, denser where the photo
  // is darker. `size`: width of the pencil, the blur's sigma in pixels (1..30), which also sets
  // the strokes' length; `amplitude`: darkness of the lines and strokes, a power on the sketch
  // (0.5 light .. 5 heavy; 1 plain).
  virtual void sketch_bw(Handle src, Handle dst, double size, double amplitude) = 0;
  // Glowing fibres: the picture smeared along `orientations` directions (1..16, evenly over half
  // a turn) by oriented blurs `length` pixels long (1..300) and `thickness` pixels wide (0.5..20;
  // below 1 a one-pixel thread that glows by that share).
  // Where one direction stands out from the others the picture glows along it, by `amplitude`
  // (0..5; 0 leaves only the smear); `bright_boost` (0..3) lifts the light of the fibres.
  // Colour, same depth.
  virtual void rodilius(Handle src, Handle dst, double orientations, double length,
                        double thickness, double amplitude, double bright_boost) = 0;
  // Straight lines of the picture drawn over `dst`, which keeps its size and content: edges by
  // Canny between the thresholds `low` and `high` (0..255 on the grey picture, counted on one
  // 512 pixels long), straight segments fitted along them, drawn anti-aliased `thickness`
  // pixels wide (1..50) in `colour`. A picture gives the same lines at any size.
  virtual void houghsketch(Handle src, Handle dst, double low, double high, double thickness,
                           Colour colour) = 0;
};

}  // namespace efx
