/*
 * Blends one picture over another by the upper one's alpha and writes the result into the lower
 * one's own pixels. Two four-channel float pictures take a direct loop; other kinds are brought to
 * float on 0..255, mixed, and scaled back to the region's depth.
 */
#include "host/pixels/overlay.hpp"

#include <algorithm>
#include <vector>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat alpha_of(const cv::Mat& img) {
  if (img.channels() != 4) {
    return cv::Mat(img.size(), CV_8U, cv::Scalar(255));
  }
  cv::Mat alpha;
  cv::extractChannel(img, alpha, 3);
  if (alpha.depth() != CV_8U) {
    // Alpha is 0..255 at either depth: an added alpha is 255 in float pictures as well.
    alpha.convertTo(alpha, CV_8U);
  }
  return alpha;
}

namespace {

// Float colour+alpha over float colour+alpha, both on 0..255, in one pass on all cores.
void lay_float_layer(const cv::Mat& top, cv::Mat& region) {
  cv::parallel_for_(cv::Range(0, top.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* t = top.ptr<float>(y);
      float* r = region.ptr<float>(y);
      for (int x = 0; x < top.cols; ++x, t += 4, r += 4) {
        const float a = std::clamp(t[3] / 255.0f, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
          r[c] = t[c] * a + r[c] * (1 - a);
        }
        // Half cover over a half-opaque region gives 0.5 + 0.5 * 0.5 = 0.75, stored as about 191.
        r[3] = (a + std::clamp(r[3] / 255.0f, 0.0f, 1.0f) * (1 - a)) * 255;
      }
    }
  });
}

}  // namespace

void lay_over(const cv::Mat& top, cv::Mat& region) {
  // This path also keeps fractions of the float alpha, which `alpha_of` would round to 8 bits.
  if (top.type() == CV_32FC4 && region.type() == CV_32FC4) {
    lay_float_layer(top, region);
    return;
  }
  cv::Mat a;
  alpha_of(top).convertTo(a, CV_32F, 1.0 / 255);
  cv::Mat colour;
  // Each picture is divided by its own unit, so the two may differ in depth.
  as_kind(top, 3, CV_32F).convertTo(colour, CV_32FC3, 255.0 / unit_of(top));
  cv::Mat base;
  as_kind(region, 3, CV_32F).convertTo(base, CV_32FC3, 255.0 / unit_of(region));
  cv::Mat a3;
  cv::merge(std::vector<cv::Mat>{a, a, a}, a3);
  cv::Mat mixed = colour.mul(a3) + base.mul(cv::Scalar::all(1) - a3);
  cv::Mat out;
  if (region.channels() == 4) {
    cv::Mat under;
    alpha_of(region).convertTo(under, CV_32F, 1.0 / 255);
    cv::Mat alpha = (a + under.mul(1 - a)) * 255;
    std::vector<cv::Mat> planes;
    cv::split(mixed, planes);
    planes.push_back(alpha);
    cv::merge(planes, mixed);
  }
  mixed.convertTo(out, region.type(), unit_of(region) / 255.0);
  // `convertTo` changes the depth but not the channel count, so a one-channel region needs the mix
  // reduced to one channel first.
  if (region.channels() == 1) {
    out = as_kind(mixed, 1, CV_32F);
    out.convertTo(out, region.type(), unit_of(region) / 255.0);
  }
  // `out` has the region's size and type by now, so the copy fills the existing buffer and a view
  // into a larger picture is updated too.
  out.copyTo(region);
}

}  // namespace host::pixels
