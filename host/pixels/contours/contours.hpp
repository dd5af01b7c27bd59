// Contours: the lines of a picture traced from its edges, simplified and resampled, and drawn
// anti-aliased with a width that may vary along them.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

namespace host::pixels {

// A traced line, in pixels of the picture it was traced on, in drawing order.
struct Contour {
  std::vector<cv::Point2f> points;
  bool closed = false;
};

struct TraceSettings {
  // How much of the picture's structure is traced, 0..255: edges whose strength (grey levels
  // per pixel of the smoothed picture, counted on a picture 512 pixels long, so that a larger
  // one traces the same lines) is above 255 - `level` become lines.
  double level = 128;
  // Smoothing before the edges, as a share of the picture's longer side (so that a picture
  // traces alike at any size); 0 traces the raw pixels.
  double smoothing = 1.0 / 700;
  // Lines shorter than this are dropped, pixels.
  double min_length = 6;
};

// The picture's edges (any kind) as lines, the longest first. A flat picture has none.
std::vector<Contour> trace_contours(const cv::Mat& picture, const TraceSettings& settings);

double length_of(const Contour& contour);
// Fewer points, none further than `tolerance` pixels from the line (Douglas-Peucker).
Contour simplified(const Contour& contour, double tolerance);
// Points evenly spaced `spacing` pixels apart along the line, its ends kept.
Contour resampled(const Contour& contour, double spacing);
// A smooth curve through the points (Catmull-Rom, as cubic Bezier pieces), `per_piece`
// points per piece.
Contour smoothed(const Contour& contour, int per_piece);
// The direction of the line at point `i`, radians.
double direction_at(const Contour& contour, std::size_t i);

// A deterministic number in 0..1 from a few integers: the randomness of every drawing.
double hashed(std::uint64_t a, std::uint64_t b = 0, std::uint64_t c = 0);

// Draws `points` as one anti-aliased stroke onto an 8-bit picture (1, 3 or 4 channels), of
// width `widths[i]` pixels at point i (fractional widths are drawn faithfully: a piece thinner
// than a pixel is a pixel wide at the share of it that it covers), with round ends.
void draw_stroke(cv::Mat& canvas, const std::vector<cv::Point2f>& points,
                 const std::vector<float>& widths, const cv::Scalar& colour);
// The same at `opacity` 0..1: where strokes cross they darken, as pencil does.
void draw_stroke(cv::Mat& canvas, const std::vector<cv::Point2f>& points,
                 const std::vector<float>& widths, const cv::Scalar& colour, double opacity);
// The same with one width all along.
void draw_line(cv::Mat& canvas, const std::vector<cv::Point2f>& points, float width,
               const cv::Scalar& colour);

// A hairline from `a` to `b` laid over an 8-bit colour picture at `opacity` (0..1), anti-aliased
// (Wu's algorithm): the thread of string art, which darkens where threads cross.
void draw_thread(cv::Mat& canvas, cv::Point2f a, cv::Point2f b, const cv::Scalar& colour,
                 double opacity);

}  // namespace host::pixels
