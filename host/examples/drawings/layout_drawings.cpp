// Drawings for the layouts: the worn border of an old photo with its mask, spots and scratches,
// and a mosaic of round tiles with its mask.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"

namespace host {

namespace {

// The old photo stretches the outer 40 pixels of these onto its border.
constexpr int kFrameSide = 480;

// The inner edge of the worn border: how far in from the outer edge, pixels, at position t
// (0..1) along one side; the same for every side so that the corners meet.
double worn_edge(double t, int side) {
  return 24 + 5 * std::sin(t * 37 + side) + 3 * std::sin(t * 91 + 2 * side) +
         2 * std::sin(t * 213 + 3 * side);
}

// White inside, black in a worn band along the outer edge, softened.
cv::Mat worn_band(int side_length) {
  cv::Mat inside(side_length, side_length, CV_8U, cv::Scalar(0));
  std::vector<cv::Point> outline;
  const int n = 400;
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / n;
      const double d = worn_edge(t, side);
      const double along = t * side_length;
      const double far = side_length - d;
      const cv::Point2d p = side == 0   ? cv::Point2d(along, d)
                            : side == 1 ? cv::Point2d(far, along)
                            : side == 2 ? cv::Point2d(side_length - along, far)
                                        : cv::Point2d(d, side_length - along);
      outline.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    }
  }
  cv::fillPoly(inside, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255), cv::LINE_AA);
  cv::GaussianBlur(inside, inside, cv::Size(), 1.2);
  return inside;
}

// The border's colours, added over the picture: a cream paper edge, black inside.
cv::Mat old_frame(const DrawContext&) {
  const cv::Mat inside = worn_band(kFrameSide);
  cv::Mat out(kFrameSide, kFrameSide, CV_8UC3);
  cv::RNG rng(5);
  for (int y = 0; y < kFrameSide; ++y) {
    for (int x = 0; x < kFrameSide; ++x) {
      const double paper = (255 - inside.at<uchar>(y, x)) / 255.0;
      const double grain = rng.uniform(-8, 8);
      out.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(paper * (196 + grain)),
                                          cv::saturate_cast<uchar>(paper * (222 + grain)),
                                          cv::saturate_cast<uchar>(paper * (236 + grain)));
    }
  }
  return out;
}

// Multiplied over the picture: white inside, dark in the border, a brown shadow along its edge.
cv::Mat old_frame_mask(const DrawContext&) {
  const cv::Mat inside = worn_band(kFrameSide);
  cv::Mat shadow;
  cv::GaussianBlur(inside, shadow, cv::Size(), 4);
  cv::Mat out(kFrameSide, kFrameSide, CV_8UC3);
  for (int y = 0; y < kFrameSide; ++y) {
    for (int x = 0; x < kFrameSide; ++x) {
      const double v = inside.at<uchar>(y, x) / 255.0;
      const double s = 0.75 + 0.25 * shadow.at<uchar>(y, x) / 255.0;
      out.at<cv::Vec3b>(y, x) =
          cv::Vec3b(cv::saturate_cast<uchar>(v * s * 235), cv::saturate_cast<uchar>(v * s * 245),
                    cv::saturate_cast<uchar>(v * s * 255));
    }
  }
  return out;
}

// Multiplied over the old photo: near white, with specks, blotches and fine scratches.
cv::Mat old_spots(const DrawContext&) {
  const cv::Size size(900, 900);
  cv::Mat out(size, CV_8UC3, cv::Scalar(250, 252, 255));
  cv::RNG rng(17);
  for (int i = 0; i < 260; ++i) {
    const cv::Point at(rng.uniform(0, size.width), rng.uniform(0, size.height));
    const int v = rng.uniform(120, 215);
    cv::circle(out, at, rng.uniform(1, 3), cv::Scalar(v, v + 8, v + 16), -1, cv::LINE_AA);
  }
  for (int i = 0; i < 14; ++i) {
    const cv::Point at(rng.uniform(0, size.width), rng.uniform(0, size.height));
    const int v = rng.uniform(200, 235);
    cv::ellipse(out, at, cv::Size(rng.uniform(10, 40), rng.uniform(8, 30)), rng.uniform(0, 180), 0,
                360, cv::Scalar(v, v + 6, v + 12), -1, cv::LINE_AA);
  }
  for (int i = 0; i < 22; ++i) {
    const int x = rng.uniform(0, size.width);
    const int v = rng.uniform(150, 220);
    cv::line(out, {x, rng.uniform(0, size.height / 2)},
             {x + rng.uniform(-30, 30), rng.uniform(size.height / 2, size.height)},
             cv::Scalar(v, v + 5, v + 10), 1, cv::LINE_AA);
  }
  cv::GaussianBlur(out, out, cv::Size(), 0.8);
  return out;
}

// Round tiles in staggered rows, a period that repeats seamlessly: 10 tiles across, 10 rows.
constexpr int kTilePitch = 24, kTileRow = 21, kTileRadius = 10;
const cv::Size kTileSheet(10 * kTilePitch, 10 * kTileRow);

template <class Draw>
void for_each_tile(const Draw& draw) {
  for (int row = -1; row <= 10; ++row) {
    for (int col = -1; col <= 10; ++col) {
      const int x = col * kTilePitch + (row % 2 != 0 ? kTilePitch / 2 : 0) + kTilePitch / 2;
      draw(cv::Point(x, row * kTileRow + kTileRow / 2), row, col);
    }
  }
}

// The mosaic's mask: a white disc for each tile on black grout.
cv::Mat round_tiles_mask(const DrawContext&) {
  cv::Mat mask(kTileSheet, CV_8UC1, cv::Scalar(0));
  for_each_tile([&](cv::Point at, int, int) {
    cv::circle(mask, at, kTileRadius, cv::Scalar(255), -1, cv::LINE_AA);
  });
  return mask;
}

// The mosaic's texture: glazed tiles lit from the top left on light grout.
cv::Mat round_tiles(const DrawContext&) {
  cv::Mat out(kTileSheet, CV_8UC3, cv::Scalar(178, 184, 188));
  for_each_tile([&](cv::Point at, int row, int col) {
    const int v = 150 + ((row * 7 + col * 3) % 5) * 8;
    cv::circle(out, at, kTileRadius, cv::Scalar(v, v, v), -1, cv::LINE_AA);
    cv::circle(out, at + cv::Point(-3, -3), 3, cv::Scalar(245, 245, 245), -1, cv::LINE_AA);
    cv::ellipse(out, at, cv::Size(kTileRadius - 1, kTileRadius - 1), 0, 20, 110,
                cv::Scalar(105, 105, 105), 2, cv::LINE_AA);
  });
  cv::GaussianBlur(out, out, cv::Size(), 0.7);
  return out;
}

}  // namespace

void add_layout_drawings(Drawings& drawings) {
  drawings.add("old_frame", old_frame);
  drawings.add("old_frame_mask", old_frame_mask);
  drawings.add("old_spots", old_spots);
  drawings.add("round_tiles", round_tiles);
  drawings.add("round_tiles_mask", round_tiles_mask);
}

}  // namespace host
