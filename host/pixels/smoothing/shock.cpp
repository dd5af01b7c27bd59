#include "host/pixels/smoothing/shock.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/smoothing/structure.hpp"

namespace host::pixels {

namespace {

// Row `y` of `m` clamped into the picture: for 3 x 3 stencils the same as mirroring.
const float* row_at(const cv::Mat& m, int y) {
  return m.ptr<float>(std::clamp(y, 0, m.rows - 1));
}

// The 3 x 3 Sobel stencils of the smoothed luminance at column `x` of the rows `r` (above,
// on and below), edges repeated.
struct Stencils {
  float d2[3], d1[3], sm[3];  // across each row: second difference, difference, smoothing
};

Stencils stencils(const float* const r[3], int x, int cols) {
  const int l = std::max(x - 1, 0), c = x, rr = std::min(x + 1, cols - 1);
  Stencils s;
  for (int k = 0; k < 3; ++k) {
    s.d2[k] = r[k][l] - 2 * r[k][c] + r[k][rr];
    s.d1[k] = r[k][rr] - r[k][l];
    s.sm[k] = r[k][l] + 2 * r[k][c] + r[k][rr];
  }
  return s;
}

// From the smoothed luminance `v`, per pixel, the products of its gradient (x, y: the 3 x 3
// Sobel stencils, an eighth) into `tensor`, CV_32FC3.
void gradient_products(const cv::Mat& v, cv::Mat& tensor) {
  cv::parallel_for_(cv::Range(0, v.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* r[3] = {row_at(v, y - 1), row_at(v, y), row_at(v, y + 1)};
      float* t = tensor.ptr<float>(y);
      for (int x = 0; x < v.cols; ++x) {
        const Stencils s = stencils(r, x, v.cols);
        const float gx = (s.d1[0] + 2 * s.d1[1] + s.d1[2]) / 8;
        const float gy = (s.sm[2] - s.sm[0]) / 8;
        t[3 * x] = gx * gx;
        t[3 * x + 1] = gx * gy;
        t[3 * x + 2] = gy * gy;
      }
    }
  });
}

// One step from `u` into `next`: half way to the cross neighbourhood's largest value where the
// second derivative of the smoothed luminance `v` (the 3 x 3 Sobel stencils, a quarter) along
// the tensor's leading direction is negative, to its smallest where it is positive; edges
// repeat. The second derivatives are made as they are used, so they are never held whole.
void shock_step(const cv::Mat& u, const cv::Mat& v, const cv::Mat& tensor, cv::Mat& next) {
  const int channels = u.channels();
  cv::parallel_for_(cv::Range(0, u.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* up = row_at(u, y - 1);
      const float* mid = u.ptr<float>(y);
      const float* down = row_at(u, y + 1);
      const float* r[3] = {row_at(v, y - 1), row_at(v, y), row_at(v, y + 1)};
      const float* j = tensor.ptr<float>(y);
      float* o = next.ptr<float>(y);
      for (int x = 0; x < u.cols; ++x) {
        const Stencils s = stencils(r, x, v.cols);
        const float vxx = 0.25f * (s.d2[0] + 2 * s.d2[1] + s.d2[2]);
        const float vyy = 0.25f * (s.sm[0] - 2 * s.sm[1] + s.sm[2]);
        const float vxy = 0.25f * (s.d1[2] - s.d1[0]);
        // The leading eigenvector of the tensor at angle t has cos 2t = (a - c) / root and
        // sin 2t = 2b / root; the half angle needs only square roots. A flat tensor gives the
        // horizontal.
        const float a = j[3 * x], b = j[3 * x + 1], c = j[3 * x + 2];
        const float diff = a - c;
        const float root = std::sqrt(diff * diff + 4 * b * b);
        const float cos2 = root > 1e-20f ? diff / root : 1.0f;
        const float wx = std::sqrt(std::max(0.0f, (1 + cos2) / 2));
        const float wy = std::copysign(std::sqrt(std::max(0.0f, (1 - cos2) / 2)), b);
        const float vww = wx * wx * vxx + 2 * wx * wy * vxy + wy * wy * vyy;
        const int l = (x > 0 ? x - 1 : x) * channels, rt = (x + 1 < u.cols ? x + 1 : x) * channels;
        for (int ch = 0; ch < channels; ++ch) {
          const int i = x * channels + ch;
          // A flat neighbourhood has no side to take.
          if (std::abs(vww) < 1e-5f) {
            o[i] = mid[i];
            continue;
          }
          const float around[] = {up[i], down[i], mid[l + ch], mid[rt + ch]};
          float target = mid[i];
          for (const float n : around) {
            target = vww < 0 ? std::max(target, n) : std::min(target, n);
          }
          o[i] = mid[i] + 0.5f * (target - mid[i]);
        }
      }
    }
  });
}

}  // namespace

cv::Mat shock(const cv::Mat& src, const Shock& s) {
  const int channels = src.channels();
  cv::Mat u;
  src.convertTo(u, CV_MAKETYPE(CV_32F, channels), 1.0 / unit_of(src));
  {
    cv::Mat next(u.size(), u.type());
    cv::Mat tensor(u.size(), CV_32FC3);
    for (int step = 0; step < s.iterations; ++step) {
      const cv::Mat v = gaussian(as_kind(u, 1, CV_32F), s.sigma);
      gradient_products(v, tensor);
      // The tensor integrated over rho.
      shock_step(u, v, gaussian(tensor, s.rho), next);
      std::swap(u, next);
    }
  }
  cv::Mat source;
  src.convertTo(source, u.type(), 1.0 / unit_of(src));
  const double amount = std::clamp(s.amount, 0.0, 1.0);
  cv::addWeighted(source, 1 - amount, u, amount, 0, u);
  source.release();
  cv::Mat out;
  u.convertTo(out, src.type(), unit_of(src));
  return out;
}

cv::Mat structure_picture(const cv::Mat& src) {
  const TangentField field = tangent_field(src, 2, 1);
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F, 1.0 / unit_of(src));
  grey = gaussian(grey, 1);
  cv::Mat gx, gy;
  cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Mat hsv(src.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      cv::Vec3b* o = hsv.ptr<cv::Vec3b>(y);
      for (int x = 0; x < src.cols; ++x) {
        // Directions repeat every half turn: 0..180 degrees, OpenCV's 8-bit hue range.
        double angle = std::atan2(field.ty.at<float>(y, x), field.tx.at<float>(y, x));
        if (angle < 0) {
          angle += std::numbers::pi;
        }
        const double strength = std::hypot(gx.at<float>(y, x), gy.at<float>(y, x));
        o[x] = {cv::saturate_cast<uchar>(angle / std::numbers::pi * 180),
                cv::saturate_cast<uchar>(255 * field.coherence.at<float>(y, x)),
                cv::saturate_cast<uchar>(255 * std::min(1.0, 8 * strength))};
      }
    }
  });
  cv::Mat out;
  cv::cvtColor(hsv, out, cv::COLOR_HSV2BGR);
  return out;
}

}  // namespace host::pixels
