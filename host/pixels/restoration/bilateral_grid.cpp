#include "host/pixels/restoration/bilateral_grid.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/pixels/rounding.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

// For every channel a grid of cells `ss` pixels by `sr` values over values 0..255; each cell
// holds the sum of its values and their count. A channel's cells run value fastest, then x,
// then y, so that a grid row (one y) of every channel is a contiguous slab.
class Grids {
 public:
  Grids(cv::Size size, int channels, double ss, double sr)
      : gw_(static_cast<int>(std::ceil(size.width / ss)) + 3),
        gh_(static_cast<int>(std::ceil(size.height / ss)) + 3),
        gr_(static_cast<int>(std::ceil(255.0 / sr)) + 3),
        channels_(channels),
        inv_s_(static_cast<float>(1 / ss)),
        inv_r_(static_cast<float>(1 / sr)),
        cells_(static_cast<std::size_t>(channels) * gh_ * slab(), cv::Vec2f(0, 0)) {}

  // Adds every pixel to its cell. Grid rows go to the cores, each with the pixel rows that
  // fall in them, so a cell always sums its pixels in the same order.
  template <typename T>
  void splat(const cv::Mat& in) {
    std::vector<int> cell_x(static_cast<std::size_t>(in.cols));
    for (int x = 0; x < in.cols; ++x) {
      cell_x[static_cast<std::size_t>(x)] = round_non_negative(x * inv_s_) + 1;
    }
    // first[g]: the first pixel row of grid row g; rows fall in grid rows in order.
    std::vector<int> first(static_cast<std::size_t>(gh_) + 1, in.rows);
    for (int y = in.rows - 1; y >= 0; --y) {
      first[static_cast<std::size_t>(round_non_negative(y * inv_s_) + 1)] = y;
    }
    for (int g = gh_ - 1; g >= 0; --g) {
      first[static_cast<std::size_t>(g)] =
          std::min(first[static_cast<std::size_t>(g)], first[static_cast<std::size_t>(g) + 1]);
    }
    const int cn = channels_;
    cv::parallel_for_(cv::Range(0, gh_), [&](const cv::Range& rows) {
      for (int gy = rows.start; gy < rows.end; ++gy) {
        for (int y = first[static_cast<std::size_t>(gy)];
             y < first[static_cast<std::size_t>(gy) + 1]; ++y) {
          const T* row = in.ptr<T>(y);
          for (int x = 0; x < in.cols; ++x) {
            for (int c = 0; c < cn; ++c) {
              const float v = static_cast<float>(row[x * cn + c]);
              const int r = std::clamp(round_non_negative(v * inv_r_) + 1, 0, gr_ - 1);
              cv::Vec2f& cell = cells_[at(c, cell_x[static_cast<std::size_t>(x)], gy, r)];
              cell[0] += v;
              cell[1] += 1;
            }
          }
        }
      }
    });
  }

  // Blurs the grids with a [1 4 6 4 1] kernel along x, y and value in turn. Each pass writes
  // whole slabs, one grid row of one channel at a time.
  void blur() {
    std::vector<cv::Vec2f> scratch(cells_.size());
    const auto n = static_cast<std::size_t>(slab());
    const auto r = static_cast<std::size_t>(gr_);
    // Along x: neighbours gr cells apart within a slab.
    each_slab([&](std::size_t s) {
      const cv::Vec2f* in = &cells_[s * n];
      cv::Vec2f* out = &scratch[s * n];
      for (int x = 0; x < gw_; ++x) {
        const std::size_t i = static_cast<std::size_t>(x) * r;
        for (std::size_t k = 0; k < r; ++k) {
          out[i + k] = tap(in + i + k, static_cast<std::ptrdiff_t>(r), x, gw_);
        }
      }
    });
    // Along y: neighbours a slab apart.
    each_slab([&](std::size_t s) {
      const int y = static_cast<int>(s % static_cast<std::size_t>(gh_));
      const cv::Vec2f* in = &scratch[s * n];
      cv::Vec2f* out = &cells_[s * n];
      for (std::size_t i = 0; i < n; ++i) {
        out[i] = tap(in + i, static_cast<std::ptrdiff_t>(n), y, gh_);
      }
    });
    // Along value: neighbouring cells.
    each_slab([&](std::size_t s) {
      const cv::Vec2f* in = &cells_[s * n];
      cv::Vec2f* out = &scratch[s * n];
      for (std::size_t i = 0; i < n; i += r) {
        for (int k = 0; k < gr_; ++k) {
          out[i + static_cast<std::size_t>(k)] = tap(in + i + k, 1, k, gr_);
        }
      }
    });
    cells_.swap(scratch);
  }

  // Reads the blurred grids back at every pixel, trilinearly, on all cores, into `out` of the
  // same size and channels, of depth `Out`.
  template <typename T, typename Out>
  void slice(const cv::Mat& in, cv::Mat& out) const {
    std::vector<float> fx(static_cast<std::size_t>(in.cols));
    std::vector<int> x0s(static_cast<std::size_t>(in.cols));
    for (int x = 0; x < in.cols; ++x) {
      const float f = x * inv_s_ + 1;
      x0s[static_cast<std::size_t>(x)] = static_cast<int>(f);
      fx[static_cast<std::size_t>(x)] = f - static_cast<float>(static_cast<int>(f));
    }
    const int cn = channels_;
    cv::parallel_for_(cv::Range(0, in.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const T* row = in.ptr<T>(y);
        Out* o = out.ptr<Out>(y);
        const float fy = y * inv_s_ + 1;
        const int y0 = static_cast<int>(fy);
        const float wy = fy - static_cast<float>(y0);
        for (int x = 0; x < in.cols; ++x) {
          const int x0 = x0s[static_cast<std::size_t>(x)];
          const float wx = fx[static_cast<std::size_t>(x)];
          const float k[4] = {(1 - wx) * (1 - wy), wx * (1 - wy), (1 - wx) * wy, wx * wy};
          for (int c = 0; c < cn; ++c) {
            const float v = static_cast<float>(row[x * cn + c]);
            const float fr = std::clamp(v * inv_r_ + 1, 0.0f, gr_ - 2.0f);
            const int r0 = std::min(static_cast<int>(fr), gr_ - 2);
            const float wr = fr - static_cast<float>(r0);
            const cv::Vec2f* corner[4] = {
                &cells_[at(c, x0, y0, r0)], &cells_[at(c, x0 + 1, y0, r0)],
                &cells_[at(c, x0, y0 + 1, r0)], &cells_[at(c, x0 + 1, y0 + 1, r0)]};
            float sum = 0;
            float count = 0;
            for (int i = 0; i < 4; ++i) {
              sum += k[i] * ((1 - wr) * corner[i][0][0] + wr * corner[i][1][0]);
              count += k[i] * ((1 - wr) * corner[i][0][1] + wr * corner[i][1][1]);
            }
            o[x * cn + c] = cv::saturate_cast<Out>(count > 1e-6f ? sum / count : v);
          }
        }
      }
    });
  }

 private:
  int slab() const { return gw_ * gr_; }
  std::size_t at(int c, int x, int y, int r) const {
    return ((static_cast<std::size_t>(c) * gh_ + y) * gw_ + x) * gr_ + r;
  }

  // Runs `body` on every slab (a channel's grid row), on all cores.
  template <typename Body>
  void each_slab(const Body& body) const {
    cv::parallel_for_(cv::Range(0, channels_ * gh_), [&](const cv::Range& slabs) {
      for (int s = slabs.start; s < slabs.end; ++s) {
        body(static_cast<std::size_t>(s));
      }
    });
  }

  // The [1 4 6 4 1] sum around `p` at position `pos` of a line of `n` cells `step` apart; cells
  // beyond the line count as empty.
  static cv::Vec2f tap(const cv::Vec2f* p, std::ptrdiff_t step, int pos, int n) {
    cv::Vec2f sum = 6 * p[0];
    for (int k = 1; k <= 2; ++k) {
      const float w = k == 1 ? 4.0f : 1.0f;
      if (pos - k >= 0) {
        sum += w * p[-k * step];
      }
      if (pos + k < n) {
        sum += w * p[k * step];
      }
    }
    return sum;
  }

  int gw_, gh_, gr_;
  int channels_;
  float inv_s_, inv_r_;
  std::vector<cv::Vec2f> cells_;
};

// `values` on 0..255 of depth `T`, smoothed into `out` of depth `Out`.
template <typename T, typename Out>
void smooth(const cv::Mat& values, double ss, double sr, cv::Mat& out) {
  Grids grids(values.size(), values.channels(), ss, sr);
  grids.splat<T>(values);
  grids.blur();
  grids.slice<T, Out>(values, out);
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
