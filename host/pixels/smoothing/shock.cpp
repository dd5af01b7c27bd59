#include "host/pixels/smoothing/shock.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/smoothing/structure.hpp"

namespace host::pixels {

cv::Mat shock(const cv::Mat& src, const Shock& s) {
  const int channels = src.channels();
  cv::Mat u;
  src.convertTo(u, CV_MAKETYPE(CV_32F, channels), 1.0 / unit_of(src));
  // The step's largest and smallest values over the 3 x 3 cross (a dilation and an erosion with
  // the edge repeated) are taken in the loop from a copy of the step's start: one copy of the
  // picture in floats instead of two.
  cv::Mat before, vxx, vxy, vyy;
  for (int step = 0; step < s.iterations; ++step) {
    const cv::Mat grey = as_kind(u, 1, CV_32F);
    const cv::Mat v = gaussian(grey, s.sigma);
    cv::Sobel(v, vxx, CV_32F, 2, 0, 3, 0.25, 0, cv::BORDER_REFLECT);
    cv::Sobel(v, vyy, CV_32F, 0, 2, 3, 0.25, 0, cv::BORDER_REFLECT);
    cv::Sobel(v, vxy, CV_32F, 1, 1, 3, 0.25, 0, cv::BORDER_REFLECT);
    const TangentField field = tangent_field(v, s.rho, 0);
    u.copyTo(before);
    const int last = u.cols - 1;
    cv::parallel_for_(cv::Range(0, u.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const float* a = vxx.ptr<float>(y);
        const float* b = vxy.ptr<float>(y);
        const float* c = vyy.ptr<float>(y);
        // The leading direction (the gradient's) is normal to the tangent.
        const float* tx = field.tx.ptr<float>(y);
        const float* ty = field.ty.ptr<float>(y);
        const float* above = before.ptr<float>(std::max(y - 1, 0));
        const float* row = before.ptr<float>(y);
        const float* below = before.ptr<float>(std::min(y + 1, u.rows - 1));
        float* o = u.ptr<float>(y);
        for (int x = 0; x < u.cols; ++x) {
          const float wx = ty[x];
          const float wy = -tx[x];
          const float vww = wx * wx * a[x] + 2 * wx * wy * b[x] + wy * wy * c[x];
          // A flat neighbourhood has no side to take.
          if (std::abs(vww) < 1e-5f) {
            continue;
          }
          const bool grow = vww < 0;
          const int left = std::max(x - 1, 0) * channels;
          const int right = std::min(x + 1, last) * channels;
          for (int ch = 0; ch < channels; ++ch) {
            const int i = x * channels + ch;
            const float side[] = {above[i], below[i], row[left + ch], row[right + ch]};
            float target = row[i];
            for (const float value : side) {
              target = grow ? std::max(target, value) : std::min(target, value);
            }
            o[i] += 0.5f * (target - o[i]);
          }
        }
      }
    });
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
