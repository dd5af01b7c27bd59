#include "host/pixels/restoration/bilateral_grid.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/pixels/rounding.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

// A grid of cells `ss` pixels by `sr` values over one channel of values 0..`range`; each cell
// holds the sum of its values and their count.
struct Grid {
  int gw = 0, gh = 0, gr = 0;
  float inv_s = 1, inv_r = 1;
  std::vector<cv::Vec2f> cells;
  std::size_t at(int x, int y, int r) const {
    return (static_cast<std::size_t>(y) * gw + x) * gr + r;
  }
};

// Splats the channel into its grid and blurs the grid with a [1 4 6 4 1] kernel along its three
// axes.
Grid grid_of(const cv::Mat& in, double ss, double sr, double range) {
  Grid g;
  g.gw = static_cast<int>(std::ceil(in.cols / ss)) + 3;
  g.gh = static_cast<int>(std::ceil(in.rows / ss)) + 3;
  g.gr = static_cast<int>(std::ceil(range / sr)) + 3;
  const int gw = g.gw, gh = g.gh, gr = g.gr;
  const auto at = [&](int x, int y, int r) { return g.at(x, y, r); };
  g.cells.assign(static_cast<std::size_t>(gw) * gh * gr, cv::Vec2f(0, 0));
  std::vector<cv::Vec2f>& grid = g.cells;
  const float inv_s = g.inv_s = static_cast<float>(1 / ss);
  const float inv_r = g.inv_r = static_cast<float>(1 / sr);
  std::vector<int> cell_x(static_cast<std::size_t>(in.cols));
  for (int x = 0; x < in.cols; ++x) {
    cell_x[static_cast<std::size_t>(x)] = round_non_negative(x * inv_s) + 1;
  }
  for (int y = 0; y < in.rows; ++y) {
    const float* row = in.ptr<float>(y);
    const int gy = round_non_negative(y * inv_s) + 1;
    for (int x = 0; x < in.cols; ++x) {
      const int r = std::clamp(round_non_negative(row[x] * inv_r) + 1, 0, gr - 1);
      cv::Vec2f& cell = grid[at(cell_x[static_cast<std::size_t>(x)], gy, r)];
      cell[0] += row[x];
      cell[1] += 1;
    }
  }
  // The grid blurred along x, y and value in turn, line by line.
  const std::size_t strides[3] = {static_cast<std::size_t>(gr), static_cast<std::size_t>(gw) * gr,
                                  1};
  const int extents[3] = {gw, gh, gr};
  std::vector<cv::Vec2f> scratch(grid.size());
  for (int axis = 0; axis < 3; ++axis) {
    const std::size_t s = strides[axis];
    const int n = extents[axis];
    const std::size_t block = s * static_cast<std::size_t>(n);
    for (std::size_t start = 0; start < grid.size(); start += block) {
      for (std::size_t offset = 0; offset < s; ++offset) {
        const std::size_t base = start + offset;
        for (int pos = 0; pos < n; ++pos) {
          const std::size_t i = base + static_cast<std::size_t>(pos) * s;
          cv::Vec2f sum = 6 * grid[i];
          for (int k = 1; k <= 2; ++k) {
            const float c = k == 1 ? 4.0f : 1.0f;
            if (pos - k >= 0) {
              sum += c * grid[i - k * s];
            }
            if (pos + k < n) {
              sum += c * grid[i + k * s];
            }
          }
          scratch[i] = sum;
        }
      }
    }
    grid.swap(scratch);
  }
  return g;
}

// Reads the blurred grid back at every pixel, trilinearly.
void slice(const Grid& g, const cv::Mat& in, cv::Mat& out) {
  const int gr = g.gr;
  const float inv_s = g.inv_s, inv_r = g.inv_r;
  const std::vector<cv::Vec2f>& grid = g.cells;
  const auto at = [&](int x, int y, int r) { return g.at(x, y, r); };
  std::vector<float> fx(static_cast<std::size_t>(in.cols));
  std::vector<int> x0s(static_cast<std::size_t>(in.cols));
  for (int x = 0; x < in.cols; ++x) {
    const float f = x * inv_s + 1;
    x0s[static_cast<std::size_t>(x)] = static_cast<int>(f);
    fx[static_cast<std::size_t>(x)] = f - static_cast<float>(static_cast<int>(f));
  }
  cv::parallel_for_(cv::Range(0, in.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* row = in.ptr<float>(y);
      float* dst = out.ptr<float>(y);
      const float fy = y * inv_s + 1;
      const int y0 = static_cast<int>(fy);
      const float wy = fy - static_cast<float>(y0);
      for (int x = 0; x < in.cols; ++x) {
        const float fr = std::clamp(row[x] * inv_r + 1, 0.0f, gr - 2.0f);
        const int x0 = x0s[static_cast<std::size_t>(x)];
        const int r0 = std::min(static_cast<int>(fr), gr - 2);
        const float wx = fx[static_cast<std::size_t>(x)];
        const float wr = fr - static_cast<float>(r0);
        cv::Vec2f sum(0, 0);
        for (int dy = 0; dy < 2; ++dy) {
          for (int dx = 0; dx < 2; ++dx) {
            const float k = (dx ? wx : 1 - wx) * (dy ? wy : 1 - wy);
            const cv::Vec2f* cell = &grid[at(x0 + dx, y0 + dy, r0)];
            sum += k * ((1 - wr) * cell[0] + wr * cell[1]);
          }
        }
        dst[x] = sum[1] > 1e-6f ? sum[0] / sum[1] : row[x];
      }
    }
  });
}

}  // namespace

cv::Mat bilateral_grid(const cv::Mat& src, double sigma_s, double sigma_r) {
  const double unit = full_scale(src);
  cv::Mat f;
  src.convertTo(f, CV_MAKETYPE(CV_32F, src.channels()), 255.0 / unit);
  std::vector<cv::Mat> channels;
  cv::split(f, channels);
  const double ss = std::clamp(sigma_s, 1.0, 1000.0);
  const double sr = std::clamp(sigma_r, 0.5, 255.0);
  // The channels' grids side by side, then each read back on all cores.
  std::vector<Grid> grids(channels.size());
  cv::parallel_for_(cv::Range(0, static_cast<int>(channels.size())), [&](const cv::Range& range) {
    for (int c = range.start; c < range.end; ++c) {
      grids[static_cast<std::size_t>(c)] =
          grid_of(channels[static_cast<std::size_t>(c)], ss, sr, 255.0);
    }
  });
  for (std::size_t c = 0; c < channels.size(); ++c) {
    cv::Mat out(channels[c].size(), CV_32F);
    slice(grids[c], channels[c], out);
    channels[c] = out;
  }
  cv::merge(channels, f);
  cv::Mat result;
  f.convertTo(result, src.type(), unit / 255.0);
  return result;
}

}  // namespace host::pixels
