// Pictures rebuilt from cells: leaded glass, low-poly facets and mosaic tiles.
#pragma once

#include <opencv2/core.hpp>

#include "host/pixels/placement.hpp"

namespace host::pixels {

// Leaded glass: watershed cells about longer side / `cells_across` wide, each a pane of its mean
// colour made richer, between dark lead lines; `shaded` gives each pane a bevel and a sheen.
// The panes are laid over the whole picture of `place`, `picture` the piece at its origin.
cv::Mat leaded_glass(const cv::Mat& picture, double cells_across, bool shaded,
                     const Placement& place);

// Low-poly facets: Delaunay triangles between points on the picture's edges and on a loose grid
// of about `cells_across` points across the longer side, each of the colour beneath it;
// `shaded` lights each facet as a plane tilted by the picture's light.
cv::Mat facets(const cv::Mat& picture, double cells_across, bool shaded);

// Mosaic tiles: small, nearly square stones of the picture's colours set in dark grout, laid
// over the whole picture of `place`. Where that whole picture is given as `whole`, the stones
// that cross the piece's edge take their colour from all of it beneath them.
cv::Mat tesserae(const cv::Mat& picture, const Placement& place, const cv::Mat& whole);

}  // namespace host::pixels
