/*
 * Each call traces the strokes anew, takes from the record how many are already on the draft, inks
 * the next ones and writes the new count back. Only that count links the calls, so the picture has
 * to stay the same between them, or the index would point at other strokes. The first call also
 * lays the background and inks the whole drawing once, which the last call copies over the draft.
 */
#include "host/pixels/inkrun.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/contours/contours.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

constexpr double kWhole = 1000;  // steps of a whole drawing

struct Stroke {
  std::vector<cv::Point2f> points;
  std::vector<float> widths;
  cv::Scalar ink;
  double length = 0;
};

// The picture's lines as pen strokes: smoothed, resampled, tapered at both ends, in a dark ink
// of the picture's own colour along them.
std::vector<Stroke> strokes_of(const cv::Mat& picture, const cv::Mat& colours) {
  const TraceSettings settings{.level = 215, .smoothing = 1.0 / 600, .min_length = 10};
  std::vector<Stroke> out;
  // One pixel up to a long side of 500, then in proportion: 2000 gives 4.
  const double pen = std::max(1.0, std::max(picture.cols, picture.rows) / 500.0);
  for (const Contour& traced : trace_contours(picture, settings)) {
    const Contour line = resampled(smoothed(simplified(traced, 0.8), 4), 2.0);
    if (line.points.size() < 2) {
      continue;
    }
    Stroke stroke;
    stroke.points = line.points;
    stroke.length = length_of(line);
    cv::Scalar sum;
    const std::size_t n = line.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Runs from 0 to 1 along the line, so the width goes from 0.5 pen at the ends to 1.6 pen in
      // the middle.
      const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.5;
      stroke.widths.push_back(static_cast<float>(pen * (0.5 + 1.1 * std::sin(CV_PI * t))));
      // Clamped so that a point on or past the border still reads a pixel inside.
      const cv::Point p(std::clamp(static_cast<int>(line.points[i].x), 0, picture.cols - 1),
                        std::clamp(static_cast<int>(line.points[i].y), 0, picture.rows - 1));
      const cv::Vec3b c = colours.at<cv::Vec3b>(p);
      sum += cv::Scalar(c[0], c[1], c[2]);
    }
    // The mean colour along the line, darkened to 0.35 of its value.
    stroke.ink = sum * (0.35 / static_cast<double>(n));
    out.push_back(std::move(stroke));
  }
  return out;
}

void ink(cv::Mat& canvas, const Stroke& stroke) {
  draw_stroke(canvas, stroke.points, stroke.widths, stroke.ink, 0.9);
}

std::uint32_t read_count(const cv::Mat& record) {
  std::uint32_t k = 0;
  for (int b = 3; b >= 0; --b) {
    k = (k << 8) | record.at<uchar>(0, std::min(b, record.cols - 1));
  }
  return k;
}

void write_count(cv::Mat& record, std::uint32_t k) {
  for (int b = 0; b < 4 && b < record.cols; ++b) {
    record.at<uchar>(0, b) = static_cast<uchar>((k >> (8 * b)) & 0xff);
  }
}

// The background covering the picture's size, cut in the middle.
cv::Mat covering(const cv::Mat& background, cv::Size size) {
  const cv::Mat colour = as_kind(background, 3, CV_8U);
  // The larger ratio, so that both sides are covered: 100x100 over 200x100 scales by 2, and 50
  // rows are cut off above and below.
  const double scale = std::max(static_cast<double>(size.width) / colour.cols,
                                static_cast<double>(size.height) / colour.rows);
  cv::Mat big;
  cv::resize(colour, big,
             cv::Size(std::max(size.width, static_cast<int>(std::ceil(colour.cols * scale))),
                      std::max(size.height, static_cast<int>(std::ceil(colour.rows * scale)))),
             0, 0, cv::INTER_AREA);
  return big(cv::Rect((big.cols - size.width) / 2, (big.rows - size.height) / 2, size.width,
                      size.height))
      .clone();
}

}  // namespace

double ink_run(const cv::Mat& picture_in, const cv::Mat& colours, const cv::Mat& background,
               InkState state, double steps) {
  const cv::Mat picture = as_kind(picture_in, 3, CV_8U);
  const std::vector<Stroke> strokes =
      strokes_of(picture, fitted(as_kind(colours, 3, CV_8U), picture.size()));
  double total = 0;
  for (const Stroke& s : strokes) {
    total += s.length;
  }
  const bool first = state.lines.size() == state.record.size() &&
                     cv::norm(state.lines, state.record, cv::NORM_INF) == 0;
  std::uint32_t done = 0;
  if (first) {
    state.draft = covering(background, picture.size());
    state.finished = state.draft.clone();
    for (const Stroke& s : strokes) {
      ink(state.finished, s);
    }
  } else {
    // Capped at the strokes there are, which keeps the index below in range.
    done = std::min<std::uint32_t>(read_count(state.record),
                                   static_cast<std::uint32_t>(strokes.size()));
  }
  // The length drawn so far, then strokes up to the next share of the whole.
  double drawn = 0;
  for (std::uint32_t i = 0; i < done; ++i) {
    drawn += strokes[i].length;
  }
  // With a total of 5000 pixels, 10 steps add 50; fewer than 1 step counts as 1.
  const double target = drawn + std::max(1.0, steps) / kWhole * total;
  std::uint32_t next = done;
  // The first stroke is drawn whatever the target, so every call on an unfinished drawing
  // advances. Strokes are never split, so the last may overshoot.
  while (next < strokes.size() && (next == done || drawn < target)) {
    ink(state.draft, strokes[next]);
    drawn += strokes[next].length;
    ++next;
  }
  if (next >= strokes.size()) {
    state.finished.copyTo(state.draft);
  }
  // The lines still to draw, and the count drawn.
  state.lines = cv::Mat::zeros(picture.size(), CV_8U);
  for (std::uint32_t i = next; i < strokes.size(); ++i) {
    draw_line(state.lines, strokes[i].points, 1.5f, cv::Scalar(255));
  }
  // A grey picture is cloned because the count is written into these pixels and must not reach the
  // caller's image.
  state.record = picture_in.channels() == 1 ? picture_in.clone() : as_kind(picture_in, 1, CV_8U);
  write_count(state.record, next);
  if (next >= strokes.size() || total <= 0) {
    return 0;
  }
  // Rounded up, so a small rest still reports 1: 4999 of 5000 drawn leaves 0.2.
  return std::ceil(kWhole * (total - drawn) / total);
}

}  // namespace host::pixels
