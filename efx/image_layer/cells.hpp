// Cells: the picture rebuilt from regions that follow its forms: leaded glass, low-poly facets
// and mosaic stones. Each gives an 8-bit colour picture of the source's size; regions meet
// without cracks and their borders are anti-aliased. The same picture gives the same cells.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class CellOps {
 public:
  virtual ~CellOps() = default;

  // Stained glass: panes grown from seeds by a watershed on the picture's colours, so that the
  // lead settles on its edges, each pane of its mean colour made richer. `edges`: the detail,
  // panes across the picture's longer side (1..2000; 30 gives bold glass). `enable_shading` 1
  // gives each pane a bevel towards the lead and a sheen; 0 flat panes.
  virtual void stained_glass(Handle src, Handle dst, double edges, int enable_shading) = 0;
  // Optional. Low-poly facets: Delaunay triangles between points on the picture's lines and a
  // loose grid of about `edges` points across its longer side (1..2000), each of the colour
  // beneath it. `enable_shading` 1 lights each facet as a plane tilted by the picture's light
  // (from the top left); 0 flat facets.
  virtual void polygonal(Handle src, Handle dst, double edges, int enable_shading) = 0;
  // A mosaic: small, nearly square stones, about 48 across the longer side, each of the mean
  // colour beneath it and a little lighter or darker than its neighbours, set in dark grout.
  virtual void mosaic2(Handle src, Handle dst) = 0;
};

}  // namespace efx
