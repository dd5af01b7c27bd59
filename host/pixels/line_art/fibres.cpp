#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/line_art/line_art.hpp"

namespace host::pixels {

cv::Mat oriented_blur(const cv::Mat& f, double degrees, double length, double thickness) {
  // Turn the picture so that the direction runs along the rows, blur, and turn it back.
  const cv::Point2f centre(static_cast<float>(f.cols) / 2, static_cast<float>(f.rows) / 2);
  const cv::Mat turn = cv::getRotationMatrix2D(centre, degrees, 1.0);
  const cv::Rect2f bounds =
      cv::RotatedRect(centre, f.size(), static_cast<float>(degrees)).boundingRect2f();
  cv::Mat forward = turn.clone();
  forward.at<double>(0, 2) += bounds.width / 2 - centre.x;
  forward.at<double>(1, 2) += bounds.height / 2 - centre.y;
  const cv::Size turned_size(static_cast<int>(std::ceil(bounds.width)),
                             static_cast<int>(std::ceil(bounds.height)));
  cv::Mat turned;
  cv::warpAffine(f, turned, forward, turned_size, cv::INTER_LINEAR, cv::BORDER_REFLECT);
  const int along = std::max(1, static_cast<int>(std::lround(length / 2)) * 2 + 1);
  // Two box passes: a tent along the direction, without the cost growing with its length.
  cv::blur(turned, turned, {along, 1}, {-1, -1}, cv::BORDER_REFLECT);
  cv::blur(turned, turned, {along, 1}, {-1, -1}, cv::BORDER_REFLECT);
  // Across it, a box exactly `thickness` wide, its end taps taking the fraction of a pixel it
  // covers there, so that the width acts by any amount; twice, as along.
  const double width = std::max(1.0, thickness);
  const int side = static_cast<int>(std::floor((width - 1) / 2));
  const double end = (width - (2 * side + 1)) / 2;
  cv::Mat across(2 * side + 3, 1, CV_32F, cv::Scalar(1 / width));
  across.at<float>(0) = across.at<float>(2 * side + 2) = static_cast<float>(end / width);
  const cv::Mat one(1, 1, CV_32F, cv::Scalar(1));
  for (int pass = 0; pass < 2; ++pass) {
    cv::sepFilter2D(turned, turned, CV_32F, one, across, {-1, -1}, 0, cv::BORDER_REFLECT);
  }
  cv::Mat back;
  cv::warpAffine(turned, back, forward, f.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                 cv::BORDER_REFLECT);
  return back;
}

cv::Mat fibres(const cv::Mat& src, const Fibres& settings) {
  // Scaled where it was converted, so that two float copies of the photo never exist at once.
  cv::Mat f = as_kind(src, 3, CV_32F);
  if (f.data == src.data) {
    f = f.clone();
  }
  f.convertTo(f, CV_32F, 1.0 / unit_of(src));
  const int n = std::clamp(settings.orientations, 1, 16);
  const double length = std::clamp(settings.length, 1.0, 300.0);
  const double thickness = std::clamp(settings.thickness, 0.5, 20.0);
  // Edge strength of the lightness: the threads are drawn from it.
  cv::Mat edges;
  {
    cv::Mat grey;
    cv::cvtColor(f, grey, cv::COLOR_BGR2GRAY);
    cv::GaussianBlur(grey, grey, {0, 0}, 1.0);
    cv::Mat gx, gy;
    cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 1.0 / 8);
    cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 1.0 / 8);
    cv::magnitude(gx, gy, edges);
  }
  // Along each direction, the colours and the edges (as a fourth channel) smeared; the
  // direction in which the edges line up best wins at every pixel.
  // Long smears are smooth along their length: they are made at half the size, for a quarter
  // of the cost, and enlarged.
  cv::Mat both;
  cv::merge(std::vector<cv::Mat>{f, edges}, both);
  edges.release();
  // Threads less than a pixel wide at half the size would be lost in it.
  const double scale = length >= 16 && thickness >= 2 ? 0.5 : 1.0;
  if (scale < 1) {
    // Averaged as the smear across, at least two pixels wide, would average it: the same
    // strength as at full size.
    both = scaled(both, scale, cv::INTER_AREA);
  }
  cv::Mat best;
  for (int k = 0; k < n; ++k) {
    const cv::Mat smear = oriented_blur(both, 180.0 * k / n, length * scale, thickness * scale);
    if (k == 0) {
      best = smear.clone();
      continue;
    }
    cv::parallel_for_(cv::Range(0, best.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const cv::Vec4f* s = smear.ptr<cv::Vec4f>(y);
        cv::Vec4f* b = best.ptr<cv::Vec4f>(y);
        for (int x = 0; x < best.cols; ++x) {
          if (s[x][3] > b[x][3]) {
            b[x] = s[x];
          }
        }
      }
    });
  }
  if (scale < 1) {
    cv::resize(best, best, f.size(), 0, 0, cv::INTER_LINEAR);
  }
  // A thread narrower than a pixel covers that share of it, and glows as much less.
  const float amplitude =
      static_cast<float>(std::clamp(settings.amplitude, 0.0, 5.0) * 12 * std::min(1.0, thickness));
  const float boost = static_cast<float>(std::clamp(settings.bright_boost, 0.0, 3.0));
  cv::Mat out(f.size(), CV_32FC3);
  cv::parallel_for_(cv::Range(0, f.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const cv::Vec4f* c = best.ptr<cv::Vec4f>(y);
      const cv::Vec3f* p = f.ptr<cv::Vec3f>(y);
      cv::Vec3f* o = out.ptr<cv::Vec3f>(y);
      for (int x = 0; x < f.cols; ++x) {
        // The threads glow in the colour under them, lifted towards white by the boost, and
        // are screened over the darkened picture.
        const float glow = std::min(1.0f, amplitude * c[x][3]);
        for (int ch = 0; ch < 3; ++ch) {
          const float light = std::min(1.0f, c[x][ch] * (1 + boost) + boost * 0.25f);
          const float base = 0.55f * p[x][ch];
          o[x][ch] = 1 - (1 - base) * (1 - glow * light);
        }
      }
    }
  });
  cv::Mat result;
  out.convertTo(result, CV_MAKETYPE(src.depth() == CV_8U ? CV_8U : CV_32F, 3), unit_of(src));
  return result;
}

}  // namespace host::pixels
