#include "host/pixels/edge_preserving/domain_transform.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

constexpr int kPasses = 3;

double spatial(double sigma_s) {
  return std::clamp(sigma_s, 0.5, 1000.0);
}
double range(double sigma_r) {
  return std::clamp(sigma_r, 1e-3, 100.0);
}

// Colour, 8-bit, values on the full scale (a float picture is taken as 0..1).
cv::Mat colour_8bit(const cv::Mat& src) {
  cv::Mat scaled = src;
  if (src.depth() != CV_8U) {
    src.convertTo(scaled, CV_MAKETYPE(CV_8U, src.channels()), 255.0 / unit_of(src));
  }
  return as_kind(scaled, 3, CV_8U);
}

// CIE lightness L* / 100 of each 8-bit luma, for the detail split: working in lightness lifts
// detail in the shadows as much as in the highlights.
const std::array<float, 256>& lightness_of_luma() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const double v = i / 255.0;
      const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      const double f = linear > 0.008856 ? std::cbrt(linear) : 7.787 * linear + 16.0 / 116;
      t[i] = static_cast<float>(1.16 * f - 0.16);
    }
    return t;
  }();
  return table;
}

int luma(const uchar* bgr) {
  return (bgr[0] * 29 + bgr[1] * 150 + bgr[2] * 77 + 128) >> 8;
}

// For every pixel of every row: how many pixels lie within `radius` of it in the transformed
// domain, whose steps `steps` (one per pixel: 1 + sigma_s / sigma_r times the colour change to
// the next pixel) are summed along the row. Added to `extent`.
void add_window_lengths(const cv::Mat& steps, double radius, cv::Mat& extent) {
  cv::parallel_for_(cv::Range(0, steps.rows), [&](const cv::Range& rows) {
    std::vector<double> at(steps.cols);
    for (int y = rows.start; y < rows.end; ++y) {
      const float* step = steps.ptr<float>(y);
      float* e = extent.ptr<float>(y);
      at[0] = 0;
      for (int x = 1; x < steps.cols; ++x) {
        at[x] = at[x - 1] + step[x - 1];
      }
      int lo = 0;
      int hi = 0;
      for (int x = 0; x < steps.cols; ++x) {
        while (at[x] - at[lo] > radius) {
          ++lo;
        }
        hi = std::max(hi, x);
        while (hi + 1 < steps.cols && at[hi + 1] - at[x] <= radius) {
          ++hi;
        }
        e[x] += static_cast<float>(hi - lo + 1);
      }
    }
  });
}

// The transformed domain's step from each pixel to the next along a row.
cv::Mat row_steps(const cv::Mat& bgr, double sigma_s, double sigma_r) {
  const float k = static_cast<float>(sigma_s / sigma_r / 255.0);
  cv::Mat steps(bgr.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* p = bgr.ptr<uchar>(y);
      float* s = steps.ptr<float>(y);
      for (int x = 0; x < bgr.cols; ++x) {
        const int n = 3 * std::min(x + 1, bgr.cols - 1);
        const int c = 3 * x;
        s[x] = 1 + k * static_cast<float>(std::abs(p[n] - p[c]) + std::abs(p[n + 1] - p[c + 1]) +
                                          std::abs(p[n + 2] - p[c + 2]));
      }
    }
  });
  return steps;
}

}  // namespace

cv::Mat wash(const cv::Mat& src, double sigma_s, double sigma_r) {
  const int depth = src.depth() == CV_8U ? CV_8U : CV_32F;
  cv::Mat picture = as_kind(src, src.channels() == 1 ? 1 : 3, depth);
  cv::Mat out;
  cv::ximgproc::dtFilter(picture, picture, out, spatial(sigma_s),
                         range(sigma_r) * unit_of_depth(depth), cv::ximgproc::DTF_RF, kPasses);
  if (src.channels() == 4) {
    out = as_kind(out, 4, depth);
    cv::Mat alpha;
    cv::extractChannel(src, alpha, 3);
    cv::insertChannel(alpha, out, 3);
  }
  return out;
}

cv::Mat enhance_details(const cv::Mat& src, double sigma_s, double sigma_r) {
  const cv::Mat bgr = colour_8bit(src);
  const auto& lightness = lightness_of_luma();
  cv::Mat light(bgr.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* p = bgr.ptr<uchar>(y);
      float* l = light.ptr<float>(y);
      for (int x = 0; x < bgr.cols; ++x) {
        l[x] = lightness[luma(p + 3 * x)];
      }
    }
  });
  cv::Mat base;
  cv::ximgproc::dtFilter(light, light, base, spatial(sigma_s), range(sigma_r), cv::ximgproc::DTF_RF,
                         kPasses);
  // Base plus three times the detail: the picture plus twice the detail, on every channel.
  constexpr float kExtra = 2.0f * 255.0f;
  cv::Mat out(bgr.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* p = bgr.ptr<uchar>(y);
      const float* l = light.ptr<float>(y);
      const float* b = base.ptr<float>(y);
      uchar* o = out.ptr<uchar>(y);
      for (int x = 0; x < bgr.cols; ++x) {
        const float lift = kExtra * (l[x] - b[x]);
        for (int c = 0; c < 3; ++c) {
          o[3 * x + c] = cv::saturate_cast<uchar>(p[3 * x + c] + lift);
        }
      }
    }
  });
  return out;
}

cv::Mat stylised(const cv::Mat& src, double sigma_s, double sigma_r) {
  const cv::Mat bgr = colour_8bit(src);
  cv::Mat flat;
  cv::ximgproc::dtFilter(bgr, bgr, flat, spatial(sigma_s), range(sigma_r) * 255,
                         cv::ximgproc::DTF_NC, kPasses);
  // Outlines: the 3 x 3 Sobel magnitude of the flattened colour, over all three channels; an
  // edge of half the full scale inks fully.
  constexpr float kInk = 6.0f / (8.0f * 255.0f);
  cv::Mat out(bgr.size(), CV_8UC3);
  const int w = bgr.cols;
  cv::parallel_for_(cv::Range(0, bgr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* a = flat.ptr<uchar>(std::max(y - 1, 0));
      const uchar* p = flat.ptr<uchar>(y);
      const uchar* b = flat.ptr<uchar>(std::min(y + 1, bgr.rows - 1));
      uchar* o = out.ptr<uchar>(y);
      for (int x = 0; x < w; ++x) {
        const int l = 3 * std::max(x - 1, 0);
        const int c = 3 * x;
        const int r = 3 * std::min(x + 1, w - 1);
        float sum = 0;
        for (int k = 0; k < 3; ++k) {
          const float gx = static_cast<float>((a[r + k] + 2 * p[r + k] + b[r + k]) -
                                              (a[l + k] + 2 * p[l + k] + b[l + k]));
          const float gy = static_cast<float>((b[l + k] + 2 * b[c + k] + b[r + k]) -
                                              (a[l + k] + 2 * a[c + k] + a[r + k]));
          sum += gx * gx + gy * gy;
        }
        float keep = 1.0f - std::min(std::sqrt(sum) * kInk, 1.0f);
        keep *= keep;
        for (int k = 0; k < 3; ++k) {
          o[c + k] = cv::saturate_cast<uchar>(static_cast<float>(p[c + k]) * keep);
        }
      }
    }
  });
  return out;
}

cv::Mat pencil_sketch(const cv::Mat& src, double sigma_s, double sigma_r, double shade, bool grey) {
  const cv::Mat bgr = colour_8bit(src);
  const double s = spatial(sigma_s);
  const double r = range(sigma_r);
  cv::Mat across;
  cv::transpose(bgr, across);
  const cv::Mat steps_x = row_steps(bgr, s, r);
  const cv::Mat steps_y = row_steps(across, s, r);
  cv::Mat extent_x = cv::Mat::zeros(bgr.size(), CV_32F);
  cv::Mat extent_y = cv::Mat::zeros(across.size(), CV_32F);
  // The passes of the domain transform's normalised convolution: box windows of radius
  // sqrt(3) sigma_k, with sigma_k falling so that the passes add up to sigma_s.
  for (int pass = 0; pass < kPasses; ++pass) {
    const double sigma_k = s * std::sqrt(3.0) * std::pow(2.0, kPasses - pass - 1) /
                           std::sqrt(std::pow(4.0, kPasses) - 1);
    const double radius = std::sqrt(3.0) * sigma_k;
    add_window_lengths(steps_x, radius, extent_x);
    add_window_lengths(steps_y, radius, extent_y);
  }
  cv::Mat extent;
  cv::transpose(extent_y, extent);
  extent += extent_x;
  cv::Mat sketch;
  extent.convertTo(sketch, CV_8U, 255.0 * std::max(shade, 0.0) / 2);
  if (grey) {
    return as_kind(sketch, 3, CV_8U);
  }
  cv::Mat ycrcb;
  cv::cvtColor(bgr, ycrcb, cv::COLOR_BGR2YCrCb);
  cv::insertChannel(sketch, ycrcb, 0);
  cv::Mat out;
  cv::cvtColor(ycrcb, out, cv::COLOR_YCrCb2BGR);
  return out;
}

}  // namespace host::pixels
