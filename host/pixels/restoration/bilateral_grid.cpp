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
      first[static_cast<std::size_t>(round_non_negative(y * inv_s_)) + 1] = y;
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
  // whole slabs, one grid row of one channel at a time, over runs of contiguous floats.
  void blur() {
    std::vector<cv::Vec2f> scratch(cells_.size());
    const auto n = 2 * static_cast<std::size_t>(slab());
    const auto r = 2 * static_cast<std::ptrdiff_t>(gr_);
    // Along x: neighbours a run of values apart within a slab.
    each_slab([&](std::size_t s) {
      const float* in = cells_[0].val + s * n;
      float* out = scratch[0].val + s * n;
      for (int x = 0; x < gw_; ++x) {
        taps(in + x * r, out + x * r, static_cast<std::size_t>(r), r, x, gw_);
      }
    });
    // Along y: neighbours a slab apart.
    each_slab([&](std::size_t s) {
      const int y = static_cast<int>(s % static_cast<std::size_t>(gh_));
      taps(scratch[0].val + s * n, cells_[0].val + s * n, n, static_cast<std::ptrdiff_t>(n), y,
           gh_);
    });
    // Along value: neighbouring cells, the two at each end of a run apart from the middle.
    each_slab([&](std::size_t s) {
      const float* in = cells_[0].val + s * n;
      float* out = scratch[0].val + s * n;
      for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(n); i += r) {
        for (const int v : {0, 1, gr_ - 2, gr_ - 1}) {
          taps(in + i + 2 * v, out + i + 2 * v, 2, 2, v, gr_);
        }
        middle(in + i + 4, out + i + 4, 2 * static_cast<std::size_t>(gr_ - 4), 2);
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
            const float* near = cells_[at(c, x0, y0, r0)].val;
            const float* corner[4] = {near, near + 2 * gr_, near + 2 * slab(),
                                      near + 2 * (slab() + gr_)};
            const cv::Vec2f sc = interpolate(corner, k, wr);
            o[x * cn + c] = cv::saturate_cast<Out>(sc[1] > 1e-6f ? sc[0] / sc[1] : v);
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

  // Runs `body` on every slab (a channel's grid row), on all cores.
  template <typename Body>
  void each_slab(const Body& body) const {
    cv::parallel_for_(cv::Range(0, channels_ * gh_), [&](const cv::Range& slabs) {
      for (int s = slabs.start; s < slabs.end; ++s) {
        body(static_cast<std::size_t>(s));
      }
    });
  }

  // out[j] = the [1 4 6 4 1] sum around in[j], j < count, at position `pos` of a line of `n`
  // positions `step` floats apart; positions beyond the line count as empty.
  static void taps(const float* in, float* out, std::size_t count, std::ptrdiff_t step, int pos,
                   int n) {
    if (pos >= 2 && pos + 2 < n) {
      middle(in, out, count, step);
      return;
    }
    for (std::size_t j = 0; j < count; ++j) {
      const float* p = in + j;
      float sum = 6 * p[0];
      if (pos >= 1) {
        sum += 4 * p[-step];
      }
      if (pos + 1 < n) {
        sum += 4 * p[step];
      }
      if (pos >= 2) {
        sum += p[-2 * step];
      }
      if (pos + 2 < n) {
        sum += p[2 * step];
      }
      out[j] = sum;
    }
  }
  // The same two positions or more from either end of the line.
  static void middle(const float* in, float* out, std::size_t count, std::ptrdiff_t step) {
    for (std::size_t j = 0; j < count; ++j) {
      const float* p = in + j;
      out[j] = 6 * p[0] + 4 * p[-step] + 4 * p[step] + p[-2 * step] + p[2 * step];
    }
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
