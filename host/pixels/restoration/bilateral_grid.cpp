#include "host/pixels/restoration/bilateral_grid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "host/pixels/rounding.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

// A grid of cells `ss` pixels by `sr` values over values 0..255, for one channel at a time; each
// cell holds the sum of its values and their count. Cells run value fastest, then x, then y, so
// that a grid row (one y) is a contiguous slab. The channels take their turns on the one grid,
// and every pass works in place: at 4000 x 3000 and a reach of 5 pixels, the grids of three
// channels and a scratch copy of them held some 670 MB.
class Grid {
 public:
  Grid(cv::Size size, double ss, double sr)
      : gw_(static_cast<int>(std::ceil(size.width / ss)) + 3),
        gh_(static_cast<int>(std::ceil(size.height / ss)) + 3),
        gr_(static_cast<int>(std::ceil(255.0 / sr)) + 3),
        inv_s_(static_cast<float>(1 / ss)),
        inv_r_(static_cast<float>(1 / sr)),
        // Left unset here: each slab is cleared by the core that fills it first.
        cells_(std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(gh_) * slab())) {}

  // Adds every pixel's value in channel `c` to its cell. Grid rows go to the cores, each with
  // the pixel rows that fall in them, so a cell always sums its pixels in the same order.
  template <typename T>
  void splat(const cv::Mat& in, int c) {
    std::vector<int> cell_x(static_cast<std::size_t>(in.cols));
    for (int x = 0; x < in.cols; ++x) {
      cell_x[static_cast<std::size_t>(x)] = round_non_negative(x * inv_s_) + 1;
    }
    // first[g]: the first pixel row of grid row g; rows fall in grid rows in order.
    std::vector<int> first(static_cast<std::size_t>(gh_) + 1, in.rows);
    for (int y = in.rows - 1; y >= 0; --y) {
      first[static_cast<std::size_t>(round_non_negative(y * inv_s_)) + 1] = y;
    }
    for (int g = gh_ - 1; g >= 0; --g) {
      first[static_cast<std::size_t>(g)] =
          std::min(first[static_cast<std::size_t>(g)], first[static_cast<std::size_t>(g) + 1]);
    }
    const int cn = in.channels();
    cv::parallel_for_(cv::Range(0, gh_), [&](const cv::Range& rows) {
      for (int gy = rows.start; gy < rows.end; ++gy) {
        float* cells = slab_at(gy);
        std::fill(cells, cells + slab(), 0.0f);
        for (int y = first[static_cast<std::size_t>(gy)];
             y < first[static_cast<std::size_t>(gy) + 1]; ++y) {
          const T* row = in.ptr<T>(y);
          for (int x = 0; x < in.cols; ++x) {
            const float v = static_cast<float>(row[x * cn + c]);
            const int r = std::clamp(round_non_negative(v * inv_r_) + 1, 0, gr_ - 1);
            float* cell = cells + 2 * (cell_x[static_cast<std::size_t>(x)] * gr_ + r);
            cell[0] += v;
            cell[1] += 1;
          }
        }
      }
    });
  }

  // Blurs the grid with a [1 4 6 4 1] kernel along x, y and value in turn, each pass in place.
  void blur() {
    const auto r = 2 * static_cast<std::ptrdiff_t>(gr_);
    // Along x: neighbours a run of values apart within a slab, read from a copy of the slab.
    each_slab_copied([&](const float* in, float* out) {
      for (int x = 0; x < gw_; ++x) {
        taps(in + x * r, out + x * r, static_cast<std::size_t>(r), r, x, gw_);
      }
    });
    along_y();
    // Along value: neighbouring cells, the two at each end of a run apart from the middle.
    each_slab_copied([&](const float* in, float* out) {
      for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(slab()); i += r) {
        for (const int v : {0, 1, gr_ - 2, gr_ - 1}) {
          taps(in + i + 2 * v, out + i + 2 * v, 2, 2, v, gr_);
        }
        middle(in + i + 4, out + i + 4, 2 * static_cast<std::size_t>(gr_ - 4), 2);
      }
    });
  }

  // Reads the blurred grid back at every pixel of channel `c`, trilinearly, on all cores, into
  // that channel of `out` (the same size and channels, of depth `Out`).
  template <typename T, typename Out>
  void slice(const cv::Mat& in, int c, cv::Mat& out) const {
    std::vector<float> fx(static_cast<std::size_t>(in.cols));
    std::vector<int> x0s(static_cast<std::size_t>(in.cols));
    for (int x = 0; x < in.cols; ++x) {
      const float f = x * inv_s_ + 1;
      x0s[static_cast<std::size_t>(x)] = static_cast<int>(f);
      fx[static_cast<std::size_t>(x)] = f - static_cast<float>(static_cast<int>(f));
    }
    const int cn = in.channels();
    const auto row_step = static_cast<std::ptrdiff_t>(slab());
    cv::parallel_for_(cv::Range(0, in.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const T* row = in.ptr<T>(y);
        Out* o = out.ptr<Out>(y);
        const float fy = y * inv_s_ + 1;
        const int y0 = static_cast<int>(fy);
        const float wy = fy - static_cast<float>(y0);
        const float* cells = slab_at(y0);
        for (int x = 0; x < in.cols; ++x) {
          const int x0 = x0s[static_cast<std::size_t>(x)];
          const float wx = fx[static_cast<std::size_t>(x)];
          const float k[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
          const float v = static_cast<float>(row[x * cn + c]);
          const float fr = std::clamp(v * inv_r_ + 1, 0.0f, gr_ - 2.0f);
          const int r0 = std::min(static_cast<int>(fr), gr_ - 2);
          const float wr = fr - static_cast<float>(r0);
          const float* near = cells + 2 * (x0 * gr_ + r0);
          const float* corner[4] = {near, near + 2 * gr_, near + row_step,
                                    near + row_step + 2 * gr_};
          const cv::Vec2f sc = interpolate(corner, k, wr);
          o[x * cn + c] = cv::saturate_cast<Out>(sc[1] > 1e-6f ? sc[0] / sc[1] : v);
        }
      }
    });
  }

 private:
  // Floats in a slab: a sum and a count for every cell of one grid row.
  std::size_t slab() const { return 2 * static_cast<std::size_t>(gw_) * gr_; }
  float* slab_at(int gy) const { return cells_.get() + static_cast<std::size_t>(gy) * slab(); }

  // The sum and count at fraction `wr` between the cells at r0 and r0 + 1 of each corner (four
  // floats from `corner[i]`), weighed by `k[i]`.
  static cv::Vec2f interpolate(const float* const corner[4], const float k[4], float wr) {
    cv::Vec2f sum(0, 0);
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 2; ++j) {
        sum[j] += k[i] * ((1 - wr) * corner[i][j] + wr * corner[i][2 + j]);
      }
    }
    return sum;
  }

  // Runs `body(copy, slab)` on every slab, on all cores: `copy` holds the slab as it was, for
  // `body` to read while it writes the slab.
  template <typename Body>
  void each_slab_copied(const Body& body) const {
    cv::parallel_for_(cv::Range(0, gh_), [&](const cv::Range& slabs) {
      std::vector<float> copy(slab());
      for (int s = slabs.start; s < slabs.end; ++s) {
        float* cells = slab_at(s);
        std::copy(cells, cells + slab(), copy.begin());
        body(copy.data(), cells);
      }
    });
  }

  // The pass along y, in place: the cores take columns of the grid (runs of floats at the same
  // place in every slab) and walk down them, keeping the two rows above as they were.
  void along_y() const {
    constexpr std::size_t kRun = 512;
    const std::size_t n = slab();
    const int runs = static_cast<int>((n + kRun - 1) / kRun);
    cv::parallel_for_(cv::Range(0, runs), [&](const cv::Range& range) {
      std::array<std::vector<float>, 3> kept{std::vector<float>(kRun), std::vector<float>(kRun),
                                             std::vector<float>(kRun)};
      for (int run = range.start; run < range.end; ++run) {
        const std::size_t begin = static_cast<std::size_t>(run) * kRun;
        const std::size_t count = std::min(kRun, n - begin);
        // Rows y - 2, y - 1 and y as they were before this pass.
        float* above2 = kept[0].data();
        float* above1 = kept[1].data();
        float* here = kept[2].data();
        for (int y = 0; y < gh_; ++y) {
          float* row = slab_at(y) + begin;
          std::copy(row, row + count, here);
          const std::array<const float*, 5> line{
              y >= 2 ? above2 : nullptr, y >= 1 ? above1 : nullptr, here,
              y + 1 < gh_ ? row + n : nullptr, y + 2 < gh_ ? row + 2 * n : nullptr};
          five_taps(line, row, count);
          std::swap(above2, above1);
          std::swap(above1, here);
        }
      }
    });
  }

  // out[j] = the [1 4 6 4 1] sum of line[0..4][j], j < count; a missing line (beyond the edge)
  // counts as empty.
  static void five_taps(const std::array<const float*, 5>& line, float* out, std::size_t count) {
    const auto [m2, m1, c, p1, p2] = line;
    if (m2 != nullptr && m1 != nullptr && p1 != nullptr && p2 != nullptr) {
      for (std::size_t j = 0; j < count; ++j) {
        out[j] = 6 * c[j] + 4 * m1[j] + 4 * p1[j] + m2[j] + p2[j];
      }
      return;
    }
    for (std::size_t j = 0; j < count; ++j) {
      float sum = 6 * c[j];
      if (m1 != nullptr) {
        sum += 4 * m1[j];
      }
      if (p1 != nullptr) {
        sum += 4 * p1[j];
      }
      if (m2 != nullptr) {
        sum += m2[j];
      }
      if (p2 != nullptr) {
        sum += p2[j];
      }
      out[j] = sum;
    }
  }

  // out[j] = the [1 4 6 4 1] sum around in[j], j < count, at position `pos` of a line of `n`
  // positions `step` floats apart; positions beyond the line count as empty.
  static void taps(const float* in, float* out, std::size_t count, std::ptrdiff_t step, int pos,
                   int n) {
    five_taps({pos >= 2 ? in - 2 * step : nullptr, pos >= 1 ? in - step : nullptr, in,
               pos + 1 < n ? in + step : nullptr, pos + 2 < n ? in + 2 * step : nullptr},
              out, count);
  }
  // The same two positions or more from either end of the line.
  static void middle(const float* in, float* out, std::size_t count, std::ptrdiff_t step) {
    for (std::size_t j = 0; j < count; ++j) {
      const float* p = in + j;
      out[j] = 6 * p[0] + 4 * p[-step] + 4 * p[step] + p[-2 * step] + p[2 * step];
    }
  }

  int gw_, gh_, gr_;
  float inv_s_, inv_r_;
  std::unique_ptr<float[]> cells_;
};

// `values` on 0..255 of depth `T`, smoothed into `out` of depth `Out`, a channel at a time.
template <typename T, typename Out>
void smooth(const cv::Mat& values, double ss, double sr, cv::Mat& out) {
  Grid grid(values.size(), ss, sr);
  for (int c = 0; c < values.channels(); ++c) {
    grid.splat<T>(values, c);
    grid.blur();
    grid.slice<T, Out>(values, c, out);
  }
}

}  // namespace

cv::Mat bilateral_grid(const cv::Mat& src, double sigma_s, double sigma_r) {
  const double ss = std::clamp(sigma_s, 1.0, 1000.0);
  const double sr = std::clamp(sigma_r, 0.5, 255.0);
  const int cn = src.channels();
  if (src.depth() == CV_8U) {
    // Levels are read as they are and the smoothed values rounded straight into the result.
    cv::Mat out(src.size(), src.type());
    smooth<uchar, uchar>(src, ss, sr, out);
    return out;
  }
  const double unit = full_scale(src);
  cv::Mat values;
  src.convertTo(values, CV_MAKETYPE(CV_32F, cn), 255.0 / unit);
  cv::Mat smoothed(values.size(), values.type());
  smooth<float, float>(values, ss, sr, smoothed);
  cv::Mat result;
  smoothed.convertTo(result, src.type(), unit / 255.0);
  return result;
}

}  // namespace host::pixels
