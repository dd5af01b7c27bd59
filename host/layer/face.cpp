/*
 * Works out from face landmarks where a sticker goes and lays it on a canvas. The placing methods
 * project landmarks onto the face's turned across and down axes, derive a centre, width and height
 * from them, and hand these to lay(), which applies the caller's scale, alpha and blend mode.
 * Angles are in degrees, and getRotation measures one from landmarks of a photo. Nothing is kept
 * between calls except the pictures in the layer.
 */
#include "host/layer/face.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/pixels/stickers.hpp"

namespace host {

using efx::Handle;
using efx::Point;

namespace {

// Keeps the order of the points, on which place_11 relies for its direction and the hole polygons
// for their outline.
std::vector<cv::Point2d> points_of(std::span<const Point> points, const char* what) {
  std::vector<cv::Point2d> out;
  for (const Point& p : points) {
    out.emplace_back(finite(p.x, what), finite(p.y, what));
  }
  return out;
}

// The points of a face projected onto the face's turned axes: their extent along each.
struct Extent {
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};

// Needs at least one point: the limits start inverted so that the first point sets all four. With
// the axes along x and y, the points (10, 20) and (30, 50) give u from 10 to 30 and v from 20 to
// 50.
Extent extent_of(const std::vector<cv::Point2d>& points, double angle) {
  const cv::Point2d a = pixels::across_axis(angle), d = pixels::down_axis(angle);
  Extent e{1e18, -1e18, 1e18, -1e18};
  for (const cv::Point2d& p : points) {
    e.u0 = std::min(e.u0, p.dot(a));
    e.u1 = std::max(e.u1, p.dot(a));
    e.v0 = std::min(e.v0, p.dot(d));
    e.v1 = std::max(e.v1, p.dot(d));
  }
  return e;
}

// A point of the face frame (u across, v down) back in the picture.
cv::Point2d in_picture(double u, double v, double angle) {
  // Undoes the dot products of extent_of, which works because the two axes are perpendicular and
  // of length 1.
  return pixels::across_axis(angle) * u + pixels::down_axis(angle) * v;
}

// A polygon widened by `share` of its size about its centroid.
std::vector<cv::Point2d> widened(const std::vector<cv::Point2d>& polygon, double share) {
  cv::Point2d c;
  for (const cv::Point2d& p : polygon) {
    c += p;
  }
  // The centre is the mean of the corners. The floor of 1 avoids dividing by zero for an empty
  // polygon, which comes back empty.
  c *= 1.0 / std::max<std::size_t>(1, polygon.size());
  std::vector<cv::Point2d> out;
  out.reserve(polygon.size());
  for (const cv::Point2d& p : polygon) {
    // With a share of 0.1, a corner 10 pixels from the centre moves out to 11.
    out.push_back(c + (p - c) * (1 + share));
  }
  return out;
}

// A negative size becomes 0 and one of 250 becomes 100.
double sticker_size_check(double value, const char* what) {
  return std::clamp(finite(value, what), 0.0, 100.0);
}

}  // namespace

// Adds up directions as vectors instead of averaging angles, which would go wrong where they wrap:
// the mean of 179 and -179 degrees is 0, while their vectors add up to 180.
double CvFace::getRotation(Handle photo, Point eye_left, Point eye_right, Point nose_tip,
                           Point mouth_left, Point mouth_right, Point jaw_left, Point jaw_right) {
  const cv::Mat& picture = read(photo);
  // A landmark off the photo moves to the nearest edge pixel: in a photo 100 wide, x = 120 becomes
  // 99.
  const auto clip = [&](Point p) {
    return cv::Point2d(std::clamp(finite(p.x, "a landmark"), 0.0, picture.cols - 1.0),
                       std::clamp(finite(p.y, "a landmark"), 0.0, picture.rows - 1.0));
  };
  const cv::Point2d el = clip(eye_left), er = clip(eye_right), nose = clip(nose_tip);
  // Each line gives the turn of the across axis; the eyes-to-nose line that of the down axis.
  cv::Point2d sum;
  const auto add = [&](cv::Point2d v, double weight) {
    // Dividing by the length lets the weight alone decide a line's influence, not how far apart
    // its landmarks are. Landmarks that coincide give no direction and are left out.
    const double n = std::hypot(v.x, v.y);
    if (n > 1e-9) {
      sum += v * (weight / n);
    }
  };
  const auto across = [](cv::Point2d from, cv::Point2d to) {
    // Picture y grows downwards, so it is negated to make a turn to the left positive: a right eye
    // 100 across and 100 higher than the left one gives 45 degrees.
    return cv::Point2d(to.x - from.x, -(to.y - from.y));
  };
  // The eye line counts twice as much as the mouth, jaw or nose line.
  add(across(el, er), 2);
  add(across(clip(mouth_left), clip(mouth_right)), 1);
  add(across(clip(jaw_left), clip(jaw_right)), 1);
  const cv::Point2d down = nose - (el + er) * 0.5;
  add(cv::Point2d(down.y, down.x), 1);  // a down axis (sin r, cos r) as (cos r, sin r)
  // No line gave a direction, or they cancelled out, so there is no angle to take.
  if (std::hypot(sum.x, sum.y) < 1e-9) {
    return 0;
  }
  return std::atan2(sum.y, sum.x) * 180 / CV_PI;
}

// The last step of the placing methods. width and height are sizes before look.scale is applied,
// and the centre is in canvas pixels.
void CvFace::lay(Handle canvas, Handle sticker, const efx::StickerLook& look, double rotation,
                 double cx, double cy, double width, double height, Point extra,
                 const std::vector<cv::Point2d>& hole) {
  const double scale = sticker_size_check(look.scale, "a sticker scale");
  const double alpha = std::clamp(finite(look.alpha, "a sticker alpha"), 0.0, 1.0);
  cv::Point2d centre(cx, cy);
  // An extra point of (0, 0) stands for none given; otherwise it replaces the computed centre,
  // even if one coordinate is 0.
  if (finite(extra.x, "a point") != 0 || finite(extra.y, "a point") != 0) {
    centre = {extra.x, extra.y};
  }
  // Held by value, so the sticker's pixels stay alive and unchanged when write() prepares the
  // canvas, even if both handles are the same.
  const cv::Mat picture = read(sticker);
  pixels::lay_sticker(write(canvas), picture,
                      {centre, width * scale, height * scale, finite(rotation, "a rotation")},
                      alpha, look.mode, hole);
}

void CvFace::place_99(Handle canvas, Handle sticker, double alpha, Point jaw_left, Point jaw_right,
                      std::optional<efx::BlendMode> mode) {
  const cv::Point2d l(finite(jaw_left.x, "a landmark"), finite(jaw_left.y, "a landmark"));
  const cv::Point2d r(finite(jaw_right.x, "a landmark"), finite(jaw_right.y, "a landmark"));
  const cv::Mat& picture = read(sticker);
  // Three times the distance between the jaw points, with the height following the sticker's
  // proportions: points 200 apart and a sticker of 300 by 150 give 600 by 300.
  const double width = 3 * std::hypot(r.x - l.x, r.y - l.y);
  const double height = width * picture.rows / std::max(1, picture.cols);
  const cv::Point2d c = (l + r) * 0.5;
  lay(canvas, sticker, {1, alpha, mode}, 0, c.x, c.y, width, height, {0, 0});
}

void CvFace::place_0(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                     std::span<const Point> jaw, Point extra) {
  const Extent e = extent_of(points_of(jaw, "a landmark"), rotation);
  const double width = e.u1 - e.u0;
  const double height = 1.25 * width;
  // The lower edge sits on the lowest jaw point. With u from 100 to 300 and v1 at 400, the sticker
  // is 200 by 250 and its centre is at u = 200, v = 275.
  const cv::Point2d c = in_picture((e.u0 + e.u1) / 2, e.v1 - height / 2, rotation);
  lay(canvas, sticker, look, rotation, c.x, c.y, width, height, extra);
}

void CvFace::place_11(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                      std::span<const Point> jaw_part, Point extra) {
  const std::vector<cv::Point2d> points = points_of(jaw_part, "a landmark");
  // The mean and the first and last points used below need at least one point.
  if (points.empty()) {
    return;
  }
  const Extent e = extent_of(points, rotation);
  const double width = e.u1 - e.u0;
  cv::Point2d c;
  for (const cv::Point2d& p : points) {
    c += p;
  }
  c *= 1.0 / points.size();
  // Inwards is the way the run goes across, from the ear toward the chin.
  const cv::Point2d a = pixels::across_axis(rotation), d = pixels::down_axis(rotation);
  const double inward = (points.back() - points.front()).dot(a) >= 0 ? 1 : -1;
  // Moves the centre a quarter of the width inwards and as much up the face: 20 pixels each way
  // for a width of 80.
  c += a * (inward * width / 4) - d * (width / 4);
  lay(canvas, sticker, look, rotation, c.x, c.y, width, width, extra);
}

// Covers the lower face: as wide as the jaw, and from the middle of the nose base down to the
// lowest jaw point.
void CvFace::place_10(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                      std::span<const Point> mouth, std::span<const Point> jaw,
                      std::span<const Point> nose_base, Point extra, bool cutinner) {
  const Extent j = extent_of(points_of(jaw, "a landmark"), rotation);
  const Extent n = extent_of(points_of(nose_base, "a landmark"), rotation);
  const double top = (n.v0 + n.v1) / 2;
  const cv::Point2d c = in_picture((j.u0 + j.u1) / 2, (top + j.v1) / 2, rotation);
  std::vector<cv::Point2d> hole;
  if (cutinner) {
    const std::vector<cv::Point2d> lips = points_of(mouth, "a landmark");
    // At most the first 12 mouth points outline the hole, so they must come in order around the
    // mouth. It is widened by a tenth.
    hole = widened(std::vector<cv::Point2d>(lips.begin(),
                                            lips.begin() + std::min<std::size_t>(12, lips.size())),
                   0.1);
  }
  lay(canvas, sticker, look, rotation, c.x, c.y, j.u1 - j.u0, j.v1 - top, extra, hole);
}

// Fits the box around the lips, turned with the face, without adding a margin.
void CvFace::place_9(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                     std::span<const Point> lips, Point extra) {
  const std::vector<cv::Point2d> points = points_of(lips, "a landmark");
  const pixels::TurnedBox box = pixels::box_around(points, rotation);
  lay(canvas, sticker, look, rotation, box.centre.x, box.centre.y, box.width, box.height, extra);
}

void CvFace::eye_area(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                      std::span<const Point> brow, std::span<const Point> jaw,
                      std::span<const Point> bridge, std::span<const Point> eye, Point extra,
                      bool cutinner) {
  const std::vector<cv::Point2d> b = points_of(brow, "a landmark");
  const std::vector<cv::Point2d> j = points_of(jaw, "a landmark");
  const std::vector<cv::Point2d> n = points_of(bridge, "a landmark");
  const Extent be = extent_of(b, rotation), je = extent_of(j, rotation),
               ne = extent_of(n, rotation);
  // Across from the jaw's end to the bridge, down from the brow's top.
  const double outer = (je.u0 + je.u1) / 2, inner = (ne.u0 + ne.u1) / 2;
  // Starts at the highest brow point and ends at the lower of the jaw and bridge ends, so both fit
  // in the height.
  const double top = be.v0, bottom = std::max(je.v1, ne.v1);
  const cv::Point2d c = in_picture((outer + inner) / 2, (top + bottom) / 2, rotation);
  const std::vector<cv::Point2d> hole =
      cutinner ? widened(points_of(eye, "a landmark"), 0.2) : std::vector<cv::Point2d>{};
  // The absolute difference lets the jaw lie on either side of the bridge. With outer 40, inner
  // 120, top 60 and bottom 160, the sticker is 80 by 100, centred at u = 80, v = 110.
  lay(canvas, sticker, look, rotation, c.x, c.y, std::abs(inner - outer), bottom - top, extra,
      hole);
}

void CvFace::place_1(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                     std::span<const Point> brow, std::span<const Point> jaw,
                     std::span<const Point> bridge, std::span<const Point> eye, Point extra,
                     bool cutinner) {
  eye_area(canvas, sticker, rotation, look, brow, jaw, bridge, eye, extra, cutinner);
}

void CvFace::place_2(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                     std::span<const Point> brow, std::span<const Point> jaw,
                     std::span<const Point> bridge, std::span<const Point> eye, Point extra,
                     bool cutinner) {
  eye_area(canvas, sticker, -rotation, look, brow, jaw, bridge, eye, extra, cutinner);
}

void CvFace::place_3(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                     std::span<const Point> eye, Point extra) {
  const std::vector<cv::Point2d> points = points_of(eye, "a landmark");
  const pixels::TurnedBox box = pixels::box_around(points, rotation);
  // The centre is the mean of the eye points, not the middle of the box: x values of 10, 20 and 60
  // give 30, not 35.
  cv::Point2d c;
  for (const cv::Point2d& p : points) {
    c += p;
  }
  c *= 1.0 / std::max<std::size_t>(1, points.size());
  // The box width serves for both sides, so how far the eye is open does not change the size.
  lay(canvas, sticker, look, rotation, c.x, c.y, box.width, box.width, extra);
}

// Shares the placement of place_3, so a change there applies here too.
void CvFace::place_4(Handle canvas, Handle sticker, double rotation, const efx::StickerLook& look,
                     std::span<const Point> eye, Point extra) {
  place_3(canvas, sticker, rotation, look, eye, extra);
}

// a and b set the size through their distance, while `at` sets the centre. Points (0, 0) and (30,
// 40) give a width of 50, and a sticker of 200 by 100 is then 25 high before scaling.
void CvFace::place_sticker_xy(Handle canvas, Handle sticker, double rotation, double scale,
                              Point at, std::optional<efx::BlendMode> mode, Point a, Point b) {
  const double span = std::hypot(finite(a.x, "a point") - finite(b.x, "a point"),
                                 finite(a.y, "a point") - finite(b.y, "a point"));
  const cv::Mat& picture = read(sticker);
  const double width = span;
  const double height = span * picture.rows / std::max(1, picture.cols);
  lay(canvas, sticker, {scale, 1, mode}, rotation, finite(at.x, "a point"), finite(at.y, "a point"),
      width, height, {0, 0});
}

}  // namespace host
