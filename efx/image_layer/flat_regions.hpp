// Regions: the picture reduced to flat colour regions, boxes or cartoon cels.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class FlatRegionOps {
 public:
  virtual ~FlatRegionOps() = default;

  // Flat colour regions: the picture smoothed at its edges and its colours gathered into
  // `colors` flat colours (2..64, by k-means), specks merged into their surroundings. Between
  // regions whose colours differ by more than `thresh` (0..442, the distance in RGB levels;
  // below 0 none) an outline is drawn in `colour`; `otsu` 1 takes that threshold from the
  // picture itself (Otsu's method over the differences at the borders). Into `dst`, at the size
  // of `src`.
  virtual void segment(Handle src, Handle dst, double thresh, double colors, int otsu,
                       Colour colour) = 0;
  // Boxes: the picture split like a quadtree into boxes until each is calm, the grey levels
  // inside varying by no more than `thresh` (standard deviation, 0..128; boxes stop at 4
  // pixels). Each box is filled with its mean colour, posterised to `colors` levels a channel
  // (2..256), inset by `gap` pixels (0..20) so that what `dst` holds shows between boxes, and
  // with `drawcont` 1 outlined `thickness` pixels wide (0.5..10) in `line` (boxes under six
  // line widths across stay unlined). `otsu` 1 splits a box
  // at the Otsu threshold of its grey levels along its longer side instead of at its middle,
  // so that box edges follow the picture's. Drawn over `dst`, which keeps its size.
  virtual void boxes(Handle src, Handle dst, double thresh, double colors, int drawcont, double gap,
                     double thickness, Colour line, int otsu) = 0;
  // A cartoon: edge-preserving smoothing, the light gathered into flat cels, bold dark lines.
  // `line_size`: width of the lines, pixels (0 none, 1..10). `shadow_intensity` 0..1: how much
  // deeper the darker cels are made (0 plain cels). Colour, 8-bit, at the size of `src`.
  virtual void cartoonize(Handle src, Handle dst, double line_size, double shadow_intensity) = 0;
};

}  // namespace efx
