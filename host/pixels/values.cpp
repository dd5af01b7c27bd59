#include "host/pixels/values.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat looked_up(const cv::Mat& src, const cv::Mat& lut) {
  const cv::Mat picture = as_kind(src, src.channels(), CV_8U);
  // The table's longer side as one row of 256 entries.
  cv::Mat row = lut.rows > lut.cols ? lut.t() : lut;
  row = row.rows > 1 ? row.row(row.rows / 2) : row;
  cv::Mat entries;
  cv::resize(as_kind(row, picture.channels() == 1 ? 1 : 3, CV_8U), entries, cv::Size(256, 1), 0, 0,
             picture.cols > 0 ? cv::INTER_LINEAR : cv::INTER_NEAREST);
  cv::Mat out;
  if (picture.channels() == 4) {
    std::vector<cv::Mat> planes;
    cv::split(picture, planes);
    cv::Mat colour;
    cv::merge(std::vector<cv::Mat>{planes[0], planes[1], planes[2]}, colour);
    cv::LUT(colour, entries, colour);
    cv::split(colour, planes.data());
    cv::merge(planes, out);
  } else {
    cv::LUT(picture, entries, out);
  }
  return out;
}

cv::Mat stretched(const cv::Mat& src) {
  double lo = 0, hi = 0;
  cv::minMaxLoc(src.reshape(1), &lo, &hi);
  if (hi <= lo) {
    return src.clone();
  }
  cv::Mat out;
  src.convertTo(out, src.type(), 255.0 / (hi - lo), -lo * 255.0 / (hi - lo));
  return out;
}

}  // namespace host::pixels
