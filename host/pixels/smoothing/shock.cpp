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

// From the smoothed luminance `v`, per pixel: its second derivatives (xx, xy, yy: the 3 x 3
// Sobel stencils, a quarter) into `hessian`, and the products of its gradient (x, y: the 3 x 3
// Sobel stencils, an eighth) into `tensor`, both CV_32FC3.
void derivatives(const cv::Mat& v, cv::Mat& hessian, cv::Mat& tensor) {
  cv::parallel_for_(cv::Range(0, v.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* r[3] = {row_at(v, y - 1), row_at(v, y), row_at(v, y + 1)};
      float* h = hessian.ptr<float>(y);
      float* t = tensor.ptr<float>(y);
      for (int x = 0; x < v.cols; ++x) {
        const int l = std::max(x - 1, 0), c = x, rr = std::min(x + 1, v.cols - 1);
        // Across each row: the second difference, the difference and the smoothing.
        float d2[3], d1[3], sm[3];
        for (int k = 0; k < 3; ++k) {
          d2[k] = r[k][l] - 2 * r[k][c] + r[k][rr];
          d1[k] = r[k][rr] - r[k][l];
          sm[k] = r[k][l] + 2 * r[k][c] + r[k][rr];
        }
        const float vxx = 0.25f * (d2[0] + 2 * d2[1] + d2[2]);
        const float vyy = 0.25f * (sm[0] - 2 * sm[1] + sm[2]);
        const float vxy = 0.25f * (d1[2] - d1[0]);
        const float gx = (d1[0] + 2 * d1[1] + d1[2]) / 8;
        const float gy = (sm[2] - sm[0]) / 8;
        h[3 * x] = vxx;
        h[3 * x + 1] = vxy;
        h[3 * x + 2] = vyy;
        t[3 * x] = gx * gx;
        t[3 * x + 1] = gx * gy;
        t[3 * x + 2] = gy * gy;
      }
    }
  });
}

// One step from `u` into `next`: half way to the cross neighbourhood's largest value where the
// second derivative along the tensor's leading direction is negative, to its smallest where it
// is positive; edges repeat.
void shock_step(const cv::Mat& u, const cv::Mat& hessian, const cv::Mat& tensor, cv::Mat& next) {
  const int channels = u.channels();
  cv::parallel_for_(cv::Range(0, u.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* up = row_at(u, y - 1);
      const float* mid = u.ptr<float>(y);
      const float* down = row_at(u, y + 1);
      const float* h = hessian.ptr<float>(y);
      const float* j = tensor.ptr<float>(y);
      float* o = next.ptr<float>(y);
      for (int x = 0; x < u.cols; ++x) {
        // The leading eigenvector of the tensor at angle t has cos 2t = (a - c) / root and
        // sin 2t = 2b / root; the half angle needs only square roots. A flat tensor gives the
        // horizontal.
        const float a = j[3 * x], b = j[3 * x + 1], c = j[3 * x + 2];
        const float diff = a - c;
        const float root = std::sqrt(diff * diff + 4 * b * b);
        const float cos2 = root > 1e-20f ? diff / root : 1.0f;
        const float wx = std::sqrt(std::max(0.0f, (1 + cos2) / 2));
        const float wy = std::copysign(std::sqrt(std::max(0.0f, (1 - cos2) / 2)), b);
        const float vww = wx * wx * h[3 * x] + 2 * wx * wy * h[3 * x + 1] + wy * wy * h[3 * x + 2];
        const int l = (x > 0 ? x - 1 : x) * channels, r = (x + 1 < u.cols ? x + 1 : x) * channels;
        for (int ch = 0; ch < channels; ++ch) {
          const int i = x * channels + ch;
          // A flat neighbourhood has no side to take.
          if (std::abs(vww) < 1e-5f) {
            o[i] = mid[i];
            continue;
          }
          const float around[] = {up[i], down[i], mid[l + ch], mid[r + ch]};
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
  cv::Mat next(u.size(), u.type());
  cv::Mat hessian(u.size(), CV_32FC3);
  cv::Mat tensor(u.size(), CV_32FC3);
  for (int step = 0; step < s.iterations; ++step) {
    const cv::Mat v = gaussian(as_kind(u, 1, CV_32F), s.sigma);
    derivatives(v, hessian, tensor);
    // The tensor integrated over rho.
    shock_step(u, hessian, gaussian(tensor, s.rho), next);
    std::swap(u, next);
  }
  cv::Mat source;
  src.convertTo(source, u.type(), 1.0 / unit_of(src));
  cv::Mat mixed;
  const double amount = std::clamp(s.amount, 0.0, 1.0);
  cv::addWeighted(source, 1 - amount, u, amount, 0, mixed);
  cv::Mat out;
  mixed.convertTo(out, src.type(), unit_of(src));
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
