#include "host/pixels/edge_preserving/domain_transform.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>
#include <type_traits>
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

// The domain transform's recursive filter of `picture` (8-bit or float, 1 or 3 channels), its
// own guide: `passes` rounds of a causal and an anticausal first-order filter along the rows,
// then the same along the columns. The feedback between neighbours is a^d, with d = 1 +
// sigma_s / sigma_r times the L1 colour change between them (sigma_r in the picture's units),
// and a = exp(-sqrt(2) / sigma_k), where sigma_k halves from round to round so that the rounds
// add up to sigma_s. Halving sigma_k squares a^d, so the feedback is worked out once and squared
// after each round. Rows and column strips are independent, so any split of the work gives the
// same bytes. The first rows' pass runs while the feedback of its row is fresh, and the last
// columns' pass writes the result, which saves two sweeps over the float copy.
class RecursiveFilter {
 public:
  RecursiveFilter(const cv::Mat& picture, double sigma_s, double sigma_r, int passes)
      : picture_(picture), passes_(std::max(passes, 1)) {
    const double sigma_first = sigma_s * std::sqrt(3.0) * std::pow(2.0, passes_ - 1) /
                               std::sqrt(std::pow(4.0, passes_) - 1);
    log_a_ = -std::sqrt(2.0) / sigma_first;
    ratio_ = sigma_s / sigma_r;
  }

  cv::Mat run() {
    CV_Assert(picture_.depth() == CV_8U || picture_.depth() == CV_32F);
    if (picture_.channels() == 1) {
      return run_with<1>();
    }
    CV_Assert(picture_.channels() == 3);
    return run_with<3>();
  }

 private:
  // Columns per strip of the columns' passes: a strip's rows are long enough to stream from
  // memory, and there are enough strips to keep every core busy.
  static constexpr int kStrip = 64;

  template <int CN>
  cv::Mat run_with() {
    const int w = picture_.cols;
    work_.create(picture_.size(), CV_MAKETYPE(CV_32F, CN));
    across_.create(picture_.size(), CV_32F);
    down_.create(picture_.size(), CV_32F);
    out_.create(picture_.size(), picture_.type());
    if (picture_.depth() == CV_8U) {
      table_.resize(255 * CN + 1);
      for (std::size_t n = 0; n < table_.size(); ++n) {
        table_[n] = static_cast<float>(std::exp(log_a_ * (1 + ratio_ * static_cast<double>(n))));
      }
    }
    cv::parallel_for_(cv::Range(0, picture_.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        if (picture_.depth() == CV_8U) {
          feedback<uchar, CN>(y);
        } else {
          feedback<float, CN>(y);
        }
        along_row<CN>(work_.ptr<float>(y), across_.ptr<float>(y), w, passes_ > 1);
      }
    });
    for (int pass = 0; pass < passes_; ++pass) {
      if (pass > 0) {
        cv::parallel_for_(cv::Range(0, picture_.rows), [&](const cv::Range& rows) {
          for (int y = rows.start; y < rows.end; ++y) {
            along_row<CN>(work_.ptr<float>(y), across_.ptr<float>(y), w, pass + 1 < passes_);
          }
        });
      }
      const bool last = pass + 1 == passes_;
      cv::parallel_for_(cv::Range(0, (w + kStrip - 1) / kStrip), [&](const cv::Range& strips) {
        for (int s = strips.start; s < strips.end; ++s) {
          along_columns<CN>(s * kStrip, std::min(w, (s + 1) * kStrip), last);
        }
      });
    }
    return out_;
  }

  // A row of the float copy, and the feedback to the left and upper neighbours from the L1
  // colour changes between them: whole levels for an 8-bit picture, whose feedback is looked up.
  template <class T, int CN>
  void feedback(int y) {
    using Change = std::conditional_t<std::is_integral_v<T>, int, float>;
    const T* p = picture_.ptr<T>(y);
    const T* up = picture_.ptr<T>(std::max(y - 1, 0));
    float* left = across_.ptr<float>(y);
    float* above = down_.ptr<float>(y);
    std::copy(p, p + picture_.cols * CN, work_.ptr<float>(y));
    for (int x = 0; x < picture_.cols; ++x) {
      Change dy = 0;
      Change dx = 0;
      for (int c = 0; c < CN; ++c) {
        dy += std::abs(p[x * CN + c] - up[x * CN + c]);
        dx += x > 0 ? std::abs(p[x * CN + c] - p[(x - 1) * CN + c]) : 0;
      }
      above[x] = y > 0 ? weight(dy) : 0;
      left[x] = x > 0 ? weight(dx) : 0;
    }
  }

  float weight(int change) const { return table_[static_cast<std::size_t>(change)]; }
  float weight(float change) const {
    return std::exp(static_cast<float>(log_a_) * (1 + static_cast<float>(ratio_) * change));
  }

  // One row, left to right and back; `a[x]` is the feedback between x - 1 and x.
  template <int CN>
  static void along_row(float* j, float* a, int w, bool square) {
    for (int x = 1; x < w; ++x) {
      for (int c = 0; c < CN; ++c) {
        j[x * CN + c] += a[x] * (j[(x - 1) * CN + c] - j[x * CN + c]);
      }
    }
    for (int x = w - 2; x >= 0; --x) {
      for (int c = 0; c < CN; ++c) {
        j[x * CN + c] += a[x + 1] * (j[(x + 1) * CN + c] - j[x * CN + c]);
      }
    }
    if (square) {
      for (int x = 0; x < w; ++x) {
        a[x] *= a[x];
      }
    }
  }

  // Columns x0..x1 top to bottom and back, a row of the strip at a time. On the `last` pass each
  // row goes to the result as soon as it is final; before it, the feedback is squared for the
  // next pass.
  template <int CN>
  void along_columns(int x0, int x1, bool last) {
    const int h = work_.rows;
    for (int y = 1; y < h; ++y) {
      const float* prev = work_.ptr<float>(y - 1);
      float* j = work_.ptr<float>(y);
      const float* a = down_.ptr<float>(y);
      pull<CN>(j, prev, a, x0, x1);
    }
    if (last) {
      store<CN>(h - 1, x0, x1);
    }
    for (int y = h - 2; y >= 0; --y) {
      const float* next = work_.ptr<float>(y + 1);
      float* j = work_.ptr<float>(y);
      float* a = down_.ptr<float>(y + 1);
      pull<CN>(j, next, a, x0, x1);
      if (last) {
        store<CN>(y, x0, x1);
      } else {
        for (int x = x0; x < x1; ++x) {
          a[x] *= a[x];
        }
      }
    }
  }

  // j += a * (from - j) at columns x0..x1 of a row, four columns at a time.
  template <int CN>
  static void pull(float* j, const float* from, const float* a, int x0, int x1) {
    int x = x0;
#if CV_SIMD128
    for (; x + 4 <= x1; x += 4) {
      const cv::v_float32x4 k = cv::v_load(a + x);
      if constexpr (CN == 1) {
        const cv::v_float32x4 v = cv::v_load(j + x);
        cv::v_store(j + x, cv::v_muladd(k, cv::v_load(from + x) - v, v));
      } else {
        cv::v_float32x4 b, g, r, fb, fg, fr;
        cv::v_load_deinterleave(j + x * CN, b, g, r);
        cv::v_load_deinterleave(from + x * CN, fb, fg, fr);
        cv::v_store_interleave(j + x * CN, cv::v_muladd(k, fb - b, b), cv::v_muladd(k, fg - g, g),
                               cv::v_muladd(k, fr - r, r));
      }
    }
#endif
    for (; x < x1; ++x) {
      for (int c = 0; c < CN; ++c) {
        j[x * CN + c] += a[x] * (from[x * CN + c] - j[x * CN + c]);
      }
    }
  }

  // Columns x0..x1 of row y into the result, rounded to the nearest level for 8 bits.
  template <int CN>
  void store(int y, int x0, int x1) {
    const float* j = work_.ptr<float>(y);
    if (out_.depth() == CV_8U) {
      uchar* o = out_.ptr<uchar>(y);
      for (int i = x0 * CN; i < x1 * CN; ++i) {
        o[i] = cv::saturate_cast<uchar>(j[i]);
      }
    } else {
      std::copy(j + x0 * CN, j + x1 * CN, out_.ptr<float>(y) + x0 * CN);
    }
  }

  const cv::Mat& picture_;
  int passes_;
  double log_a_ = 0;
  double ratio_ = 0;
  std::vector<float> table_;
  cv::Mat work_;
  cv::Mat across_;
  cv::Mat down_;
  cv::Mat out_;
};

}  // namespace

cv::Mat wash(const cv::Mat& src, double sigma_s, double sigma_r) {
  const int depth = src.depth() == CV_8U ? CV_8U : CV_32F;
  cv::Mat picture = as_kind(src, src.channels() == 1 ? 1 : 3, depth);
  cv::Mat out =
      RecursiveFilter(picture, spatial(sigma_s), range(sigma_r) * unit_of_depth(depth), kPasses)
          .run();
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
  const cv::Mat base = RecursiveFilter(light, spatial(sigma_s), range(sigma_r), kPasses).run();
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
