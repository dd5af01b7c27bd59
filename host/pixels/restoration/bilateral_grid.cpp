#include "host/pixels/restoration/bilateral_grid.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

// One channel, values 0..`range`: splat into a grid of cells `ss` pixels by `sr` values, blur
// the grid with a [1 4 6 4 1] kernel along its three axes, then read it back trilinearly.
void smooth_channel(const cv::Mat& in, cv::Mat& out, double ss, double sr, double range) {
  const int gw = static_cast<int>(std::ceil(in.cols / ss)) + 3;
  const int gh = static_cast<int>(std::ceil(in.rows / ss)) + 3;
  const int gr = static_cast<int>(std::ceil(range / sr)) + 3;
  const auto at = [&](int x, int y, int r) {
    return (static_cast<std::size_t>(y) * gw + x) * gr + r;
  };
  std::vector<float> value(static_cast<std::size_t>(gw) * gh * gr, 0.0f);
  std::vector<float> weight(value.size(), 0.0f);
  for (int y = 0; y < in.rows; ++y) {
    const float* row = in.ptr<float>(y);
    const int gy = static_cast<int>(std::lround(y / ss)) + 1;
    for (int x = 0; x < in.cols; ++x) {
      const int gx = static_cast<int>(std::lround(x / ss)) + 1;
      const int r = std::clamp(static_cast<int>(std::lround(row[x] / sr)) + 1, 0, gr - 1);
      value[at(gx, gy, r)] += row[x];
      weight[at(gx, gy, r)] += 1;
    }
  }
  // The grid blurred along x, y and value in turn, cell by cell of each line.
  const std::size_t strides[3] = {static_cast<std::size_t>(gr), static_cast<std::size_t>(gw) * gr,
                                  1};
  const int extents[3] = {gw, gh, gr};
  std::vector<float> scratch_v(value.size());
  std::vector<float> scratch_w(value.size());
  for (int axis = 0; axis < 3; ++axis) {
    const std::size_t s = strides[axis];
    const int n = extents[axis];
    const std::size_t block = s * static_cast<std::size_t>(n);
    for (std::size_t start = 0; start < value.size(); start += block) {
      for (std::size_t offset = 0; offset < s; ++offset) {
        const std::size_t base = start + offset;
        for (int pos = 0; pos < n; ++pos) {
          const std::size_t i = base + static_cast<std::size_t>(pos) * s;
          float v = 6 * value[i];
          float w = 6 * weight[i];
          for (int k = 1; k <= 2; ++k) {
            const float c = k == 1 ? 4.0f : 1.0f;
            if (pos - k >= 0) {
              v += c * value[i - k * s];
              w += c * weight[i - k * s];
            }
            if (pos + k < n) {
              v += c * value[i + k * s];
              w += c * weight[i + k * s];
            }
          }
          scratch_v[i] = v;
          scratch_w[i] = w;
        }
      }
    }
    value.swap(scratch_v);
    weight.swap(scratch_w);
  }
  cv::parallel_for_(cv::Range(0, in.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* row = in.ptr<float>(y);
      float* dst = out.ptr<float>(y);
      const double fy = y / ss + 1;
      const int y0 = static_cast<int>(fy);
      const float wy = static_cast<float>(fy - y0);
      for (int x = 0; x < in.cols; ++x) {
        const double fx = x / ss + 1;
        const double fr = std::clamp(row[x] / sr + 1, 0.0, gr - 2.0);
        const int x0 = static_cast<int>(fx);
        const int r0 = std::min(static_cast<int>(fr), gr - 2);
        const float wx = static_cast<float>(fx - x0);
        const float wr = static_cast<float>(fr - r0);
        float v = 0;
        float w = 0;
        for (int c = 0; c < 8; ++c) {
          const int dx = c & 1, dy = (c >> 1) & 1, dr = (c >> 2) & 1;
          const float k = (dx ? wx : 1 - wx) * (dy ? wy : 1 - wy) * (dr ? wr : 1 - wr);
          const std::size_t i = at(x0 + dx, y0 + dy, r0 + dr);
          v += k * value[i];
          w += k * weight[i];
        }
        dst[x] = w > 1e-6f ? v / w : row[x];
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
  // One channel after the other: the reading back runs on all cores.
  for (cv::Mat& channel : channels) {
    cv::Mat out(channel.size(), CV_32F);
    smooth_channel(channel, out, ss, sr, 255.0);
    channel = out;
  }
  cv::merge(channels, f);
  cv::Mat result;
  f.convertTo(result, src.type(), unit / 255.0);
  return result;
}

}  // namespace host::pixels
