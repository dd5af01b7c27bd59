#include "host/pixels/smoothing/blur.hpp"

#include <cmath>
#include <opencv2/imgproc.hpp>

namespace host::pixels {

cv::Mat gaussian(const cv::Mat& src, double sigma) {
  if (!(sigma > 0)) {
    return src.clone();
  }
  cv::Mat out;
  if (sigma < 3) {
    cv::GaussianBlur(src, out, cv::Size(), sigma, sigma, cv::BORDER_REFLECT);
    return out;
  }
  if (sigma > 8 && std::min(src.cols, src.rows) > 64) {
    // A wide blur loses nothing when done on a picture shrunk to a few pixels per sigma.
    const double shrink = 4.0 / sigma;
    cv::Mat small;
    cv::resize(src, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    const double fx = static_cast<double>(small.cols) / src.cols;
    small = gaussian(small, std::sqrt(std::max(0.0, sigma * sigma * fx * fx - 0.25)));
    cv::resize(small, out, src.size(), 0, 0, cv::INTER_LINEAR);
    return out;
  }
  // Three boxes whose variances add up to sigma^2 (Kovesi's sizes: widths wl and wl + 2).
  const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int wl = static_cast<int>(std::floor(ideal));
  if (wl % 2 == 0) {
    --wl;
  }
  const int wu = wl + 2;
  const double m_ideal = (12 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4);
  const long m = std::lround(m_ideal);
  // Eight-bit pictures go through 16 bits so that rounding does not add up over the passes.
  cv::Mat work;
  if (src.depth() == CV_8U) {
    src.convertTo(work, CV_16U, 256);
  } else {
    work = src.clone();
  }
  for (int pass = 0; pass < 3; ++pass) {
    const int w = pass < m ? wl : wu;
    cv::blur(work, work, cv::Size(w, w), cv::Point(-1, -1), cv::BORDER_REFLECT);
  }
  if (src.depth() == CV_8U) {
    work.convertTo(out, src.type(), 1.0 / 256);
    return out;
  }
  return work;
}

}  // namespace host::pixels
