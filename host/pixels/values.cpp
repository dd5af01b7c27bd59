/*
 * Remaps pixel values through a 256-entry table, by a linear stretch onto 0..255, or by a factor
 * on one channel. The first two return new pictures; the last writes into the caller's.
 */
#include "host/pixels/values.hpp"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat looked_up(const cv::Mat& src, const cv::Mat& lut) {
  const cv::Mat picture = as_kind(src, src.channels(), CV_8U);
  // The table's longer side as one row of 256 entries.
  cv::Mat row = lut.rows > lut.cols ? lut.t() : lut;
  // A table drawn as a thick strip is read along its middle row.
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
    // Only the first three planes are overwritten, so planes[3] still holds the original alpha for
    // the merge.
    cv::split(colour, planes.data());
    cv::merge(planes, out);
  } else {
    cv::LUT(picture, entries, out);
  }
  return out;
}

cv::Mat stretched(const cv::Mat& src) {
  double lo = 0, hi = 0;
  // One range over all channels, so they are scaled alike.
  cv::minMaxLoc(src.reshape(1), &lo, &hi);
  return stretched(src, lo, hi);
}

cv::Mat stretched(const cv::Mat& src, double lo, double hi) {
  // An empty range would divide by zero below.
  if (hi <= lo) {
    return src.clone();
  }
  cv::Mat out;
  // With lo 50 and hi 200 the scale is 1.7 and the offset -85: 50 goes to 0, 200 to 255.
  src.convertTo(out, src.type(), 255.0 / (hi - lo), -lo * 255.0 / (hi - lo));
  return out;
}

namespace {

template <typename T>
void multiply_values(cv::Mat& img, int channel, float factor) {
  const int cn = img.channels();
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      // From this offset, steps of cn touch one channel alone; 8-bit results saturate, so 200
      // times 1.5 gives 255.
      T* row = img.ptr<T>(y) + channel;
      for (int x = 0; x < img.cols; ++x) {
        // The factor in single precision and a zero added, as the conversion computes it.
        row[x * cn] = cv::saturate_cast<T>(static_cast<float>(row[x * cn]) * factor + 0.0f);
      }
    }
  });
}

}  // namespace

void multiply_channel(cv::Mat& img, int channel, double factor) {
  if (img.depth() == CV_8U) {
    multiply_values<uchar>(img, channel, static_cast<float>(factor));
  } else if (img.depth() == CV_32F) {
    multiply_values<float>(img, channel, static_cast<float>(factor));
  } else {
    cv::Mat plane;
    cv::extractChannel(img, plane, channel);
    plane.convertTo(plane, -1, factor);
    cv::insertChannel(plane, img, channel);
  }
}

}  // namespace host::pixels
