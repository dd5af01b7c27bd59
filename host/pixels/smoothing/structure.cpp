#include "host/pixels/smoothing/structure.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

TangentField tangent_field(const cv::Mat& img, double rho, double sigma) {
  cv::Mat grey;
  as_kind(img, 1, CV_32F).convertTo(grey, CV_32F, 1.0 / unit_of(img));
  grey = gaussian(grey, sigma);
  cv::Mat gx, gy;
  cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Mat jxx = gaussian(gx.mul(gx), rho);
  cv::Mat jxy = gaussian(gx.mul(gy), rho);
  cv::Mat jyy = gaussian(gy.mul(gy), rho);
  TangentField field{cv::Mat(img.size(), CV_32F), cv::Mat(img.size(), CV_32F),
                     cv::Mat(img.size(), CV_32F)};
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* a = jxx.ptr<float>(y);
      const float* b = jxy.ptr<float>(y);
      const float* c = jyy.ptr<float>(y);
      float* tx = field.tx.ptr<float>(y);
      float* ty = field.ty.ptr<float>(y);
      float* co = field.coherence.ptr<float>(y);
      for (int x = 0; x < img.cols; ++x) {
        const float diff = a[x] - c[x];
        const float root = std::sqrt(diff * diff + 4 * b[x] * b[x]);
        const float l1 = (a[x] + c[x] + root) / 2;
        const float l2 = (a[x] + c[x] - root) / 2;
        // The gradient's direction is the leading eigenvector; the tangent is normal to it.
        const float angle = 0.5f * std::atan2(2 * b[x], diff);
        tx[x] = -std::sin(angle);
        ty[x] = std::cos(angle);
        const float sum = l1 + l2;
        const float ratio = sum > 1e-10f ? (l1 - l2) / sum : 0;
        co[x] = ratio * ratio;
      }
    }
  });
  return field;
}

namespace {

// Bilinear sample of a float picture, clamped to its edges.
inline void sample(const cv::Mat& img, float x, float y, int channels, float* out) {
  x = std::clamp(x, 0.0f, static_cast<float>(img.cols - 1));
  y = std::clamp(y, 0.0f, static_cast<float>(img.rows - 1));
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, img.cols - 1);
  const int y1 = std::min(y0 + 1, img.rows - 1);
  const float fx = x - x0;
  const float fy = y - y0;
  const float* r0 = img.ptr<float>(y0);
  const float* r1 = img.ptr<float>(y1);
  for (int c = 0; c < channels; ++c) {
    const float top = r0[x0 * channels + c] + (r0[x1 * channels + c] - r0[x0 * channels + c]) * fx;
    const float bottom =
        r1[x0 * channels + c] + (r1[x1 * channels + c] - r1[x0 * channels + c]) * fx;
    out[c] = top + (bottom - top) * fy;
  }
}

}  // namespace

cv::Mat smooth_along(const cv::Mat& img, const TangentField& field, double length) {
  CV_Assert(img.depth() == CV_32F);
  if (!(length > 0.05)) {
    return img.clone();
  }
  const int channels = img.channels();
  const int steps = std::clamp(static_cast<int>(std::ceil(2 * length)), 1, 24);
  std::vector<float> weights(steps + 1);
  for (int k = 0; k <= steps; ++k) {
    weights[k] = std::exp(-0.5f * static_cast<float>(k * k) / static_cast<float>(length * length));
  }
  cv::Mat out(img.size(), img.type());
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    std::vector<float> acc(channels), value(channels);
    for (int y = rows.start; y < rows.end; ++y) {
      float* o = out.ptr<float>(y);
      const float* centre = img.ptr<float>(y);
      for (int x = 0; x < img.cols; ++x) {
        float total = weights[0];
        for (int c = 0; c < channels; ++c) {
          acc[c] = centre[x * channels + c] * weights[0];
        }
        // Follow the streamline both ways, keeping the direction continuous.
        for (const float sign : {1.0f, -1.0f}) {
          float px = static_cast<float>(x);
          float py = static_cast<float>(y);
          float dx = sign * field.tx.at<float>(y, x);
          float dy = sign * field.ty.at<float>(y, x);
          for (int k = 1; k <= steps; ++k) {
            px += dx;
            py += dy;
            if (px < 0 || py < 0 || px > img.cols - 1 || py > img.rows - 1) {
              break;
            }
            sample(img, px, py, channels, value.data());
            for (int c = 0; c < channels; ++c) {
              acc[c] += value[c] * weights[k];
            }
            total += weights[k];
            const int ix = static_cast<int>(px + 0.5f);
            const int iy = static_cast<int>(py + 0.5f);
            float nx = field.tx.at<float>(iy, ix);
            float ny = field.ty.at<float>(iy, ix);
            if (nx * dx + ny * dy < 0) {
              nx = -nx;
              ny = -ny;
            }
            dx = nx;
            dy = ny;
          }
        }
        for (int c = 0; c < channels; ++c) {
          o[x * channels + c] = acc[c] / total;
        }
      }
    }
  });
  return out;
}

}  // namespace host::pixels
