#include "host/examples/portrait_framings.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "efx/image_layer/error.hpp"
#include "host/pixels/kinds.hpp"

namespace host {

namespace {

// The middle of the head's columns: the mask's white pixels in a band below its top.
double head_middle(const cv::Mat& mask, int top) {
  const int band = std::max(1, mask.cols / 10);
  const cv::Rect rows(0, top, mask.cols, std::min(band, mask.rows - top));
  const cv::Moments m = cv::moments(mask(rows) > 127, true);
  return m.m00 > 0 ? m.m10 / m.m00 : mask.cols / 2.0;
}

}  // namespace

int head_top(const cv::Mat& mask) {
  for (int y = 0; y < mask.rows; ++y) {
    if (cv::countNonZero(mask.row(y) > 127) > 0) {
      return y;
    }
  }
  return mask.rows;
}

FramedPortrait frame_portrait(const cv::Mat& photo, const cv::Mat& mask,
                              const PortraitFraming& framing) {
  if (photo.size() != mask.size() || mask.channels() != 1 || mask.depth() != CV_8U) {
    throw efx::Error("a framing needs a photo and an 8-bit one-channel mask of its size");
  }
  const int top = head_top(mask);
  if (top == mask.rows) {
    throw efx::Error("a framing needs a person in the mask");
  }
  const int width = std::max(1, static_cast<int>(std::lround(framing.width * photo.cols)));
  const int height = std::max(1, static_cast<int>(std::lround(framing.aspect * width)));
  const int x0 = static_cast<int>(std::lround(head_middle(mask, top) - width / 2.0));
  const int y0 = static_cast<int>(std::lround(top - framing.headroom * height));

  // The source where the framing covers it, in the framing's own pixels.
  const cv::Rect source_in_frame =
      cv::Rect(-x0, -y0, photo.cols, photo.rows) & cv::Rect(0, 0, width, height);
  const cv::Rect frame_in_source = source_in_frame + cv::Point(x0, y0);

  // The photo: its edges drawn out and blurred, so that the padding reads as out-of-focus
  // background, with the source laid back over it through a soft edge.
  const int pad_top = std::max(0, -y0);
  const int pad_left = std::max(0, -x0);
  // Below, the body's lowest third mirrored to and fro, as clothes go on; elsewhere the edge
  // drawn out.
  const int pad_bottom = std::max(0, y0 + height - photo.rows);
  const cv::Mat colour = pixels::as_kind(photo, 3, CV_8U);
  const cv::Mat strip = colour.rowRange(photo.rows - std::max(1, photo.rows / 3), photo.rows);
  std::vector<cv::Mat> rows{colour};
  for (int have = 0, k = 0; have < pad_bottom; have += strip.rows, ++k) {
    cv::Mat turned;
    cv::flip(strip, turned, 0);
    rows.push_back(k % 2 == 0 ? turned : strip);
  }
  cv::Mat mirrored;
  cv::vconcat(rows, mirrored);
  mirrored = mirrored.rowRange(0, photo.rows + pad_bottom);
  cv::Mat padded;
  cv::copyMakeBorder(mirrored, padded, pad_top, 0, pad_left, std::max(0, x0 + width - photo.cols),
                     cv::BORDER_REPLICATE);
  const cv::Mat framed = padded(cv::Rect(x0 + pad_left, y0 + pad_top, width, height));
  cv::Mat blurred;
  cv::GaussianBlur(framed, blurred, cv::Size(), std::max(1.0, photo.cols / 40.0));
  cv::Mat inside(framed.size(), CV_32FC1, cv::Scalar(0));
  inside(source_in_frame).setTo(1);
  cv::GaussianBlur(inside, inside, cv::Size(), std::max(1.0, photo.cols / 200.0));
  inside = cv::min(inside, 1);
  cv::Mat sharp_f;
  cv::Mat blurred_f;
  framed.convertTo(sharp_f, CV_32FC3);
  blurred.convertTo(blurred_f, CV_32FC3);
  cv::Mat weight;
  cv::cvtColor(inside, weight, cv::COLOR_GRAY2BGR);
  cv::Mat mixed = sharp_f.mul(weight) + blurred_f.mul(cv::Scalar::all(1) - weight);
  FramedPortrait out;
  mixed.convertTo(out.photo, CV_8UC3);

  // The mask: black beyond the source, but for the legs below it.
  out.mask = cv::Mat(height, width, CV_8UC1, cv::Scalar(0));
  if (!source_in_frame.empty()) {
    mask(frame_in_source).copyTo(out.mask(source_in_frame));
  }
  const int below = source_in_frame.br().y;
  if (framing.legs > 0 && below < height && !source_in_frame.empty()) {
    const cv::Mat last = out.mask.row(below - 1) > 127;
    std::vector<cv::Point> on;
    cv::findNonZero(last, on);
    if (!on.empty()) {
      const auto [lo, hi] = std::minmax_element(on.begin(), on.end(),
                                                [](cv::Point a, cv::Point b) { return a.x < b.x; });
      const double middle = (lo->x + hi->x) / 2.0;
      const double half = framing.legs * (hi->x - lo->x + 1) / 2.0;
      const cv::Point from(static_cast<int>(std::lround(middle - half)), below);
      const cv::Point to(static_cast<int>(std::lround(middle + half)), height - 1);
      // The column narrows from the body's width to the legs' over a tenth of the height.
      const int waist = std::max(1, height / 10);
      for (int y = below; y < height; ++y) {
        const double t = std::min(1.0, static_cast<double>(y - below) / waist);
        const int left = static_cast<int>(std::lround(lo->x + t * (from.x - lo->x)));
        const int right = static_cast<int>(std::lround(hi->x + t * (to.x - hi->x)));
        out.mask.row(y).colRange(std::max(0, left), std::min(width, right + 1)).setTo(255);
      }
    }
  }
  return out;
}

}  // namespace host
