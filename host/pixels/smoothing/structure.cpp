#include "host/pixels/smoothing/structure.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/rounding.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

TangentField tangent_field(const cv::Mat& img, double rho, double sigma) {
  cv::Mat grey;
  as_kind(img, 1, CV_32F).convertTo(grey, CV_32F, 1.0 / unit_of(img));
  // With gradients smoothed over a pixel or more and a tensor integrated over two, nothing
  // finer than half the size is needed: the tensor is found there and scaled back.
  const bool half = sigma >= 1 && rho >= 2 && img.cols >= 16 && img.rows >= 16;
  const double scale = half ? 0.5 : 1;
  if (half) {
    cv::resize(grey, grey, cv::Size(), 0.5, 0.5, cv::INTER_AREA);
  }
  grey = gaussian(grey, sigma * scale);
  cv::Mat gx, gy;
  cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  // The tensor's three products, integrated over rho.
  cv::Mat tensor(grey.size(), CV_32FC3);
  cv::parallel_for_(cv::Range(0, grey.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* dx = gx.ptr<float>(y);
      const float* dy = gy.ptr<float>(y);
      float* j = tensor.ptr<float>(y);
      for (int x = 0; x < grey.cols; ++x) {
        j[3 * x] = dx[x] * dx[x];
        j[3 * x + 1] = dx[x] * dy[x];
        j[3 * x + 2] = dy[x] * dy[x];
      }
    }
  });
  // The gradients are done with: a large photo's peak is the tensor and its blurred copy alone.
  grey.release();
  gx.release();
  gy.release();
  tensor = gaussian(tensor, rho * scale);
  if (half) {
    cv::resize(tensor, tensor, img.size(), 0, 0, cv::INTER_LINEAR);
  }
  TangentField field{cv::Mat(img.size(), CV_32F), cv::Mat(img.size(), CV_32F),
                     cv::Mat(img.size(), CV_32F)};
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* j = tensor.ptr<float>(y);
      float* tx = field.tx.ptr<float>(y);
      float* ty = field.ty.ptr<float>(y);
      float* co = field.coherence.ptr<float>(y);
      for (int x = 0; x < img.cols; ++x) {
        // The leading eigenvector of the tensor at angle t has cos 2t = (a - c) / root and
        // sin 2t = 2b / root; the half angle needs only square roots. The tangent is normal to
        // it. A flat tensor gives the horizontal.
        const float a = j[3 * x];
        const float b = j[3 * x + 1];
        const float c = j[3 * x + 2];
        const float diff = a - c;
        const float root = std::sqrt(diff * diff + 4 * b * b);
        const float cos2 = root > 1e-20f ? diff / root : 1.0f;
        const float gcos = std::sqrt(std::max(0.0f, (1 + cos2) / 2));
        const float gsin = std::copysign(std::sqrt(std::max(0.0f, (1 - cos2) / 2)), b);
        tx[x] = -gsin;
        ty[x] = gcos;
        const float sum = a + c;
        const float ratio = sum > 1e-10f ? root / sum : 0;
        co[x] = ratio * ratio;
      }
    }
  });
  return field;
}

namespace {

// Line-integral smoothing for a picture of N channels: from every pixel the streamline is
// followed both ways in `steps` steps, each sample weighted by the Gaussian. `tx`, `ty` are
// the tangents times the step length.
template <int N>
void integrate(const cv::Mat& img, const cv::Mat& tx, const cv::Mat& ty, int steps,
               const std::array<float, 32>& weights, cv::Mat& out) {
  const int w = out.cols;
  const int h = out.rows;
  const float xmax = static_cast<float>(w - 1);
  const float ymax = static_cast<float>(h - 1);
  const float* base = img.ptr<float>(0);
  const auto stride = static_cast<std::ptrdiff_t>(img.step1());
  const float* txs = tx.ptr<float>(0);
  const float* tys = ty.ptr<float>(0);
  const auto fstride = static_cast<std::ptrdiff_t>(tx.step1());
  cv::parallel_for_(cv::Range(0, h), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* o = out.ptr<float>(y);
      const float* centre = base + y * stride;
      for (int x = 0; x < w; ++x) {
        std::array<float, N> acc;
        for (int c = 0; c < N; ++c) {
          acc[c] = centre[x * N + c] * weights[0];
        }
        float total = weights[0];
        const float t0x = txs[y * fstride + x];
        const float t0y = tys[y * fstride + x];
        // Both ways at once: two independent chains of look-ups keep the core busy.
        std::array<float, 2> px{static_cast<float>(x), static_cast<float>(x)};
        std::array<float, 2> py{static_cast<float>(y), static_cast<float>(y)};
        std::array<float, 2> dx{t0x, -t0x};
        std::array<float, 2> dy{t0y, -t0y};
        std::array<bool, 2> going{true, true};
        for (int k = 1; k <= steps && (going[0] || going[1]); ++k) {
          const float wk = weights[k];
          for (int side = 0; side < 2; ++side) {
            if (!going[side]) {
              continue;
            }
            px[side] += dx[side];
            py[side] += dy[side];
            if (!(px[side] >= 0 && py[side] >= 0 && px[side] <= xmax && py[side] <= ymax)) {
              going[side] = false;
              continue;
            }
            const int x0 = static_cast<int>(px[side]);
            const int y0 = static_cast<int>(py[side]);
            const float fx = px[side] - static_cast<float>(x0);
            const float fy = py[side] - static_cast<float>(y0);
            // On the last column or row the weight of the next one is 0: the edge pixel is
            // read again in its place, which keeps every read inside the picture.
            const float* r0 = base + y0 * stride + x0 * N;
            const float* r1 = y0 < h - 1 ? r0 + stride : r0;
            const int right = x0 < w - 1 ? N : 0;
            for (int c = 0; c < N; ++c) {
              const float top = r0[c] + (r0[right + c] - r0[c]) * fx;
              const float bottom = r1[c] + (r1[right + c] - r1[c]) * fx;
              acc[c] += (top + (bottom - top) * fy) * wk;
            }
            total += wk;
            // The next direction from the nearest pixel, turned to keep the streamline going.
            const std::ptrdiff_t at = std::ptrdiff_t{round_non_negative(py[side])} * fstride +
                                      round_non_negative(px[side]);
            float nx = txs[at];
            float ny = tys[at];
            if (nx * dx[side] + ny * dy[side] < 0) {
              nx = -nx;
              ny = -ny;
            }
            dx[side] = nx;
            dy[side] = ny;
          }
        }
        const float inverse = 1.0f / total;
        for (int c = 0; c < N; ++c) {
          o[x * N + c] = acc[c] * inverse;
        }
      }
    }
  });
}

}  // namespace

cv::Mat smooth_along(const cv::Mat& img, TangentField field, double length,
                     double incoherent_share) {
  CV_Assert(img.depth() == CV_32F);
  if (!(length > 0.05)) {
    return img.clone();
  }
  // Samples a step apart out to two lengths each way; long streamlines take longer steps, at
  // most three a side, which bilinear sampling of a smooth streamline follows closely.
  const double reach = 2 * length;
  const double step = std::max(1.0, reach / 3);
  const int steps = std::clamp(static_cast<int>(std::ceil(reach / step)), 1, 31);
  std::array<float, 32> weights{};
  for (int k = 0; k <= steps; ++k) {
    const double d = k * step;
    weights[k] = static_cast<float>(std::exp(-0.5 * d * d / (length * length)));
  }
  // Each pixel's steps, scaled down where the structure is not coherent: written over the
  // field's tangents when the field is no one else's.
  cv::Mat tx = sole_holder(field.tx) ? field.tx : cv::Mat(img.size(), CV_32F);
  cv::Mat ty = sole_holder(field.ty) ? field.ty : cv::Mat(img.size(), CV_32F);
  const auto floor = static_cast<float>(std::clamp(incoherent_share, 0.0, 1.0));
  const auto fstep = static_cast<float>(step);
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* fx = field.tx.ptr<float>(y);
      const float* fy = field.ty.ptr<float>(y);
      const float* co = field.coherence.ptr<float>(y);
      float* ox = tx.ptr<float>(y);
      float* oy = ty.ptr<float>(y);
      for (int x = 0; x < img.cols; ++x) {
        // The eigenvalue ratio: about 0.2 in noise, above 0.7 along a clean line.
        const float t = std::clamp((std::sqrt(co[x]) - 0.2f) / 0.5f, 0.0f, 1.0f);
        const float share = floor + (1 - floor) * t * t * (3 - 2 * t);
        ox[x] = fx[x] * fstep * share;
        oy[x] = fy[x] * fstep * share;
      }
    }
  });
  field = {};
  std::vector<cv::Mat> planes;
  if (img.channels() == 1 || img.channels() == 3 || img.channels() == 4) {
    planes.push_back(img);
  } else {
    cv::split(img, planes);
  }
  for (cv::Mat& plane : planes) {
    cv::Mat smoothed(plane.size(), plane.type());
    switch (plane.channels()) {
      case 3:
        integrate<3>(plane, tx, ty, steps, weights, smoothed);
        break;
      case 4:
        integrate<4>(plane, tx, ty, steps, weights, smoothed);
        break;
      default:
        integrate<1>(plane, tx, ty, steps, weights, smoothed);
    }
    plane = smoothed;
  }
  if (planes.size() == 1) {
    return planes[0];
  }
  cv::Mat out;
  cv::merge(planes, out);
  return out;
}

}  // namespace host::pixels
