// Cells: a picture cut into regions that follow its forms (watershed cells grown from seeds) or
// into triangles between points (Delaunay), with what the renderers of glass, tiles and facets
// need of them: mean colours and the distance to the nearest border.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace host::pixels {

struct Cells {
  cv::Mat labels;  // CV_32S, 0..count-1 for every pixel
  cv::Mat border;  // CV_32F, distance to the nearest border between cells, pixels
  int count = 0;
};

// Seeds on a grid `spacing` pixels apart, each moved by up to `jitter` (0..1) of the spacing,
// hashed from its grid position: the same seeds every time.
std::vector<cv::Point2f> grid_seeds(cv::Size size, double spacing, double jitter);

// Cells grown from `seeds`, about `spacing` pixels apart, by a compact watershed on the
// picture's gradient: whole and round where it is calm, their borders on its edges.
Cells watershed_cells(const cv::Mat& picture, const std::vector<cv::Point2f>& seeds,
                      double spacing);

// The Voronoi cells of `seeds` laid on a grid `spacing` apart (as `grid_seeds` makes them), with
// exact distances to the borders; fast, for small even tiles.
Cells voronoi_cells(cv::Size size, double spacing, double jitter);

// The mean colour of `picture` (8-bit, 3 channels) over every cell.
std::vector<cv::Vec3f> cell_means(const cv::Mat& picture, const Cells& cells);

// The Delaunay triangles of `points` inside a picture of `size` (its corners are added).
std::vector<std::array<cv::Point2f, 3>> delaunay_triangles(cv::Size size,
                                                           std::vector<cv::Point2f> points);

}  // namespace host::pixels
