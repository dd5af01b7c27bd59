#include "host/pixels/smoothing/blur.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <opencv2/imgproc.hpp>

#include "host/pixels/bands.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

// Sigmas below 3 are blurred exactly, by a kernel that reaches at most 12 rows.
constexpr double kExactBelow = 3;
constexpr int kExactReach = 12;

// The widths of three boxes whose variances add up to sigma^2 (Kovesi's sizes: wl and wl + 2).
std::array<int, 3> box_widths(double sigma) {
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) {
    --wl;
  }
  const int wu = wl + 2;
  const double m_ideal = (12 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4);
  const long m = std::lround(m_ideal);
  return {m > 0 ? wl : wu, m > 1 ? wl : wu, m > 2 ? wl : wu};
}

// One box pass of width `w` from `src` into `out`, which must not be `src`.
void box_pass(const cv::Mat& src, cv::Mat& out, int w) {
  in_bands(src, out, [&](const cv::Mat& in, cv::Mat& part) {
    cv::blur(in, part, cv::Size(w, w), cv::Point(-1, -1), cv::BORDER_REFLECT);
  });
}

// Sigmas from 3 up, and wider ones on small pictures, are three box passes; smaller ones are
// exact and wider ones are done on a shrunk picture.
bool by_boxes(double sigma, const cv::Mat& m) {
  return sigma >= kExactBelow && !(sigma > 8 && std::min(m.cols, m.rows) > 64);
}

}  // namespace

void exact_gaussian(const cv::Mat& src, cv::Mat& dst, double sigma) {
  if (!(sigma > 0)) {
    src.copyTo(dst);
    return;
  }
  cv::GaussianBlur(src, dst, cv::Size(), std::min(sigma, 1000.0));
}

cv::Mat gaussian(const cv::Mat& src, double sigma) {
  if (!(sigma > 0)) {
    return src.clone();
  }
  // Far beyond any picture's size a blur is flat already; the bound keeps box widths in range.
  sigma = std::min(sigma, 1e4);
  if (sigma < kExactBelow) {
    return in_bands(src, [&](const cv::Mat& in, cv::Mat& out) {
      cv::GaussianBlur(in, out, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
    });
  }
  if (!by_boxes(sigma, src)) {
    // A wide blur loses nothing when done on a picture shrunk to a few pixels per sigma.
    const double shrink = 4.0 / sigma;
    cv::Mat small = scaled(src, shrink, cv::INTER_AREA);
    const double fx = static_cast<double>(small.cols) / src.cols;
    small = gaussian(small, std::sqrt(std::max(0.0, sigma * sigma * fx * fx - 0.25)));
    cv::Mat out;
    cv::resize(small, out, src.size(), 0, 0, cv::INTER_LINEAR);
    return out;
  }
  const std::array<int, 3> widths = box_widths(sigma);
  // Eight-bit pictures go through 16 bits so that rounding does not add up over the passes.
  cv::Mat work;
  if (src.depth() == CV_8U) {
    src.convertTo(work, CV_16U, 256);
  } else {
    work = src;
  }
  for (const int w : widths) {
    cv::Mat out(work.size(), work.type());
    box_pass(work, out, w);
    work = out;
  }
  if (src.depth() == CV_8U) {
    cv::Mat out;
    work.convertTo(out, src.type(), 1.0 / 256);
    return out;
  }
  return work;
}

cv::Mat gaussian(const cv::Mat& src, double sigma,
                 const std::function<cv::Mat(const cv::Mat&)>& convert) {
  if (!(sigma > 0 && sigma < kExactBelow) || src.rows == 0) {
    // Wider blurs by boxes: the converted picture is blurred where it lies, with one spare.
    cv::Mat converted = convert(src);
    if (converted.data == src.data) {
      return gaussian(converted, sigma);
    }
    gaussian_in_place(converted, sigma);
    return converted;
  }
  cv::Mat out(src.size(), convert(src.rowRange(0, 1)).type());
  for_bands(src.rows, [&](const cv::Range& rows) {
    // The band converted with the rows its kernel reaches, so that it blurs as in one piece.
    const int top = std::max(0, rows.start - kExactReach);
    const int bottom = std::min(src.rows, rows.end + kExactReach);
    const cv::Mat converted = convert(src.rowRange(top, bottom));
    cv::Mat part = out.rowRange(rows);
    cv::GaussianBlur(converted.rowRange(rows.start - top, rows.end - top), part, cv::Size(), sigma,
                     sigma, cv::BORDER_REFLECT);
  });
  return out;
}

void gaussian_in_place(cv::Mat& img, double sigma) {
  if (!(sigma > 0)) {
    return;  // blurred by nothing
  }
  sigma = std::min(sigma, 1e4);
  if (img.depth() != CV_32F || !by_boxes(sigma, img)) {
    img = gaussian(img, sigma);
    return;
  }
  // The passes take turns between the picture and one spare: two pictures' worth, not three.
  const std::array<int, 3> widths = box_widths(sigma);
  cv::Mat spare(img.size(), img.type());
  box_pass(img, spare, widths[0]);
  box_pass(spare, img, widths[1]);
  box_pass(img, spare, widths[2]);
  img = spare;
}

}  // namespace host::pixels
