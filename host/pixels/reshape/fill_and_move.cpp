#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/reshape/reshape.hpp"

namespace host::pixels {

namespace {

cv::Mat colour_8bit(const cv::Mat& src) {
  cv::Mat scaled = src;
  if (src.depth() != CV_8U) {
    src.convertTo(scaled, CV_MAKETYPE(CV_8U, src.channels()), 255.0 / unit_of(src));
  }
  return as_kind(scaled, 3, CV_8U);
}

cv::Mat binary(const cv::Mat& mask, cv::Size size) {
  return fitted(as_kind(mask, 1, CV_8U), size) > 127;
}

}  // namespace

cv::Mat inpainted(const cv::Mat& src, const cv::Mat& mask, double radius) {
  const cv::Mat picture = colour_8bit(src);
  const cv::Mat marked = binary(mask, picture.size());
  // A large area is filled at a working size of at most 640 pixels a side, then laid back
  // into the marked pixels at full size: the fill is smooth anyway, and the cost stays small.
  const double shrink = std::min(1.0, 640.0 / std::max(picture.cols, picture.rows));
  if (shrink >= 1.0 || cv::countNonZero(marked) < 4096) {
    cv::Mat out;
    cv::inpaint(picture, marked, out, std::clamp(radius, 1.0, 50.0), cv::INPAINT_TELEA);
    return out;
  }
  cv::Mat small_picture, small_mask, filled, large;
  cv::resize(picture, small_picture, {}, shrink, shrink, cv::INTER_AREA);
  cv::resize(marked, small_mask, small_picture.size(), 0, 0, cv::INTER_NEAREST);
  cv::dilate(small_mask, small_mask, cv::Mat());
  cv::inpaint(small_picture, small_mask, filled, std::clamp(radius * shrink, 1.0, 50.0),
              cv::INPAINT_TELEA);
  cv::resize(filled, large, picture.size(), 0, 0, cv::INTER_LINEAR);
  cv::Mat out = picture.clone();
  large.copyTo(out, marked);
  return out;
}

cv::Mat area_moved(const cv::Mat& src, const cv::Mat& mask, cv::Point2d shift, double zoom) {
  const cv::Mat marked = binary(mask, src.size());
  const cv::Rect box = cv::boundingRect(marked);
  if (box.empty()) {
    return src.clone();
  }
  // The picture without the area, then the area scaled about its box's centre and moved.
  cv::Mat grown;
  cv::dilate(marked, grown, cv::getStructuringElement(cv::MORPH_ELLIPSE, {7, 7}));
  cv::Mat background = like(inpainted(src, grown, 5), src);
  const double z = std::clamp(zoom, 0.01, 20.0);
  const cv::Point2d centre(box.x + box.width / 2.0, box.y + box.height / 2.0);
  const cv::Matx23d move(z, 0, centre.x * (1 - z) + shift.x, 0, z, centre.y * (1 - z) + shift.y);
  cv::Mat area, weight;
  cv::warpAffine(src, area, move, src.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::Mat soft;
  cv::GaussianBlur(marked, soft, {0, 0}, 1.0);
  cv::warpAffine(soft, weight, move, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
  cv::Mat out;
  cv::blendLinear(area, background, as_kind(weight, 1, CV_32F) / 255.0,
                  1.0 - as_kind(weight, 1, CV_32F) / 255.0, out);
  return out;
}

}  // namespace host::pixels
