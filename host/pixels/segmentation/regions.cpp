/*
 * Splits a picture into regions of similar colour and turns them into flat fills or vector
 * outlines. segment() labels a copy shrunk to the working size and gathers each label's mean, area
 * and box in one pass; mean_colours() and outlines() then read that result, indexing its vectors
 * by label. Labels, areas and boxes stay in working pixels, and scale carries coordinates back to
 * the picture through picture_outline(). draw_points() is a last, separate step to fixed-point
 * coordinates.
 */
#include "host/pixels/segmentation/regions.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/segmentation.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

Regions segment(const cv::Mat& src, const SegmentSettings& settings) {
  Regions regions;
  regions.picture = src.size();
  const int side = std::max(src.cols, src.rows);
  // Never below 1, so small pictures are not enlarged. With a working side of 640, 1920 x 1080
  // gives scale 3 and a working size of 640 x 360.
  regions.scale = side > settings.working_side ? double(side) / settings.working_side : 1.0;
  cv::Mat colour = as_kind(src, 3, CV_8U);
  if (regions.scale > 1) {
    // At least one pixel each way: the short side of a very thin picture could otherwise round to
    // 0.
    const cv::Size working(std::max(1, int(std::lround(src.cols / regions.scale))),
                           std::max(1, int(std::lround(src.rows / regions.scale))));
    cv::resize(colour, colour, working, 0, 0, cv::INTER_AREA);
  }
  auto graph = cv::ximgproc::segmentation::createGraphSegmentation(
      std::clamp(settings.sigma, 0.0, 20.0), static_cast<float>(std::max(settings.k, 0.0)),
      std::max(1, int(std::lround(settings.min_size))));
  graph->processImage(colour, regions.labels);

  double most = 0;
  cv::minMaxLoc(regions.labels, nullptr, &most);
  regions.count = int(most) + 1;
  std::vector<cv::Vec3d> sum(regions.count, cv::Vec3d(0, 0, 0));
  regions.area.assign(regions.count, 0);
  // Boxes start inverted, past the far edges and at -1, so that a label's first pixel sets both
  // corners.
  std::vector<cv::Point> lo(regions.count, {colour.cols, colour.rows});
  std::vector<cv::Point> hi(regions.count, {-1, -1});
  for (int y = 0; y < colour.rows; ++y) {
    const int* label = regions.labels.ptr<int>(y);
    const cv::Vec3b* pixel = colour.ptr<cv::Vec3b>(y);
    for (int x = 0; x < colour.cols; ++x) {
      const int l = label[x];
      sum[l] += cv::Vec3d(pixel[x][0], pixel[x][1], pixel[x][2]);
      ++regions.area[l];
      lo[l] = {std::min(lo[l].x, x), std::min(lo[l].y, y)};
      hi[l] = {std::max(hi[l].x, x), std::max(hi[l].y, y)};
    }
  }
  regions.mean.resize(regions.count);
  regions.box.resize(regions.count);
  for (int l = 0; l < regions.count; ++l) {
    regions.mean[l] = regions.area[l] > 0 ? sum[l] / regions.area[l] : cv::Vec3d(0, 0, 0);
    // The corner in hi is inclusive while a Rect's far corner is not, hence the added 1: columns 3
    // to 5 give x = 3, width 3.
    regions.box[l] = regions.area[l] > 0 ? cv::Rect(lo[l], hi[l] + cv::Point(1, 1)) : cv::Rect();
  }
  return regions;
}

cv::Mat mean_colours(const Regions& regions) {
  cv::Mat working(regions.labels.size(), CV_8UC3);
  for (int y = 0; y < working.rows; ++y) {
    const int* label = regions.labels.ptr<int>(y);
    cv::Vec3b* out = working.ptr<cv::Vec3b>(y);
    for (int x = 0; x < working.cols; ++x) {
      const cv::Vec3d& m = regions.mean[label[x]];
      out[x] = cv::Vec3b(cv::saturate_cast<uchar>(m[0]), cv::saturate_cast<uchar>(m[1]),
                         cv::saturate_cast<uchar>(m[2]));
    }
  }
  if (working.size() == regions.picture) {
    return working;
  }
  cv::Mat full;
  cv::resize(working, full, regions.picture, 0, 0, cv::INTER_LINEAR);
  return full;
}

std::vector<Outline> outlines(const Regions& regions, double tolerance, int min_area) {
  std::vector<int> order(regions.count);
  std::iota(order.begin(), order.end(), 0);
  // Stable, so regions of equal area stay in label order and the result is repeatable.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return regions.area[a] > regions.area[b]; });
  std::vector<Outline> out;
  const double s = regions.scale;
  for (const int l : order) {
    if (regions.area[l] < min_area) {
      continue;
    }
    // The region's mask in its box, with a margin so that contours close inside it.
    const cv::Rect box = regions.box[l];
    cv::Mat mask(box.height + 2, box.width + 2, CV_8U, cv::Scalar(0));
    cv::Mat inner = mask(cv::Rect(1, 1, box.width, box.height));
    // The view already has the result's size and type, so compare writes 255 straight into mask
    // instead of allocating a new array.
    cv::compare(regions.labels(box), l, inner, cv::CMP_EQ);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // Two levels only: outer borders have no parent, holes have one, which is what the test on
    // hierarchy[c][3] reads.
    cv::findContours(mask, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    for (std::size_t c = 0; c < contours.size(); ++c) {
      // The mask's margin of one pixel, and its box.
      out.push_back({l, picture_outline(contours[c], tolerance / s, s, box.tl() - cv::Point(1, 1)),
                     hierarchy[c][3] >= 0});
    }
  }
  return out;
}

std::vector<cv::Point2f> picture_outline(const std::vector<cv::Point>& contour, double tolerance,
                                         double scale, cv::Point offset) {
  std::vector<cv::Point> simple;
  if (tolerance > 0) {
    cv::approxPolyDP(contour, simple, tolerance, true);
  }
  // Small shapes can collapse to a point or a line under simplification; the traced contour is
  // kept then.
  if (!(tolerance > 0) || (simple.size() < 3 && contour.size() >= 3)) {
    simple = contour;
  }
  std::vector<cv::Point2f> points;
  points.reserve(simple.size());
  // The halves keep centres aligned: at scale 3, working pixel 0 covers picture pixels 0 to 2 and
  // maps to 0.5 * 3 - 0.5 = 1.
  for (const cv::Point& p : simple) {
    // Working pixel centres to picture pixel centres.
    points.emplace_back(float((p.x + offset.x + 0.5) * scale - 0.5),
                        float((p.y + offset.y + 0.5) * scale - 0.5));
  }
  return points;
}

std::vector<cv::Point> draw_points(const std::vector<cv::Point2f>& points) {
  std::vector<cv::Point> out;
  out.reserve(points.size());
  // With a shift of 4 this is 16, so 2.5 becomes 40; the drawing call must be given the same
  // shift.
  constexpr float one = 1 << kDrawShift;
  for (const cv::Point2f& p : points) {
    out.emplace_back(int(std::lround(p.x * one)), int(std::lround(p.y * one)));
  }
  return out;
}

}  // namespace host::pixels
