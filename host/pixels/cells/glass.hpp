// Pictures rebuilt from cells: leaded glass, low-poly facets and mosaic tiles.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// Leaded glass: watershed cells about longer side / `cells_across` wide, each a pane of its mean
// colour made richer, between dark lead lines; `shaded` gives each pane a bevel and a sheen.
cv::Mat leaded_glass(const cv::Mat& picture, double cells_across, bool shaded);

// Low-poly facets: Delaunay triangles between points on the picture's edges and on a loose grid
// of about `cells_across` points across the longer side, each of the colour beneath it;
// `shaded` lights each facet as a plane tilted by the picture's light.
cv::Mat facets(const cv::Mat& picture, double cells_across, bool shaded);

// Mosaic tiles: small, nearly square stones of the picture's colours set in dark grout.
cv::Mat tesserae(const cv::Mat& picture);

}  // namespace host::pixels
