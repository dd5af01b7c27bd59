#include "host/pixels/edges.hpp"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

cv::Mat edge_strength(const cv::Mat& src, double blur, double scale) {
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F, 255.0 / unit_of(src));
  grey = gaussian(grey, blur);
  cv::Mat gx, gy, magnitude;
  cv::Sobel(grey, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REFLECT);
  cv::Sobel(grey, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REFLECT);
  cv::magnitude(gx, gy, magnitude);
  cv::Mat out;
  magnitude.convertTo(out, CV_8U, scale);
  return out;
}

cv::Mat channel_edges(const cv::Mat& src) {
  cv::Mat colour;
  as_kind(src, 3, CV_32F).convertTo(colour, CV_32F, 255.0 / unit_of(src));
  cv::Mat gx, gy, magnitude;
  cv::Sobel(colour, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REFLECT);
  cv::Sobel(colour, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REFLECT);
  cv::sqrt(gx.mul(gx) + gy.mul(gy), magnitude);
  cv::Mat out;
  magnitude.convertTo(out, CV_8UC3, 0.5);
  return out;
}

cv::Mat embossed(const cv::Mat& src, double amount) {
  if (amount == 0) {
    return src.clone();
  }
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F);
  // The slope along the light: down the diagonal from the top left, a 3 x 3 stencil.
  const cv::Mat kernel = (cv::Mat_<float>(3, 3) << -1, -0.5f, 0, -0.5f, 0, 0.5f, 0, 0.5f, 1);
  cv::Mat slope;
  cv::filter2D(grey, slope, CV_32F, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT);
  slope *= -amount;
  cv::Mat out;
  src.convertTo(out, CV_MAKETYPE(CV_32F, src.channels()));
  std::vector<cv::Mat> planes;
  cv::split(out, planes);
  const std::size_t colour = planes.size() == 4 ? 3 : planes.size();
  for (std::size_t c = 0; c < colour; ++c) {
    planes[c] += slope;
  }
  cv::merge(planes, out);
  cv::Mat result;
  out.convertTo(result, src.type());
  return result;
}

cv::Mat sharpened(const cv::Mat& src, double amount, bool shock) {
  cv::Mat f;
  src.convertTo(f, CV_MAKETYPE(CV_32F, src.channels()));
  cv::Mat laplacian;
  cv::Laplacian(f, laplacian, CV_32F, 1, 1, 0, cv::BORDER_REFLECT);
  cv::Mat out;
  if (!shock) {
    double most = 0;
    const cv::Mat magnitude = cv::abs(laplacian);
    cv::minMaxLoc(magnitude.reshape(1), nullptr, &most);
    out = most > 0 ? f - laplacian * (amount / most) : f;
  } else {
    // Each value moves against the sign of its Laplacian by its gradient's size.
    cv::Mat gx, gy;
    cv::Sobel(f, gx, CV_32F, 1, 0, 3, 0.125, 0, cv::BORDER_REFLECT);
    cv::Sobel(f, gy, CV_32F, 0, 1, 3, 0.125, 0, cv::BORDER_REFLECT);
    cv::Mat gradient;
    cv::sqrt(gx.mul(gx) + gy.mul(gy), gradient);
    cv::Mat sign = (laplacian > 0) / 255;
    cv::Mat negative = (laplacian < 0) / 255;
    sign.convertTo(sign, CV_32F);
    negative.convertTo(negative, CV_32F);
    double most = 0;
    cv::minMaxLoc(gradient.reshape(1), nullptr, &most);
    out = f - (sign - negative).mul(gradient) * (most > 0 ? amount / most : 0.0);
  }
  cv::Mat result;
  out.convertTo(result, src.type());
  return result;
}

}  // namespace host::pixels
