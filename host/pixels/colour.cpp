/*
 * Recolours pictures value by value: no pixel's result depends on its neighbours, though
 * equalisation and matching first count values over the whole picture. Eight-bit curves and
 * matches become 256-entry tables, built per call and applied with cv::LUT. The Hald lookup
 * instead blends entries of a colour cube stored as a square picture, whose size has to pass the
 * level test first. The functions share no state and do not write to their inputs.
 */
#include "host/pixels/colour.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

cv::Mat bright_contrast_gamma(const cv::Mat& src, double brightness, double contrast,
                              double gamma) {
  // On 0..1: v -> ((v - 1/2) * (1 + c) + 1/2 + b) ^ (2^-g), c, b and g as fractions.
  const double b = std::clamp(brightness, -100.0, 100.0) / 100;
  const double c = std::clamp(contrast, -100.0, 100.0) / 100;
  // Gamma 100 gives the power 1/2, which lifts 0.25 to 0.5; gamma -100 gives the power 2, which
  // lowers it to 0.0625.
  const double power = std::pow(2.0, -std::clamp(gamma, -100.0, 100.0) / 100);
  const auto curve = [&](double v) {
    // Clamped before the power is taken, as a negative base with a fractional exponent would give
    // NaN.
    const double t = std::clamp((v - 0.5) * (1 + c) + 0.5 + b, 0.0, 1.0);
    return std::pow(t, power);
  };
  const double unit = full_scale(src);
  if (src.depth() == CV_8U) {
    cv::Mat lut(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i) {
      lut.at<uchar>(i) = cv::saturate_cast<uchar>(255 * curve(i / 255.0));
    }
    cv::Mat out;
    cv::LUT(src, lut, out);
    return out;
  }
  cv::Mat out = src.clone();
  out.forEach<float>([&](float& v, const int*) { v = static_cast<float>(unit * curve(v / unit)); });
  return out;
}

// A side of 8 gives level 2 and a side of 512 gives level 8; a side of 500 is no cube and gives 0.
// Level 1 is left out: its single entry offers nothing to interpolate between.
int hald_level(cv::Size size) {
  if (size.width != size.height) {
    return 0;
  }
  for (int level = 2; level <= 16; ++level) {
    if (level * level * level == size.width) {
      return level;
    }
  }
  return 0;
}

cv::Mat hald_lookup(const cv::Mat& img, const cv::Mat& clut) {
  // The table must have a non-zero hald_level. Level 8 gives n = 64, and 64^3 entries fill exactly
  // 512 x 512 pixels.
  const int level = hald_level(clut.size());
  const int n = level * level;  // entries along each colour axis
  cv::Mat table;
  as_kind(clut, 3, CV_32F).convertTo(table, CV_32FC3, 1.0 / full_scale(clut));
  // The table was just allocated in one run without row padding, so entry i is at 3 * i even past
  // the end of a row.
  const float* entries = table.ptr<float>(0);
  const double unit = full_scale(img);
  cv::Mat f;
  img.convertTo(f, CV_MAKETYPE(CV_32F, img.channels()), 1.0 / unit);
  const int C = f.channels();
  cv::parallel_for_(cv::Range(0, f.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* p = f.ptr<float>(y);
      for (int x = 0; x < f.cols; ++x, p += C) {
        // Entry index r + n (g + n b), blue first in the picture.
        const float pos[3] = {std::clamp(p[2], 0.0f, 1.0f) * (n - 1),
                              std::clamp(p[1], 0.0f, 1.0f) * (n - 1),
                              std::clamp(p[0], 0.0f, 1.0f) * (n - 1)};
        int i0[3];
        float w[3];
        for (int a = 0; a < 3; ++a) {
          // Capped at n - 2 so that the upper corner stays in the table: with n = 64, full red has
          // position 63, split into entry 62 and weight 1.
          i0[a] = std::min(static_cast<int>(pos[a]), n - 2);
          w[a] = pos[a] - i0[a];
        }
        float out[3] = {0, 0, 0};
        for (int corner = 0; corner < 8; ++corner) {
          const int dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
          // Trilinear weights: the eight products add up to 1, so a table of equal entries returns
          // that entry.
          const float k = (dr ? w[0] : 1 - w[0]) * (dg ? w[1] : 1 - w[1]) * (db ? w[2] : 1 - w[2]);
          const std::size_t index =
              static_cast<std::size_t>(i0[0] + dr) +
              static_cast<std::size_t>(n) * (static_cast<std::size_t>(i0[1] + dg) +
                                             static_cast<std::size_t>(n) * (i0[2] + db));
          const float* e = entries + 3 * index;
          for (int ch = 0; ch < 3; ++ch) {
            out[ch] += k * e[ch];
          }
        }
        // Only three values are written back, which leaves a fourth channel as it was.
        std::copy(out, out + 3, p);
      }
    }
  });
  cv::Mat result;
  f.convertTo(result, img.type(), unit);
  return result;
}

cv::Mat equalised(const cv::Mat& src) {
  const cv::Mat colour = as_kind(src, 3, CV_8U);
  cv::Mat ycc;
  cv::cvtColor(colour, ycc, cv::COLOR_BGR2YCrCb);
  std::vector<cv::Mat> planes;
  cv::split(ycc, planes);
  cv::equalizeHist(planes[0], planes[0]);
  cv::merge(planes, ycc);
  cv::Mat out;
  cv::cvtColor(ycc, out, cv::COLOR_YCrCb2BGR);
  return like(out, src);
}

namespace {

// Entry v is the share of pixels with a value of at most v. Pixels 0, 0, 1, 255 give 0.5 at 0,
// 0.75 from 1 to 254, and 1 at 255.
std::array<double, 256> cumulative(const cv::Mat& plane) {
  std::array<double, 256> h{};
  for (int y = 0; y < plane.rows; ++y) {
    const uchar* p = plane.ptr<uchar>(y);
    for (int x = 0; x < plane.cols; ++x) {
      h[p[x]] += 1;
    }
  }
  double total = 0;
  for (double& v : h) {
    total += v;
    v = total;
  }
  for (double& v : h) {
    v /= total;
  }
  return h;
}

}  // namespace

cv::Mat histogram_matched(const cv::Mat& a, const cv::Mat& b) {
  const int channels = std::min(a.channels(), 3);
  const cv::Mat a8 = as_kind(a, channels, CV_8U);
  const cv::Mat b8 = as_kind(b, channels, CV_8U);
  std::vector<cv::Mat> pa, pb;
  cv::split(a8, pa);
  cv::split(b8, pb);
  for (int c = 0; c < channels; ++c) {
    const auto ca = cumulative(pa[static_cast<std::size_t>(c)]);
    const auto cb = cumulative(pb[static_cast<std::size_t>(c)]);
    cv::Mat lut(1, 256, CV_8U);
    int j = 0;
    for (int i = 0; i < 256; ++i) {
      // Finds the lowest level of `b` whose share reaches that of level i in `a`. Both tables only
      // rise, so j never has to go back. If ca[100] is 0.5, cb[149] 0.48 and cb[150] 0.52, level
      // 100 becomes 150.
      while (j < 255 && cb[static_cast<std::size_t>(j)] < ca[static_cast<std::size_t>(i)]) {
        ++j;
      }
      lut.at<uchar>(i) = static_cast<uchar>(j);
    }
    cv::LUT(pa[static_cast<std::size_t>(c)], lut, pa[static_cast<std::size_t>(c)]);
  }
  cv::Mat out;
  cv::merge(pa, out);
  return like(out, a);
}

}  // namespace host::pixels
