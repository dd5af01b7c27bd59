#include "host/pixels/layouts/turn.hpp"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

// The affine map that turns a picture of `from` about its centre onto the centre of `to`, in
// pixel-centre coordinates; `pad` pixels added around the source.
cv::Mat turn_map(cv::Size from, cv::Size to, double angle, int pad) {
  const cv::Point2d centre((from.width - 1) / 2.0 + pad, (from.height - 1) / 2.0 + pad);
  cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
  m.at<double>(0, 2) += (to.width - 1) / 2.0 - centre.x;
  m.at<double>(1, 2) += (to.height - 1) / 2.0 - centre.y;
  return m;
}

}  // namespace

cv::Size turned_box(cv::Size size, double angle) {
  const double a = angle * CV_PI / 180;
  // Snap the trigonometry at quarter turns, so that 90 degrees swaps the sides exactly.
  auto snapped = [](double v) { return std::abs(v) < 1e-12 ? 0.0 : std::abs(v); };
  const double c = snapped(std::cos(a)), s = snapped(std::sin(a));
  return {std::max(1, static_cast<int>(std::lround(size.width * c + size.height * s))),
          std::max(1, static_cast<int>(std::lround(size.width * s + size.height * c)))};
}

cv::Mat turned(const cv::Mat& src, double angle, bool cubic, cv::Size size, cv::Scalar outside) {
  cv::Mat out;
  // Beyond the source the border colour is `outside`, so interpolation smooths the outline.
  cv::warpAffine(src, out, turn_map(src.size(), size, angle, 0), size,
                 cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_CONSTANT, outside);
  return out;
}

cv::Mat turned_layer(const cv::Mat& src, double angle, bool cubic) {
  // One pixel of the edge colours with alpha 0 around the picture: interpolation then fades the
  // alpha across the outline while the colours stay those of the edge. The turn runs on 8 bits
  // (or on the source's float), the layer is float.
  cv::Mat layer = as_kind(src, 4, src.depth());
  cv::Mat padded;
  cv::copyMakeBorder(layer, padded, 1, 1, 1, 1, cv::BORDER_REPLICATE);
  cv::Mat alpha(padded.size(), CV_MAKETYPE(padded.depth(), 1), cv::Scalar(0));
  alpha(cv::Rect(1, 1, src.cols, src.rows)).setTo(255);
  cv::insertChannel(alpha, padded, 3);
  cv::Mat out;
  cv::warpAffine(padded, out, turn_map(src.size(), src.size(), angle, 1), src.size(),
                 cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  if (out.depth() == CV_8U) {
    out.convertTo(out, CV_32F);  // 8 bits saturate bicubic overshoot by themselves
  } else if (cubic) {
    cv::min(cv::max(out, 0), 255, out);
  }
  return out;
}

}  // namespace host::pixels
