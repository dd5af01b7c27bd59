/*
 * Turns a picture into ordered chains of points, reshapes such chains and paints them. Tracing
 * smooths, finds edges with Canny and walks them in two passes that share a mask of visited
 * pixels, so an edge pixel lands in at most one chain; chains are then softened, filtered by
 * length and sorted. The reshaping functions return a new contour and leave their input alone. A
 * closed contour does not repeat its first point, so code that needs the closing segment works on
 * a copy with that point appended. Strokes are filled in fixed-point coordinates, with thin or
 * translucent ones mixed in through a temporary patch or mask.
 */
#include "host/pixels/contours/contours.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

// The longer side at which a trace level counts grey levels per pixel.
constexpr double kReferenceSide = 512;

// The 8 neighbours, the four straight ones first, so that a walk keeps to the line.
const std::array<cv::Point, 8> kNeighbours{
    {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};

// Exactly one neighbour marks the end of a line, which is where the first tracing pass starts its
// walks.
int edge_neighbours(const cv::Mat& edges, cv::Point p) {
  int count = 0;
  for (cv::Point d : kNeighbours) {
    const cv::Point q = p + d;
    if (q.x >= 0 && q.y >= 0 && q.x < edges.cols && q.y < edges.rows && edges.at<uchar>(q) != 0) {
      ++count;
    }
  }
  return count;
}

// Walks from `start` along unvisited edge pixels, marking them.
std::vector<cv::Point2f> walk(const cv::Mat& edges, cv::Mat& visited, cv::Point start) {
  std::vector<cv::Point2f> chain;
  cv::Point p = start;
  visited.at<uchar>(p) = 1;
  chain.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  // Each step marks one more pixel, so the walk must end. At a fork the first free neighbour in
  // the table's order wins, and the other branch is left for a later walk.
  for (;;) {
    bool moved = false;
    for (cv::Point d : kNeighbours) {
      const cv::Point q = p + d;
      if (q.x >= 0 && q.y >= 0 && q.x < edges.cols && q.y < edges.rows && edges.at<uchar>(q) != 0 &&
          visited.at<uchar>(q) == 0) {
        visited.at<uchar>(q) = 1;
        chain.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y));
        p = q;
        moved = true;
        break;
      }
    }
    if (!moved) {
      return chain;
    }
  }
}

// A moving average over 5 points takes the staircase out of a traced pixel chain.
void soften(Contour& contour) {
  // Averages are read from the old points and written to `out`; working in place would feed
  // already softened points into the next average.
  const auto& in = contour.points;
  const std::size_t n = in.size();
  if (n < 5) {
    return;
  }
  std::vector<cv::Point2f> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    cv::Point2f sum(0, 0);
    int count = 0;
    for (int k = -2; k <= 2; ++k) {
      long j = static_cast<long>(i) + k;
      if (contour.closed) {
        // Adding n keeps the remainder from going negative: with 10 points, i = 0 and k = -2 give
        // index 8.
        j = (j + static_cast<long>(n)) % static_cast<long>(n);
      } else if (j < 0 || j >= static_cast<long>(n)) {
        continue;
      }
      sum += in[static_cast<std::size_t>(j)];
      ++count;
    }
    out[i] = sum / static_cast<float>(count);
  }
  // Averaging pulls the ends of an open line inwards, so they are put back and the line keeps its
  // extent.
  if (!contour.closed) {
    out.front() = in.front();
    out.back() = in.back();
  }
  contour.points = std::move(out);
}

// Marks in `keep` the points needed strictly between `first` and `last`; the caller marks those
// two. The farthest point from the line through them is kept if it exceeds the tolerance, and both
// halves are then treated alike.
void douglas_peucker(const std::vector<cv::Point2f>& p, std::size_t first, std::size_t last,
                     double tolerance, std::vector<bool>& keep) {
  if (last <= first + 1) {
    return;
  }
  const cv::Point2f a = p[first];
  const cv::Point2f ab = p[last] - a;
  // With coinciding ends `ab` is zero, so every distance comes out as 0 and nothing is kept. A
  // loop therefore cannot be passed in whole.
  const double len = std::max(1e-9, static_cast<double>(std::hypot(ab.x, ab.y)));
  double worst = -1;
  std::size_t at = first;
  for (std::size_t i = first + 1; i < last; ++i) {
    const cv::Point2f ap = p[i] - a;
    // The cross product over the length is the distance to the line: for ab = (10, 0) and ap = (5,
    // 3) it is 30 / 10 = 3.
    const double d = std::abs(ab.x * ap.y - ab.y * ap.x) / len;
    if (d > worst) {
      worst = d;
      at = i;
    }
  }
  if (worst > tolerance) {
    keep[at] = true;
    douglas_peucker(p, first, at, tolerance, keep);
    douglas_peucker(p, at, last, tolerance, keep);
  }
}

std::vector<cv::Point2f> closed_points(const Contour& contour) {
  std::vector<cv::Point2f> points = contour.points;
  if (contour.closed && !points.empty()) {
    points.push_back(points.front());
  }
  return points;
}

// 1.5 becomes 384. The factor must agree with the shift of 8 given to the drawing calls, and with
// the 256 that scales the disc radius.
cv::Point to_fixed(cv::Point2f p) {
  constexpr float kScale = 256;  // 8 bits of sub-pixel precision
  return {cvRound(p.x * kScale), cvRound(p.y * kScale)};
}

}  // namespace

std::vector<Contour> trace_contours(const cv::Mat& picture, const TraceSettings& settings) {
  // A grey picture comes back from the conversion as it is: smoothed into one of its own.
  const cv::Mat unsmoothed = as_kind(picture, 1, CV_8U);
  const double sigma = settings.smoothing * std::max(unsmoothed.cols, unsmoothed.rows);
  cv::Mat grey = unsmoothed;
  if (sigma > 0.3) {
    // Lets go of the pixels shared with `unsmoothed`, so that the blur gets a buffer of its own
    // and does not write over its source. With the default smoothing, a side of 2100 pixels gives
    // a sigma of 3.
    grey = cv::Mat();
    exact_gaussian(unsmoothed, grey, sigma);
  }
  // Canny's thresholds are Sobel responses: four times the step in grey levels per pixel. The
  // smoothing grows with the picture and spreads an edge's step over more pixels, so the strength
  // is counted per pixel of a 512-pixel picture: a larger one keeps the same lines.
  const double strength = std::max(0.5, 255 - std::clamp(settings.level, 0.0, 255.0));
  const double scale = std::max(1.0, std::max(grey.cols, grey.rows) / kReferenceSide);
  // Level 215 gives a strength of 40: thresholds 160 and 64 up to 512 pixels, 80 and 32 at 1024.
  // Pixels between the two thresholds survive only when connected to a stronger one.
  const double high = 4 * strength / scale;
  cv::Mat edges;
  cv::Canny(grey, edges, 0.4 * high, high, 3, true);

  cv::Mat visited = cv::Mat::zeros(edges.size(), CV_8U);
  std::vector<Contour> contours;
  auto add = [&](std::vector<cv::Point2f> chain, cv::Point start) {
    Contour contour{std::move(chain), false};
    const cv::Point2f gap = contour.points.back() - contour.points.front();
    // A loop is a chain of more than 8 points that ends on or next to its first pixel. This is
    // settled before softening, which wraps round the ends of closed chains only.
    contour.closed = contour.points.size() > 8 && std::abs(gap.x) <= 1 && std::abs(gap.y) <= 1;
    (void)start;
    soften(contour);
    if (length_of(contour) >= settings.min_length) {
      contours.push_back(std::move(contour));
    }
  };
  // Open lines from their ends first, then what is left: loops.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < edges.rows; ++y) {
      const uchar* row = edges.ptr<uchar>(y);
      for (int x = 0; x < edges.cols; ++x) {
        if (row[x] == 0 || visited.at<uchar>(y, x) != 0) {
          continue;
        }
        const cv::Point p(x, y);
        // A walk goes one way only, so starting in the middle of a line would cut it in two. The
        // second pass also picks up branches left at forks and lone pixels, whose length is 0.
        if (pass == 1 || edge_neighbours(edges, p) == 1) {
          add(walk(edges, visited, p), p);
        }
      }
    }
  }
  // Ordered by number of points, not by measured length; ties keep the order in which they were
  // found, so equal input gives equal output.
  std::stable_sort(contours.begin(), contours.end(), [](const Contour& a, const Contour& b) {
    return a.points.size() > b.points.size();
  });
  return contours;
}

double length_of(const Contour& contour) {
  const std::vector<cv::Point2f> points = closed_points(contour);
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const cv::Point2f d = points[i] - points[i - 1];
    length += std::hypot(d.x, d.y);
  }
  return length;
}

Contour simplified(const Contour& contour, double tolerance) {
  const std::vector<cv::Point2f> points = closed_points(contour);
  if (points.size() < 3) {
    return contour;
  }
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  // A loop starts and ends at one point: it is split at the point farthest from it.
  std::size_t far = points.size() - 1;
  if (contour.closed) {
    double most = -1;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      const cv::Point2f d = points[i] - points.front();
      if (d.dot(d) > most) {
        most = d.dot(d);
        far = i;
      }
    }
    // Both arcs, from the start to `far` and from `far` back to the start, now have distinct ends
    // to measure distances from.
    keep[far] = true;
    douglas_peucker(points, far, points.size() - 1, std::max(0.0, tolerance), keep);
  }
  douglas_peucker(points, 0, far, std::max(0.0, tolerance), keep);
  Contour out{{}, contour.closed};
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (keep[i]) {
      out.points.push_back(points[i]);
    }
  }
  // The last point kept is the appended copy of the first; it goes, as closed contours do not
  // repeat it.
  if (contour.closed && out.points.size() > 1) {
    out.points.pop_back();
  }
  return out;
}

Contour resampled(const Contour& contour, double spacing) {
  const std::vector<cv::Point2f> points = closed_points(contour);
  Contour out{{}, contour.closed};
  if (points.empty()) {
    return out;
  }
  // A spacing of zero or less would keep the inner loop from ever ending.
  spacing = std::max(spacing, 0.25);
  out.points.push_back(points.front());
  double carried = 0;  // length walked since the last point laid
  for (std::size_t i = 1; i < points.size(); ++i) {
    const cv::Point2f a = points[i - 1];
    const cv::Point2f d = points[i] - a;
    const double len = std::hypot(d.x, d.y);
    // Distance into this segment at which the next point falls. With spacing 4 and segments of
    // length 3, the first gets no point and carries 3; the second gets one at 1 and carries 2.
    double along = spacing - carried;
    while (along <= len) {
      out.points.push_back(a + d * static_cast<float>(along / len));
      along += spacing;
    }
    carried = len - (along - spacing);
  }
  // The end of an open line is added only if it lies more than a quarter step past the last point
  // laid, so that no two points crowd together there.
  if (!contour.closed && carried > spacing * 0.25) {
    out.points.push_back(points.back());
  }
  return out;
}

Contour smoothed(const Contour& contour, int per_piece) {
  const auto& p = contour.points;
  const std::size_t n = p.size();
  if (n < 3 || per_piece < 2) {
    return contour;
  }
  // Pieces ask for points from -1 up to n + 1. A closed line wraps, so -1 is the last point; an
  // open one repeats its end points.
  auto at = [&](long i) {
    if (contour.closed) {
      return p[static_cast<std::size_t>((i % static_cast<long>(n) + static_cast<long>(n)) %
                                        static_cast<long>(n))];
    }
    return p[static_cast<std::size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
  };
  Contour out{{}, contour.closed};
  const long pieces = static_cast<long>(contour.closed ? n : n - 1);
  for (long i = 0; i < pieces; ++i) {
    const cv::Point2f p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    // Catmull-Rom as the Bezier with these control points.
    const cv::Point2f c1 = p1 + (p2 - p0) / 6.0F;
    const cv::Point2f c2 = p2 - (p3 - p1) / 6.0F;
    // Stops short of t = 1, since the next piece begins at that very point. An open line has no
    // next piece, so its last point is added after the loop: 4 points at 5 per piece give 3 * 5 +
    // 1 = 16.
    for (int k = 0; k < per_piece; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(per_piece);
      const float u = 1 - t;
      out.points.push_back(u * u * u * p1 + 3 * u * u * t * c1 + 3 * u * t * t * c2 +
                           t * t * t * p2);
    }
  }
  if (!contour.closed) {
    out.points.push_back(p.back());
  }
  return out;
}

// Taken from the point before to the point after, which evens out a corner; the ends of an open
// line use their one neighbour. Since y grows downwards, a line running down the picture gives
// +pi/2. Fewer than two points give 0.
double direction_at(const Contour& contour, std::size_t i) {
  const auto& p = contour.points;
  if (p.size() < 2) {
    return 0;
  }
  const std::size_t a = i == 0 ? (contour.closed ? p.size() - 1 : 0) : i - 1;
  const std::size_t b = i + 1 >= p.size() ? (contour.closed ? 0 : p.size() - 1) : i + 1;
  const cv::Point2f d = p[b] - p[a];
  return std::atan2(d.y, d.x);
}

double hashed(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  std::uint64_t x = a * 0x9E3779B97F4A7C15ULL ^
                    (b + 0x632BE59BD9B4E019ULL) * 0xBF58476D1CE4E5B9ULL ^
                    (c + 0x94D049BB133111EBULL) * 0xD6E8FEB86659FD93ULL;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  x ^= x >> 31;
  // The upper 53 bits, as many as a double holds exactly, divided by 2^53: the result can be 0 but
  // never reaches 1.
  return static_cast<double>(x >> 11) * (1.0 / 9007199254740992.0);
}

// Wider than any picture: a bound that keeps fixed-point coordinates within an int.
constexpr float kMostRadius = 40000;

namespace {

// The stroke's outline filled onto `canvas`, each piece at least a pixel wide, piece i in
// `shade(i)`.
template <class Shade>
void fill_stroke(cv::Mat& canvas, const std::vector<cv::Point2f>& points,
                 const std::vector<float>& widths, Shade shade) {
  constexpr int kShift = 8;
  auto radius = [&](std::size_t i) {
    // Points beyond the end of `widths` take its last value, so the list must not be empty;
    // draw_stroke returns before this if it is.
    return std::clamp((i < widths.size() ? widths[i] : widths.back()) / 2, 0.5F, kMostRadius);
  };
  auto disc = [&](std::size_t i) {
    cv::circle(canvas, to_fixed(points[i]), cvRound(radius(i) * 256), shade(i), cv::FILLED,
               cv::LINE_AA, kShift);
  };
  // Discs at the points make the round ends and fill the wedges that open between quads where the
  // line bends.
  disc(0);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const cv::Point2f a = points[i - 1], b = points[i];
    const cv::Point2f d = b - a;
    const float len = std::hypot(d.x, d.y);
    // Coinciding points have no direction, and dividing by their distance would spoil the normal;
    // their discs are enough.
    if (len > 1e-3F) {
      const cv::Point2f n(-d.y / len, d.x / len);
      const float ra = radius(i - 1), rb = radius(i);
      // The corners go round the outline, up one side and back down the other; in another order
      // the quad would cross itself.
      const std::array<cv::Point, 4> quad{to_fixed(a + n * ra), to_fixed(b + n * rb),
                                          to_fixed(b - n * rb), to_fixed(a - n * ra)};
      cv::fillConvexPoly(canvas, quad.data(), 4, shade(i), cv::LINE_AA, kShift);
    }
    disc(i);
  }
}

}  // namespace

void draw_stroke(cv::Mat& canvas, const std::vector<cv::Point2f>& points,
                 const std::vector<float>& widths, const cv::Scalar& colour) {
  draw_stroke(canvas, points, widths, colour, 1.0);
}

void draw_stroke(cv::Mat& canvas, const std::vector<cv::Point2f>& points,
                 const std::vector<float>& widths, const cv::Scalar& colour, double opacity) {
  // Written as a negation so that a NaN opacity is turned away too.
  if (points.empty() || widths.empty() || !(opacity > 0)) {
    return;
  }
  // A piece thinner than a pixel is drawn a pixel wide at the share of the pixel it covers.
  auto coverage = [&](std::size_t i) {
    return std::clamp(static_cast<double>(i < widths.size() ? widths[i] : widths.back()), 0.0, 1.0);
  };
  const bool thin = std::any_of(widths.begin(), widths.end(), [](float w) { return !(w >= 1); });
  // Opaque strokes at least a pixel wide throughout need no mixing and go straight onto the
  // canvas.
  if (!thin && opacity >= 1) {
    fill_stroke(canvas, points, widths, [&](std::size_t) { return colour; });
    return;
  }
  // Drawn onto the few pixels it covers, then mixed back.
  const float margin =
      2 + std::min(*std::max_element(widths.begin(), widths.end()), 2 * kMostRadius);
  cv::Rect2f box = cv::boundingRect(points);
  const cv::Rect area =
      cv::Rect(cvFloor(box.x - margin), cvFloor(box.y - margin), cvCeil(box.width + 2 * margin) + 1,
               cvCeil(box.height + 2 * margin) + 1) &
      cv::Rect(0, 0, canvas.cols, canvas.rows);
  if (area.empty()) {
    return;
  }
  std::vector<cv::Point2f> local = points;
  for (cv::Point2f& p : local) {
    p -= cv::Point2f(static_cast<float>(area.x), static_cast<float>(area.y));
  }
  if (!thin) {
    // Painted opaque on a copy and mixed once, so the overlapping discs and quads of one stroke do
    // not darken each other. Black at opacity 0.25 over 200 gives 150; pixels the stroke misses
    // mix with themselves and stay.
    cv::Mat patch = canvas(area).clone();
    fill_stroke(patch, local, widths, [&](std::size_t) { return colour; });
    cv::addWeighted(patch, opacity, canvas(area), 1 - opacity, 0, canvas(area));
    return;
  }
  // The share of each pixel the stroke covers, 0..255, and the colour laid over by it.
  cv::Mat cover(area.size(), CV_8UC1, cv::Scalar(0));
  // A piece 0.4 pixels wide is drawn one pixel wide with the value 102, which the loop below turns
  // back into a weight of 0.4 times the opacity. Overlapping pieces replace mask values instead of
  // adding to them.
  fill_stroke(cover, local, widths, [&](std::size_t i) { return cv::Scalar(255 * coverage(i)); });
  cv::Mat part = canvas(area);
  const int channels = canvas.channels();
  for (int y = 0; y < part.rows; ++y) {
    const uchar* c = cover.ptr<uchar>(y);
    uchar* px = part.ptr<uchar>(y);
    for (int x = 0; x < part.cols; ++x) {
      if (c[x] == 0) {
        continue;
      }
      const double w = opacity * c[x] / 255.0;
      for (int k = 0; k < channels; ++k) {
        uchar& v = px[x * channels + k];
        v = cv::saturate_cast<uchar>(v + (colour[k] - v) * w);
      }
    }
  }
}

void draw_line(cv::Mat& canvas, const std::vector<cv::Point2f>& points, float width,
               const cv::Scalar& colour) {
  // One width is enough, as later points fall back on the last entry.
  draw_stroke(canvas, points, {width}, colour);
}

void draw_thread(cv::Mat& canvas, cv::Point2f a, cv::Point2f b, const cv::Scalar& colour,
                 double opacity) {
  const int channels = canvas.channels();
  auto plot = [&](int x, int y, double coverage) {
    if (x < 0 || y < 0 || x >= canvas.cols || y >= canvas.rows) {
      return;
    }
    const double w = std::clamp(coverage * opacity, 0.0, 1.0);
    uchar* px = canvas.ptr<uchar>(y) + x * channels;
    for (int c = 0; c < std::min(3, channels); ++c) {
      px[c] = cv::saturate_cast<uchar>(px[c] + (colour[c] - px[c]) * w);
    }
  };
  // Swapping the axes of a steep line makes the loop step along its longer extent, so y moves by
  // at most 1 per step and no gaps appear; the plot calls swap them back.
  const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
  if (steep) {
    std::swap(a.x, a.y);
    std::swap(b.x, b.y);
  }
  if (a.x > b.x) {
    std::swap(a, b);
  }
  const double dx = b.x - a.x;
  // After the swaps dx is the longer extent, so a value this small means that the ends practically
  // coincide.
  const double gradient = dx < 1e-6 ? 0 : (b.y - a.y) / dx;
  const int x0 = cvRound(a.x), x1 = cvRound(b.x);
  // The loop starts on a whole column, so y is moved along the slope to match: from a.x = 2.4 it
  // goes back 0.4 of a step.
  double y = a.y + gradient * (x0 - a.x);
  for (int x = x0; x <= x1; ++x, y += gradient) {
    const int yi = cvFloor(y);
    // The two pixels astride the line share its weight: y = 10.3 gives 0.7 to row 10 and 0.3 to
    // row 11.
    const double f = y - yi;
    if (steep) {
      plot(yi, x, 1 - f);
      plot(yi + 1, x, f);
    } else {
      plot(x, yi, 1 - f);
      plot(x, yi + 1, f);
    }
  }
}

}  // namespace host::pixels
