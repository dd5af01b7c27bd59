#include "host/pixels/restoration/anisotropic_blur.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/rounding.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

// Per pixel: the edge direction u (unit), and the weights along it and across it as levels of
// the weight tables (0..kLevels), the only form in which the tracing reads them.
struct Tensors {
  cv::Mat ux, uy;           // CV_32F
  cv::Mat along, across;    // CV_8U
  float widest_across = 0;  // the largest weight across
};

// Weight tables for strengths 0, 1/64, ... 1 (strengths above 1 do not occur).
constexpr int kLevels = 64;

// dst += a * b, value by value, on all cores: the sum of products without a picture of them.
void add_product(cv::Mat& dst, const cv::Mat& a, const cv::Mat& b) {
  cv::parallel_for_(cv::Range(0, dst.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* d = dst.ptr<float>(y);
      const float* p = a.ptr<float>(y);
      const float* q = b.ptr<float>(y);
      for (int x = 0; x < dst.cols; ++x) {
        d[x] = d[x] + p[x] * q[x];
      }
    }
  });
}

// The tensors of `f`, which is let go as soon as its smoothed copy is made.
Tensors tensors(cv::Mat f, const AnisotropicBlurSettings& s) {
  const cv::Size size = f.size();
  std::vector<cv::Mat> channels;
  {
    const cv::Mat smoothed = gaussian(f, s.alpha);
    f.release();
    cv::split(smoothed, channels);
  }
  cv::Mat jxx = cv::Mat::zeros(size, CV_32F);
  cv::Mat jxy = jxx.clone();
  cv::Mat jyy = jxx.clone();
  // Each channel is let go once its gradients are summed in.
  for (cv::Mat& c : channels) {
    cv::Mat gx, gy;
    cv::Sobel(c, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
    cv::Sobel(c, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
    c.release();
    add_product(jxx, gx, gx);
    add_product(jxy, gx, gy);
    add_product(jyy, gy, gy);
  }
  jxx = gaussian(jxx, s.sigma);
  jxy = gaussian(jxy, s.sigma);
  jyy = gaussian(jyy, s.sigma);
  Tensors t{cv::Mat(size, CV_32F), cv::Mat(size, CV_32F), cv::Mat(size, CV_8U),
            cv::Mat(size, CV_8U)};
  const double p1 = 0.5 * std::max(0.0, s.sharpness);
  const double p2 = p1 / (1e-7 + 1 - std::clamp(s.anisotropy, 0.0, 1.0));
  const auto level = [](float n) {
    return static_cast<uchar>(std::clamp(round_non_negative(n * kLevels), 0, kLevels));
  };
  std::vector<float> widest(static_cast<std::size_t>(size.height), 0.0f);
  cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float row_widest = 0;
      for (int x = 0; x < size.width; ++x) {
        const float a = jxx.at<float>(y, x), b = jxy.at<float>(y, x), c = jyy.at<float>(y, x);
        const float diff = a - c;
        const float sum = std::max(0.0f, a + c);
        const float angle = 0.5f * std::atan2(2 * b, diff);  // the gradient's direction
        t.ux.at<float>(y, x) = -std::sin(angle);
        t.uy.at<float>(y, x) = std::cos(angle);
        const auto n2 = static_cast<float>(std::pow(1 + sum, -p2));
        t.along.at<uchar>(y, x) = level(static_cast<float>(std::pow(1 + sum, -p1)));
        t.across.at<uchar>(y, x) = level(n2);
        row_widest = std::max(row_widest, n2);
      }
      widest[static_cast<std::size_t>(y)] = row_widest;
    }
  });
  t.widest_across = widest.empty() ? 0.0f : *std::max_element(widest.begin(), widest.end());
  return t;
}

// The weight of step k (k * dl pixels from the start) for a streamline of strength `n`: the
// mean over the integrated directions of their normalised kernels. A direction at angle a to
// the streamline reaches n |cos a| sqrt(2 amplitude) sigmas.
struct Kernel {
  std::vector<double> cosines;  // |cos a| of each direction
  double root2a = 0, dl = 1, prec = 2;
  bool uniform = true;

  int steps(float n) const { return static_cast<int>(prec * n * root2a / dl); }
  void weights(float n, std::vector<float>& w) const {
    const int k_max = steps(n);
    w.assign(static_cast<std::size_t>(k_max) + 1, 0.0f);
    for (double c : cosines) {
      const double sigma = n * c * root2a;
      const int k_end = static_cast<int>(prec * sigma / dl);
      double total = 0;
      for (int k = -k_end; k <= k_end; ++k) {
        total += uniform ? 1 : std::exp(-(k * dl) * (k * dl) / (2 * sigma * sigma + 1e-12));
      }
      for (int k = 0; k <= k_end; ++k) {
        const double g = uniform ? 1 : std::exp(-(k * dl) * (k * dl) / (2 * sigma * sigma + 1e-12));
        w[static_cast<std::size_t>(k)] += static_cast<float>(g / total / cosines.size());
      }
    }
  }
};

std::vector<std::vector<float>> tables(const Kernel& kernel) {
  std::vector<std::vector<float>> out(kLevels + 1);
  for (int i = 0; i <= kLevels; ++i) {
    kernel.weights(static_cast<float>(i) / kLevels, out[static_cast<std::size_t>(i)]);
  }
  return out;
}

template <int C>
void trace(const cv::Mat& f, cv::Mat& out, const cv::Mat& dx, const cv::Mat& dy,
           const cv::Mat& levels, const Kernel& kernel, float dl, bool linear) {
  const int W = f.cols, H = f.rows;
  const std::vector<std::vector<float>> table = tables(kernel);
  cv::parallel_for_(cv::Range(0, H), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* level = levels.ptr<uchar>(y);
      for (int x = 0; x < W; ++x) {
        const float* here = f.ptr<float>(y) + x * C;
        float* dst = out.ptr<float>(y) + x * C;
        const std::vector<float>& w = table[level[x]];
        float acc[C];
        float total = w[0];
        for (int c = 0; c < C; ++c) {
          acc[c] = w[0] * here[c];
        }
        for (int side = -1; side <= 1; side += 2) {
          float px = static_cast<float>(x), py = static_cast<float>(y);
          float vx = side * dx.at<float>(y, x), vy = side * dy.at<float>(y, x);
          for (std::size_t k = 1; k < w.size(); ++k) {
            px += dl * vx;
            py += dl * vy;
            if (px < 0 || py < 0 || px > W - 1 || py > H - 1) {
              break;
            }
            const int ix = round_non_negative(px), iy = round_non_negative(py);
            float nx = dx.at<float>(iy, ix), ny = dy.at<float>(iy, ix);
            if (nx * vx + ny * vy < 0) {
              nx = -nx;
              ny = -ny;
            }
            vx = nx;
            vy = ny;
            const float wk = w[k];
            if (linear) {
              const int x0 = std::min(static_cast<int>(px), W - 2),
                        y0 = std::min(static_cast<int>(py), H - 2);
              const float fx = px - x0, fy = py - y0;
              const float* a = f.ptr<float>(y0) + x0 * C;
              const float* b = f.ptr<float>(y0 + 1) + x0 * C;
              for (int c = 0; c < C; ++c) {
                const float top = a[c] + fx * (a[c + C] - a[c]);
                const float bottom = b[c] + fx * (b[c + C] - b[c]);
                acc[c] += wk * (top + fy * (bottom - top));
              }
            } else {
              const float* s = f.ptr<float>(iy) + ix * C;
              for (int c = 0; c < C; ++c) {
                acc[c] += wk * s[c];
              }
            }
            total += wk;
          }
        }
        for (int c = 0; c < C; ++c) {
          dst[c] = acc[c] / total;
        }
      }
    }
  });
}

cv::Mat traced(const cv::Mat& f, const cv::Mat& dx, const cv::Mat& dy, const cv::Mat& levels,
               const Kernel& kernel, float dl, bool linear) {
  cv::Mat out(f.size(), f.type());
  if (f.cols < 2 || f.rows < 2) {
    return f.clone();
  }
  switch (f.channels()) {
    case 1:
      trace<1>(f, out, dx, dy, levels, kernel, dl, linear);
      break;
    case 3:
      trace<3>(f, out, dx, dy, levels, kernel, dl, linear);
      break;
    default:
      trace<4>(f, out, dx, dy, levels, kernel, dl, linear);
      break;
  }
  return out;
}

}  // namespace

cv::Mat anisotropic_blur(const cv::Mat& src, const AnisotropicBlurSettings& s) {
  if (s.amplitude <= 0) {
    return src.clone();
  }
  const int channels = src.channels() == 2 ? 3 : src.channels();
  // The picture on 0..255 in floats; made twice, so that it is not held while the tensors are.
  const auto working_copy = [&] {
    return converted(as_kind(src, channels, src.depth() == CV_8U ? CV_8U : CV_32F),
                     CV_MAKETYPE(CV_32F, channels), 255.0 / full_scale(src));
  };
  Tensors t = tensors(working_copy(), s);
  Kernel kernel;
  const double da = std::clamp(s.da, 1.0, 180.0);
  for (double a = da / 2; a < 180; a += da) {
    kernel.cosines.push_back(std::abs(std::cos(a * CV_PI / 180)));
  }
  kernel.root2a = std::sqrt(2 * std::min(s.amplitude, 1000.0));
  kernel.dl = std::clamp(s.dl, 0.1, 10.0);
  kernel.prec = std::clamp(s.gauss_prec, 0.5, 6.0);
  kernel.uniform = s.uniform;
  const float dl = static_cast<float>(kernel.dl);
  // Along the edges, then across them where the tensor lets the blur cross.
  cv::Mat out = traced(working_copy(), t.ux, t.uy, t.along, kernel, dl, s.linear);
  t.along.release();
  if (static_cast<double>(t.widest_across) * kernel.root2a * kernel.prec >= kernel.dl) {
    // Across: the edge direction turned a quarter, (uy, -ux), made in place.
    t.ux.convertTo(t.ux, CV_32F, -1);
    out = traced(out, t.uy, t.ux, t.across, kernel, dl, s.linear);
  }
  return converted(out, CV_MAKETYPE(src.depth(), channels), full_scale(src) / 255.0);
}

}  // namespace host::pixels
