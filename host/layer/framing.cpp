/*
 * Flips pictures, fills rectangles, lays one picture over another and measures how far the opaque
 * border of frame pieces reaches. Flipping builds a new picture and stores it, while the rectangle
 * and the overlay change the target's pixels directly. The two measuring methods share one scan
 * along the middle of a piece and leave the images unchanged.
 */
#include "host/layer/framing.hpp"

#include <algorithm>
#include <initializer_list>
#include <opencv2/core.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/overlay.hpp"

namespace host {

using efx::Handle;

void CvFraming::flip(Handle src, Handle dst, int code) {
  cv::Mat out;
  // OpenCV mirrors left to right for 1, top to bottom for 0 and both ways for a negative code.
  // Codes other than 0 and 1 become -1 here, so 2 flips both ways, although OpenCV itself would
  // treat it like 1.
  cv::flip(read(src), out, code == 1 ? 1 : code == 0 ? 0 : -1);
  put(dst, out);
}

void CvFraming::draw_rect(Handle img, efx::Rect area, efx::Colour colour) {
  cv::Mat& target = write(img);
  // The intersection cuts off what lies outside the image, since taking a region beyond its edges
  // would throw. A box from column -5 with width 20 covers columns 0 to 14.
  const cv::Rect box = pixel_rect(area) & cv::Rect(0, 0, target.cols, target.rows);
  if (box.empty()) {
    return;
  }
  // Colours come in as 0 to 255 and are scaled to the image's own full value. With a unit of 1, a
  // component of 51 becomes 0.2.
  const double unit = pixels::unit_of(target);
  const double b = finite(colour.b, "a colour") * unit / 255;
  const double g = finite(colour.g, "a colour") * unit / 255;
  const double r = finite(colour.r, "a colour") * unit / 255;
  // A single channel gets the weighted brightness: pure red at a unit of 255 gives 0.299 * 255,
  // about 76. Otherwise the fourth value makes the rectangle opaque where there is an alpha
  // channel.
  const cv::Scalar value = target.channels() == 1 ? cv::Scalar(0.114 * b + 0.587 * g + 0.299 * r)
                                                  : cv::Scalar(b, g, r, unit);
  target(box).setTo(value);
}

void CvFraming::overlayTo(Handle src, Handle dst, efx::Rect from, efx::Point to) {
  Landing landed = landing(src, dst, from, to);
  if (!landed.region.empty()) {
    pixels::lay_over(landed.piece, landed.region);
  }
}

namespace {

// Along the middle row (or column) of `piece` from its outer side: the first pixel whose alpha
// is below 128, or the piece's length.
int opaque_run(const cv::Mat& piece, bool across, bool from_start) {
  const cv::Mat alpha = pixels::alpha_of(piece);
  const int n = across ? alpha.cols : alpha.rows;
  for (int i = 0; i < n; ++i) {
    const int k = from_start ? i : n - 1 - i;
    const uchar a =
        across ? alpha.at<uchar>(alpha.rows / 2, k) : alpha.at<uchar>(k, alpha.cols / 2);
    if (a < 128) {
      return i;
    }
  }
  return n;
}

}  // namespace

// Left pieces are scanned from their left edge and right pieces from their right edge. The largest
// of the six runs wins, so runs of 12, 8, 10, 9, 15 and 7 return 15.
double CvFraming::get_first_alpha_h(Handle top_left, Handle middle_left, Handle bottom_left,
                                    Handle top_right, Handle middle_right, Handle bottom_right) {
  int most = 0;
  for (Handle left : {top_left, middle_left, bottom_left}) {
    most = std::max(most, opaque_run(read(left), true, true));
  }
  for (Handle right : {top_right, middle_right, bottom_right}) {
    most = std::max(most, opaque_run(read(right), true, false));
  }
  return most;
}

double CvFraming::get_first_alpha_v(Handle top_left, Handle top_middle, Handle top_right,
                                    Handle bottom_left, Handle bottom_middle, Handle bottom_right) {
  int most = 0;
  for (Handle top : {top_left, top_middle, top_right}) {
    most = std::max(most, opaque_run(read(top), false, true));
  }
  for (Handle bottom : {bottom_left, bottom_middle, bottom_right}) {
    most = std::max(most, opaque_run(read(bottom), false, false));
  }
  return most;
}

}  // namespace host
