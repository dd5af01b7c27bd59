/*
 * Resizes a picture, warps one quadrilateral onto another and crops to the visible part. The
 * operations check or convert the caller's numbers first, then compute with OpenCV or the pixels
 * functions. Results are stored with put, except for a warp that keeps the old picture, which is
 * drawn straight into dst.
 */
#include "host/layer/geometry.hpp"

#include <opencv2/imgproc.hpp>

#include "host/pixels/geometry.hpp"
#include "host/pixels/kinds.hpp"

namespace host {

using efx::Handle;

void CvGeometry::resize_interp(Handle src, Handle dst, efx::Size size,
                               efx::Interpolation interpolation) {
  // The order must follow the numeric values of efx::Interpolation, because the value is used as
  // the index.
  static constexpr int kCodes[] = {cv::INTER_NEAREST, cv::INTER_LINEAR, cv::INTER_CUBIC,
                                   cv::INTER_AREA, cv::INTER_LANCZOS4};
  // A negative value becomes a huge unsigned one, so the single comparison below rejects both
  // ends.
  const auto index = static_cast<std::size_t>(interpolation);
  if (index >= std::size(kCodes)) {
    throw efx::Error("interpolation " + std::to_string(index) + " is not one of 0 to 4");
  }
  cv::Mat out;
  cv::resize(read(src), out, pixel_size(size), 0, 0, kCodes[index]);
  put(dst, out);
}

namespace {

// The order is row by row, top left, top right, bottom left, bottom right, and not around the
// outline.
pixels::Corners corners_of(const efx::Quad& q) {
  auto p = [](efx::Point point) {
    return cv::Point2d(finite(point.x, "a corner"), finite(point.y, "a corner"));
  };
  return {p(q.tl), p(q.tr), p(q.bl), p(q.br)};
}

}  // namespace

void CvGeometry::perspective(Handle src, Handle dst, int keep, efx::Colour outside, efx::Quad from,
                             efx::Quad to) {
  // Held here, the source keeps its pixels even where `dst` is the same image: writing then
  // unshares `dst` first, so the quad is drawn in place in every other case.
  const cv::Mat source = read(src);
  const pixels::Corners a = corners_of(from);
  const pixels::Corners b = corners_of(to);
  // With keep at 1 the warped quad lands on what dst already shows.
  if (keep == 1) {
    cv::Mat& target = write(dst);
    pixels::warp_onto(pixels::like(source, target), target, a, b);
    return;
  }
  const cv::Mat& old = read(dst);
  // Otherwise a new canvas with the size and type of dst is filled with the opaque outside colour,
  // and the old content of dst is dropped.
  cv::Mat target(old.size(), old.type());
  const double scale = pixels::unit_of(old) / 255;
  target.setTo(cv::Scalar(outside.b * scale, outside.g * scale, outside.r * scale, 255 * scale));
  pixels::warp_onto(pixels::like(source, target), target, a, b);
  put(dst, target);
}

void CvGeometry::autocrop(Handle src, Handle dst, double margin) {
  const cv::Mat& source = read(src);
  // A negative margin becomes 0 and halves round up, so 2.5 gives 3 pixels.
  const int m = static_cast<int>(std::lround(std::max(0.0, finite(margin, "a margin"))));
  // A region of a cv::Mat shares its parent's pixels; the clone gives the cropped picture memory
  // of its own.
  put(dst, source(pixels::visible_box(source, m)).clone());
}

}  // namespace host
