/*
 * Checks and bounds the numbers of a contour drawing, then has the pixels:: drawers draw it over a
 * canvas. Each draw method first takes hold of the photo, then goes through draw_over, which gives
 * the drawer an 8-bit three-channel picture whatever the kind of the canvas. The photo is held by
 * value because src and canvas may be the same handle: the drawer then still reads the pixels as
 * they were before drawing began.
 */
#include "host/layer/contours.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/contours/drawers.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/sprites/sprites.hpp"

namespace host {

using efx::Handle;

namespace {

// Lines thicker than this cover any picture of the sizes drawn on; the bound keeps drawing
// costs in proportion.
constexpr double kThickest = 1000;

// The colour goes in as blue, green, red, the channel order of OpenCV. The mode is cast to PenMode
// by number, so both sides must keep the same values. A thickness of 0 becomes 0.5.
pixels::Pen pen_of(const efx::ContourPen& pen) {
  return {finite(pen.level, "a contour level"),
          std::clamp(finite(pen.thickness, "a line thickness"), 0.5, kThickest),
          cv::Scalar(finite(pen.colour.b, "a colour"), finite(pen.colour.g, "a colour"),
                     finite(pen.colour.r, "a colour")),
          static_cast<pixels::PenMode>(pen.colours)};
}

// A count from 1 to `most`: a count that would draw nothing or stall is brought into range.
int count_in(double value, int most, const char* what) {
  // The clamp comes before the cast, because casting a double beyond the range of int is
  // undefined. With `most` at 20, 2.9 gives 2, 0.4 gives 1 and 500 gives 20.
  const double v = finite(value, what);
  return static_cast<int>(std::clamp(std::floor(v), 1.0, static_cast<double>(most)));
}

// The gap set here is raised to at least 1; the drawers that take a detail instead replace it with
// spacing_of_detail(strokes.gap) afterwards.
pixels::StrokeSettings strokes_of(const efx::ContourStrokes& s) {
  return {count_in(s.iters, 20, "a stroke count"),
          std::max(1.0, finite(s.gap, "a gap")),
          count_in(s.segments, 64, "a segment count"),
          std::clamp(finite(s.noise, "a noise"), 0.0, 200.0),
          std::max(0.0, finite(s.minstroke, "a least stroke")),
          finite(s.grade, "a grade")};
}

// The detail of the polygon drawers, corners per 256 pixels, as the spacing of corners.
double spacing_of_detail(double detail) {
  // A detail of 32 puts corners 8 pixels apart. The clamp keeps the divisor away from 0 and the
  // spacing between 1 and 256.
  return 256 / std::clamp(finite(detail, "a detail"), 1.0, 256.0);
}

}  // namespace

// An 8-bit three-channel canvas is drawn on in place, which spares two conversions and the
// rounding they could bring.
template <class Draw>
void CvContours::draw_over(Handle canvas, const Draw& draw) {
  const cv::Mat& current = read(canvas);
  if (current.depth() == CV_8U && current.channels() == 3) {
    draw(write(canvas));
    return;
  }
  cv::Mat work = pixels::writable(pixels::as_kind(current, 3, CV_8U));
  // A second header on the old pixels, so that their type is still at hand when the drawn copy is
  // converted back.
  const cv::Mat kind = current;
  draw(work);
  put(canvas, pixels::like(work, kind));
}

void CvContours::draw_contours(Handle src, Handle canvas, const efx::ContourPen& pen) {
  const cv::Mat photo = read(src);
  draw_over(canvas, [&](cv::Mat& out) { pixels::draw_lines(photo, out, pen_of(pen)); });
}

// fill is on at exactly -1; 0 or 1 leaves it off. A step below 1 counts as 1, so the spacing
// cannot reach 0.
void CvContours::draw_contours_shape(Handle src, Handle canvas, const efx::ContourPen& pen,
                                     double step, efx::ContourShape shape, int fill) {
  const cv::Mat photo = read(src);
  const double spacing = std::max(1.0, finite(step, "a step"));
  draw_over(canvas, [&](cv::Mat& out) {
    pixels::draw_shapes(photo, out, pen_of(pen), spacing, static_cast<pixels::ShapeKind>(shape),
                        fill == -1);
  });
}

void CvContours::draw_contours_bezier(Handle src, Handle canvas, const efx::ContourPen& pen,
                                      const efx::ContourStrokes& strokes) {
  const cv::Mat photo = read(src);
  draw_over(canvas, [&](cv::Mat& out) {
    pixels::draw_curves(photo, out, pen_of(pen), strokes_of(strokes));
  });
}

void CvContours::draw_contours_poly(Handle src, Handle canvas, const efx::ContourPen& pen,
                                    const efx::ContourStrokes& strokes) {
  const cv::Mat photo = read(src);
  pixels::StrokeSettings settings = strokes_of(strokes);
  // strokes.gap is a detail here: 64 becomes a gap of 4 pixels, replacing the value that
  // strokes_of set.
  settings.gap = spacing_of_detail(strokes.gap);
  draw_over(canvas,
            [&](cv::Mat& out) { pixels::draw_polygons(photo, out, pen_of(pen), settings); });
}

void CvContours::draw_contours_trace(Handle src, Handle canvas, const efx::ContourPen& pen,
                                     const efx::ContourStrokes& strokes) {
  const cv::Mat photo = read(src);
  draw_over(canvas, [&](cv::Mat& out) {
    pixels::draw_traces(photo, out, pen_of(pen), strokes_of(strokes));
  });
}

namespace {

// The reader comes in as a callable because read() is a member of the layer, out of reach of a
// free function. Filling by index keeps a sprite at the position of its handle.
template <class Read>
pixels::SpriteSet sprites_of(const efx::SpriteSet& handles, const Read& read_one) {
  pixels::SpriteSet out;
  for (std::size_t i = 0; i < handles.size(); ++i) {
    out[i] = pixels::as_sprite(read_one(handles[i]));
  }
  return out;
}

}  // namespace

void CvContours::draw_contours_poly_png(Handle src, Handle canvas, const efx::ContourPen& pen,
                                        const efx::ContourStrokes& strokes,
                                        const efx::SpriteSet& sprites, double overlap) {
  const cv::Mat photo = read(src);
  const pixels::SpriteSet set = sprites_of(sprites, [&](Handle h) { return read(h); });
  pixels::StrokeSettings settings = strokes_of(strokes);
  settings.gap = spacing_of_detail(strokes.gap);
  draw_over(canvas, [&](cv::Mat& out) {
    pixels::draw_sprite_lines(photo, out, pen_of(pen), settings, set,
                              finite(overlap, "an overlap"));
  });
}

void CvContours::draw_contours_cuthere(Handle src, Handle canvas, const efx::ContourPen& pen,
                                       const efx::ContourStrokes& strokes,
                                       const efx::SpriteSet& sprites, double overlap,
                                       double showchance, double line_dash) {
  const cv::Mat photo = read(src);
  const pixels::SpriteSet set = sprites_of(sprites, [&](Handle h) { return read(h); });
  pixels::StrokeSettings settings = strokes_of(strokes);
  settings.gap = spacing_of_detail(strokes.gap);
  draw_over(canvas, [&](cv::Mat& out) {
    // The overlap, chance and dash length pass through finite() but are not clamped here, unlike
    // the stroke settings.
    pixels::draw_cut_lines(photo, out, pen_of(pen), settings, set, finite(overlap, "an overlap"),
                           finite(showchance, "a chance"), finite(line_dash, "a dash length"));
  });
}

void CvContours::draw_contours_string(Handle src, Handle canvas, Handle pin,
                                      const efx::ContourPen& pen, double iters, double gap,
                                      double noise) {
  const cv::Mat photo = read(src);
  const cv::Mat pin_sprite = pixels::as_sprite(read(pin));
  // Zero threads are allowed, unlike the counts from count_in, which start at 1. The floor turns
  // 99.9 into 99.
  const int threads =
      static_cast<int>(std::clamp(std::floor(finite(iters, "a thread count")), 0.0, 20000.0));
  draw_over(canvas, [&](cv::Mat& out) {
    pixels::draw_string_art(photo, out, pin_sprite, pen_of(pen), threads, finite(gap, "a gap"),
                            finite(noise, "a noise"));
  });
}

}  // namespace host
