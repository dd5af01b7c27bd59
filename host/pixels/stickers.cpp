/*
 * Finds the turned box around a set of points and lays a sticker into such a box. Both use the
 * same pair of unit axes, so a box measured by box_around is filled exactly by lay_sticker at the
 * same angle. The sticker is warped into a layer over the covered canvas region, its alpha is
 * reduced by the opacity and an optional hole, and the blended colours are written back through a
 * view of the canvas.
 */
#include "host/pixels/stickers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <opencv2/imgproc.hpp>

#include "host/pixels/blend.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Point2d across_axis(double angle) {
  const double a = angle * CV_PI / 180;
  // The sine is negated because y runs downwards: 90 degrees gives (0, -1), pointing up, so angles
  // turn counter-clockwise on screen. down_axis has to stay perpendicular to this.
  return {std::cos(a), -std::sin(a)};
}

cv::Point2d down_axis(double angle) {
  const double a = angle * CV_PI / 180;
  return {std::sin(a), std::cos(a)};
}

TurnedBox box_around(const std::vector<cv::Point2d>& points, double angle) {
  const cv::Point2d a = across_axis(angle), d = down_axis(angle);
  double u0 = std::numeric_limits<double>::max(), u1 = -u0, v0 = u0, v1 = -u0;
  for (const cv::Point2d& p : points) {
    // Dot products with unit axes give positions in the turned frame. For (0, 0) and (10, 4) at 90
    // degrees, u runs -4..0 and v 0..10: a box 4 wide and 10 high, centred at (5, 2).
    const double u = p.dot(a), v = p.dot(d);
    u0 = std::min(u0, u);
    u1 = std::max(u1, u);
    v0 = std::min(v0, v);
    v1 = std::max(v1, v);
  }
  // Without points the limits still hold their extreme starting values, so they must not reach the
  // sums below.
  if (points.empty()) {
    return {};
  }
  const double uc = (u0 + u1) / 2, vc = (v0 + v1) / 2;
  return {a * uc + d * vc, u1 - u0, v1 - v0, angle};
}

void lay_sticker(cv::Mat& canvas, const cv::Mat& sticker, const TurnedBox& box, double opacity,
                 std::optional<efx::BlendMode> mode, const std::vector<cv::Point2d>& hole) {
  // Written as a negated test so that a NaN size is turned away too.
  if (!(box.width >= 0.5 && box.height >= 0.5) || opacity <= 0 || sticker.empty()) {
    return;
  }
  cv::Mat rgba;
  if (sticker.channels() == 1) {
    const cv::Mat grey = as_kind(sticker, 1, CV_8U);
    const cv::Mat planes[] = {cv::Mat(grey.size(), CV_8U, cv::Scalar(255)),
                              cv::Mat(grey.size(), CV_8U, cv::Scalar(255)),
                              cv::Mat(grey.size(), CV_8U, cv::Scalar(255)), grey};
    cv::merge(planes, 4, rgba);
  } else {
    rgba = as_kind(sticker, 4, CV_8U);
  }
  // Sticker pixel (u, v) goes to centre + across (u - w/2) sx + down (v - h/2) sy.
  const cv::Point2d a = across_axis(box.angle), d = down_axis(box.angle);
  const double sx = box.width / rgba.cols, sy = box.height / rgba.rows;
  cv::Matx23d forward(a.x * sx, d.x * sy, 0, a.y * sx, d.y * sy, 0);
  const cv::Point2d origin = box.centre - a * (box.width / 2) - d * (box.height / 2);
  forward(0, 2) = origin.x;
  forward(1, 2) = origin.y;
  // The canvas region the box covers.
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (const cv::Point2d& corner : {origin, origin + a * box.width, origin + d * box.height,
                                    origin + a * box.width + d * box.height}) {
    x0 = std::min(x0, corner.x);
    y0 = std::min(y0, corner.y);
    x1 = std::max(x1, corner.x);
    y1 = std::max(y1, corner.y);
  }
  const cv::Rect region =
      cv::Rect(
          cv::Point(static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1),
          cv::Point(static_cast<int>(std::ceil(x1)) + 2, static_cast<int>(std::ceil(y1)) + 2)) &
      cv::Rect(0, 0, canvas.cols, canvas.rows);
  if (region.empty()) {
    return;
  }
  cv::Matx23d shifted = forward;
  shifted(0, 2) -= region.x;
  shifted(1, 2) -= region.y;
  cv::Mat layer;
  const bool shrinking = sx < 0.7 || sy < 0.7;
  cv::Mat source = rgba;
  if (shrinking) {
    // Filter before a strong shrink, so that fine lines of the sticker don't alias.
    const double factor = std::min(1.0, std::max(sx, sy) * 1.5);
    source = scaled(rgba, factor, cv::INTER_AREA);
    const double rx = static_cast<double>(rgba.cols) / source.cols;
    const double ry = static_cast<double>(rgba.rows) / source.rows;
    // The ratios come from the real sizes, since the reduced one is in whole pixels. The
    // translation stays, as it is where the sticker's corner lands.
    shifted(0, 0) *= rx;
    shifted(1, 0) *= rx;
    shifted(0, 1) *= ry;
    shifted(1, 1) *= ry;
  }
  cv::warpAffine(source, layer, shifted, region.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                 cv::Scalar::all(0));
  std::vector<cv::Mat> planes;
  cv::split(layer, planes);
  cv::Mat alpha;
  planes[3].convertTo(alpha, CV_32F, opacity / 255.0);
  if (!hole.empty()) {
    std::vector<cv::Point> cut;
    cut.reserve(hole.size());
    for (const cv::Point2d& p : hole) {
      // Sixteenths of a pixel, matching the 4 fractional bits given to fillPoly: 10.3 becomes 165,
      // that is 10.3125. The two must change together.
      cut.emplace_back(static_cast<int>(std::lround((p.x - region.x) * 16)),
                       static_cast<int>(std::lround((p.y - region.y) * 16)));
    }
    cv::Mat keep(region.size(), CV_8U, cv::Scalar(255));
    cv::fillPoly(keep, std::vector<std::vector<cv::Point>>{cut}, cv::Scalar(0), cv::LINE_AA, 4);
    cv::Mat k;
    keep.convertTo(k, CV_32F, 1.0 / 255);
    alpha = alpha.mul(k);
  }
  planes.pop_back();
  cv::Mat colour;
  cv::merge(planes, colour);
  cv::Mat target = canvas(region);
  const cv::Mat base = as_kind(target, 3, CV_8U);
  const cv::Mat top = mode ? blend(colour, base, *mode) : colour;
  cv::Mat weight;
  alpha.convertTo(weight, CV_8U, 255);
  cv::Mat mixed = mix(base, top, weight);
  if (target.channels() == 4) {
    std::vector<cv::Mat> out;
    cv::split(mixed, out);
    cv::Mat under;
    cv::extractChannel(target, under, 3);
    out.push_back(under);
    cv::merge(out, mixed);
  }
  // copyTo writes into the canvas only if size and type match the view's, so the canvas has to be
  // 8-bit with 3 or 4 channels, and its alpha is put back above.
  mixed.copyTo(target);
}

}  // namespace host::pixels
