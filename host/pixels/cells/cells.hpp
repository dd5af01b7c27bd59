// Cells: a picture cut into regions that follow its forms (watershed cells grown from seeds) or
// into triangles between points (Delaunay), with what the renderers of glass, tiles and facets
// need of them: mean colours and the distance to the nearest border.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

#include "host/pixels/placement.hpp"

namespace host::pixels {

struct Cells {
  cv::Mat labels;  // CV_32S, 0..count-1 for every pixel: the cell's index in the whole grid
  cv::Mat border;  // CV_32F, distance to the nearest border between cells, pixels
  int count = 0;
};

// Seeds on a grid `spacing` pixels apart, each moved by up to `jitter` (0..1) of the spacing,
// hashed from its grid position: the same seeds every time.
std::vector<cv::Point2f> grid_seeds(cv::Size size, double spacing, double jitter);

// The seeds of `grid_seeds` laid over the whole picture of `place` that lie within `reach`
// pixels of a piece of `size` at its origin, in the piece's coordinates (those beyond its edge
// moved onto it), with the index of each in the whole grid (row by row) and the grid's count.
struct Seeds {
  std::vector<cv::Point2f> at;
  std::vector<int> index;
  int count = 0;
};
Seeds grid_seeds_near(const Placement& place, cv::Size size, double spacing, double jitter,
                      double reach);

// Cells grown from `seeds`, about `spacing` pixels apart, by a compact watershed on the
// picture's gradient: whole and round where it is calm, their borders on its edges. Each cell
// is labelled with its seed's index.
Cells watershed_cells(const cv::Mat& picture, const Seeds& seeds, double spacing);

// The Voronoi cells of the seeds of `grid_seeds(place.whole, spacing, jitter)` over a piece of
// `size` at `place.origin`, with exact distances to the borders; fast, for small even tiles.
Cells voronoi_cells(const Placement& place, cv::Size size, double spacing, double jitter);

// The mean colour of `picture` (8-bit, 3 channels) over every cell, of its pixels within the
// whole picture of `place` (a piece may reach past its edge).
std::vector<cv::Vec3f> cell_means(const cv::Mat& picture, const Cells& cells,
                                  const Placement& place);

// The Delaunay triangles of `points` inside a picture of `size` (its corners are added).
std::vector<std::array<cv::Point2f, 3>> delaunay_triangles(cv::Size size,
                                                           std::vector<cv::Point2f> points);

}  // namespace host::pixels
