/*
 * Paints a picture, or one piece of a larger one, as shaded tiles on grout. The grid and the tile
 * hash are counted in the whole picture, so pieces made separately agree on tile edges and
 * brightness. The output starts as solid grout and each tile paints its face over it, so a skipped
 * tile stays grout. Rows of tiles run in parallel without clashing, since neighbouring cells share
 * an edge and do not overlap.
 */
#include "host/pixels/mosaic.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/contours/contours.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat mosaic(const cv::Mat& src, double tile, double grout, double grout_level,
               const Placement& place, const cv::Mat& whole) {
  const cv::Mat colour = as_kind(src, 3, CV_8U);
  const double t = std::max(1.0, tile);
  // The grid's columns and rows that cross the piece, counted in the whole picture.
  const int first_column = static_cast<int>(std::floor(place.origin.x / t));
  const int first_row = static_cast<int>(std::floor(place.origin.y / t));
  const int columns =
      static_cast<int>(std::ceil(std::min(place.origin.x + colour.cols, place.whole.width) / t));
  const int rows =
      static_cast<int>(std::ceil(std::min(place.origin.y + colour.rows, place.whole.height) / t));
  // A cell's edge in the whole picture, then in the piece.
  const auto edge = [&](int k, int limit, int from) {
    // Each edge is rounded from k * t by itself, so errors do not add up: t = 2.5 gives edges 0,
    // 3, 5, 8. The limit cuts the last tile at the whole picture's border.
    return std::min(limit, static_cast<int>(std::lround(k * t))) - from;
  };
  const cv::Rect piece({0, 0}, colour.size());
  cv::Mat out(colour.size(), CV_8UC3, cv::Scalar::all(std::clamp(grout_level, 0.0, 255.0)));
  const double g = std::clamp(grout, 0.0, t / 2);
  cv::parallel_for_(cv::Range(first_row, std::max(first_row, rows)), [&](const cv::Range& range) {
    for (int j = range.start; j < range.end; ++j) {
      for (int i = first_column; i < columns; ++i) {
        const cv::Rect cell(cv::Point(edge(i, place.whole.width, place.origin.x),
                                      edge(j, place.whole.height, place.origin.y)),
                            cv::Point(edge(i + 1, place.whole.width, place.origin.x),
                                      edge(j + 1, place.whole.height, place.origin.y)));
        const cv::Rect seen = cell & piece;
        if (cell.empty() || seen.empty()) {
          continue;
        }
        // The cell is relative to the piece, so the origin is added back to read `whole`, which
        // must have the size `place.whole`.
        const cv::Scalar mean = whole.empty()
                                    ? cv::mean(colour(seen))
                                    : cv::mean(as_kind(whole(cell + place.origin), 3, CV_8U));
        const double jitter =
            0.94 + 0.12 * hashed(static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(j), 3);
        // The glazed face: the cell less half the grout on every side.
        const int inset = static_cast<int>(std::lround(g / 2));
        // Tile 2 with grout 1 gives inset lround(0.5) = 1 and a face 0 wide, which is skipped.
        const cv::Rect face(cell.x + inset, cell.y + inset, cell.width - 2 * inset,
                            cell.height - 2 * inset);
        if (face.width <= 0 || face.height <= 0) {
          continue;
        }
        const cv::Rect laid = face & piece;
        for (int y = laid.y; y < laid.y + laid.height; ++y) {
          cv::Vec3b* row = out.ptr<cv::Vec3b>(y);
          // Measured over the full face, not its visible part, so the shading runs on across a
          // piece's border.
          const double v = (y - face.y + 0.5) / face.height;
          for (int x = laid.x; x < laid.x + laid.width; ++x) {
            const double u = (x - face.x + 0.5) / face.width;
            const double light = jitter * (1.08 - 0.16 * (u + v) / 2);
            for (int c = 0; c < 3; ++c) {
              row[x][c] = cv::saturate_cast<uchar>(mean[c] * light);
            }
          }
        }
      }
    }
  });
  return like(out, src);
}

}  // namespace host::pixels
