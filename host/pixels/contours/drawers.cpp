#include "host/pixels/contours/drawers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>

#include "host/pixels/contours/contours.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/sprites/sprites.hpp"

namespace host::pixels {

namespace {

using Points = std::vector<cv::Point2f>;
constexpr double kPi = std::numbers::pi;

// The lines of the photo that a drawing follows, and the colours it draws them in.
class Lines {
 public:
  Lines(const cv::Mat& photo, const Pen& pen, double min_length) : pen_(pen) {
    contours_ =
        trace_contours(photo, {.level = pen.level, .min_length = std::max(2.0, min_length)});
    if (pen.mode == PenMode::photo) {
      // Blurred into a picture of its own: the conversion gives an 8-bit colour photo back as
      // it is.
      cv::GaussianBlur(as_kind(photo, 3, CV_8U), colours_, cv::Size(), 2.0);
    }
  }
  const std::vector<Contour>& contours() const { return contours_; }

  // The colour of stroke `id`, which runs through `at`.
  cv::Scalar colour(std::uint64_t id, cv::Point2f at) const {
    switch (pen_.mode) {
      case PenMode::pen:
        return pen_.colour;
      case PenMode::random: {
        cv::Mat hsv(1, 1, CV_8UC3, cv::Scalar(hashed(id, 7) * 180, 190, 235));
        cv::Mat bgr;
        cv::cvtColor(hsv, bgr, cv::COLOR_HSV2BGR);
        const cv::Vec3b c = bgr.at<cv::Vec3b>(0, 0);
        return {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
      }
      case PenMode::photo:
      default: {
        const int x = std::clamp(cvRound(at.x), 0, colours_.cols - 1);
        const int y = std::clamp(cvRound(at.y), 0, colours_.rows - 1);
        const cv::Vec3b c = colours_.at<cv::Vec3b>(y, x);
        // The photo's colour, deepened, so that a line shows on the photo too.
        const double mean = (c[0] + c[1] + c[2]) / 3.0;
        cv::Scalar out;
        for (int k = 0; k < 3; ++k) {
          out[k] = std::clamp((mean + (c[k] - mean) * 1.4) * 0.62, 0.0, 255.0);
        }
        return out;
      }
    }
  }

 private:
  Pen pen_;
  std::vector<Contour> contours_;
  cv::Mat colours_;
};

Points with_end(const Contour& c) {
  Points p = c.points;
  if (c.closed && !p.empty()) {
    p.push_back(p.front());
  }
  return p;
}

// Splits a line's points into runs of `pieces` segments that share their end points.
std::vector<Points> runs_of(const Points& points, int pieces) {
  std::vector<Points> out;
  const std::size_t step = static_cast<std::size_t>(std::max(1, pieces));
  for (std::size_t first = 0; first + 1 < points.size(); first += step) {
    const std::size_t last = std::min(points.size() - 1, first + step);
    out.emplace_back(points.begin() + static_cast<long>(first),
                     points.begin() + static_cast<long>(last) + 1);
  }
  return out;
}

cv::Point2f jitter(cv::Point2f p, double noise, std::uint64_t a, std::uint64_t b) {
  if (noise <= 0) {
    return p;
  }
  return {p.x + static_cast<float>((hashed(a, b, 1) - 0.5) * 2 * noise),
          p.y + static_cast<float>((hashed(a, b, 2) - 0.5) * 2 * noise)};
}

// Widths along a stroke that thin towards both ends by `grade` (0 keeps one width).
std::vector<float> tapered(std::size_t n, double width, double grade) {
  std::vector<float> widths(std::max<std::size_t>(n, 1));
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const double t = widths.size() == 1 ? 0.5 : static_cast<double>(i) / (widths.size() - 1);
    const double pressure = 1 - std::clamp(grade, 0.0, 1.0) * (1 - std::sin(kPi * t));
    widths[i] = static_cast<float>(width * pressure);
  }
  return widths;
}

cv::Point2f middle(const Points& p) {
  return p[p.size() / 2];
}

float fwidth(double w) {
  return static_cast<float>(std::max(0.5, w));
}

}  // namespace

void draw_lines(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen) {
  const Lines lines(photo, pen, 6);
  std::uint64_t id = 0;
  for (const Contour& contour : lines.contours()) {
    // Pieces of about 24 pixels, so that photo colours follow the line.
    const Points points = with_end(simplified(contour, 0.4));
    const Points dense = resampled({points, false}, 1.5).points;
    for (const Points& run : runs_of(dense, 16)) {
      draw_line(canvas, run, fwidth(pen.thickness), lines.colour(id++, middle(run)));
    }
  }
}

void draw_shapes(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, double step,
                 ShapeKind shape, bool filled) {
  const Lines lines(photo, pen, 6);
  step = std::max(1.0, step);
  const double radius = std::max(1.5 * pen.thickness, 0.45 * step);
  // Outlines half a line width thick; one thinner than a pixel is drawn a pixel wide, as faint
  // as the share of the pixel it covers.
  const double half = fwidth(pen.thickness) / 2;
  const int outline = filled ? cv::FILLED : std::max(1, cvRound(half));
  const double faint = filled ? 1.0 : std::min(1.0, half);
  std::uint64_t id = 0;
  for (const Contour& contour : lines.contours()) {
    const Contour along = resampled(contour, step);
    for (std::size_t i = 0; i < along.points.size(); ++i) {
      const cv::Point2f c = along.points[i];
      const cv::Scalar colour = lines.colour(id++, c);
      const double turn = direction_at(along, i);
      // A faint shape is drawn onto a copy of the pixels round it, mixed back by `faint`.
      const int reach = cvCeil(radius * 1.5) + 3;
      const cv::Rect around = faint < 1 ? cv::Rect(cvFloor(c.x) - reach, cvFloor(c.y) - reach,
                                                   2 * reach + 1, 2 * reach + 1) &
                                              cv::Rect(0, 0, canvas.cols, canvas.rows)
                                        : cv::Rect(0, 0, canvas.cols, canvas.rows);
      if (around.empty()) {
        continue;
      }
      cv::Mat onto = faint < 1 ? canvas(around).clone() : canvas;
      const cv::Point2f origin(static_cast<float>(around.x), static_cast<float>(around.y));
      constexpr int kShift = 8;
      auto fixed = [&](cv::Point2f p) {
        return cv::Point(cvRound((p.x - origin.x) * 256), cvRound((p.y - origin.y) * 256));
      };
      if (shape == ShapeKind::circle) {
        cv::circle(onto, fixed(c), cvRound(radius * 256), colour, outline, cv::LINE_AA, kShift);
      } else {
        // A square or a triangle turned along the line.
        const int corners = shape == ShapeKind::square ? 4 : 3;
        const double first = shape == ShapeKind::square ? turn + kPi / 4 : turn;
        const double r = shape == ShapeKind::square ? radius * std::numbers::sqrt2 : radius * 1.2;
        std::vector<cv::Point> polygon;
        for (int k = 0; k < corners; ++k) {
          const double a = first + 2 * kPi * k / corners;
          polygon.push_back(fixed({c.x + static_cast<float>(r * std::cos(a)),
                                   c.y + static_cast<float>(r * std::sin(a))}));
        }
        if (filled) {
          cv::fillConvexPoly(onto, polygon, colour, cv::LINE_AA, kShift);
        } else {
          cv::polylines(onto, polygon, true, colour, outline, cv::LINE_AA, kShift);
        }
      }
      if (faint < 1) {
        cv::addWeighted(onto, faint, canvas(around), 1 - faint, 0, canvas(around));
      }
    }
  }
}

void draw_curves(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s) {
  const Lines lines(photo, pen, s.min_length);
  const double gap = std::max(1.0, s.gap);
  const int per_piece = std::clamp(cvRound(gap / 1.5), 2, 32);
  std::uint64_t id = 0;
  for (const Contour& contour : lines.contours()) {
    const Points controls = with_end(resampled(contour, gap));
    for (const Points& run : runs_of(controls, s.segments)) {
      ++id;
      for (int pass = 0; pass < std::max(1, s.passes); ++pass) {
        Contour curve{{}, false};
        for (std::size_t i = 0; i < run.size(); ++i) {
          curve.points.push_back(
              jitter(run[i], s.noise, id * 131 + i, static_cast<std::uint64_t>(pass)));
        }
        const Points drawn = smoothed(curve, per_piece).points;
        draw_stroke(canvas, drawn, tapered(drawn.size(), pen.thickness, s.grade),
                    lines.colour(id, middle(run)));
      }
    }
  }
}

void draw_polygons(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s) {
  const Lines lines(photo, pen, s.min_length);
  const double gap = std::max(1.0, s.gap);
  std::uint64_t id = 0;
  for (const Contour& contour : lines.contours()) {
    const Points vertices = with_end(resampled(simplified(contour, 0.5), gap));
    for (const Points& run : runs_of(vertices, s.segments)) {
      ++id;
      const int passes = std::max(1, s.passes);
      for (int pass = 0; pass < passes; ++pass) {
        Points chords;
        for (std::size_t i = 0; i < run.size(); ++i) {
          chords.push_back(jitter(run[i], s.noise, id * 131 + i, static_cast<std::uint64_t>(pass)));
        }
        // Straight chords; each pass thinner by the grade.
        const double width = pen.thickness * (1 - std::clamp(s.grade, 0.0, 1.0) * pass / passes);
        const cv::Scalar colour = lines.colour(id, middle(run));
        draw_line(canvas, chords, fwidth(width), colour);
        // The corners as nodes.
        for (cv::Point2f v : chords) {
          draw_line(canvas, {v}, 2 * fwidth(width), colour);
        }
      }
    }
  }
}

void draw_traces(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s) {
  const Lines lines(photo, pen, s.min_length);
  const double gap = std::max(1.0, s.gap);
  const int segments = std::max(1, s.segments);
  std::uint64_t id = 0;
  for (const Contour& contour : lines.contours()) {
    const Points points = with_end(resampled(contour, gap));
    // Short strokes, each `segments` points long, starting every half stroke, so that they
    // overlap like a hand tracing a line.
    const std::size_t advance = static_cast<std::size_t>(std::max(1, segments / 2));
    for (std::size_t first = 0; first + 1 < points.size(); first += advance) {
      ++id;
      const std::size_t last =
          std::min(points.size() - 1, first + static_cast<std::size_t>(segments));
      for (int pass = 0; pass < std::max(1, s.passes); ++pass) {
        // The whole stroke is shifted across the line and slightly bent.
        const cv::Point2f shift =
            jitter({0, 0}, s.noise, id, static_cast<std::uint64_t>(pass) + 100);
        Contour stroke{{}, false};
        for (std::size_t i = first; i <= last; ++i) {
          stroke.points.push_back(
              points[i] + shift +
              jitter({0, 0}, s.noise * 0.3, id * 977 + i, static_cast<std::uint64_t>(pass)));
        }
        const Points drawn = smoothed(stroke, 4).points;
        draw_stroke(canvas, drawn, tapered(drawn.size(), pen.thickness, std::max(0.35, s.grade)),
                    lines.colour(id, middle(stroke.points)), 0.6);
      }
    }
  }
}

void draw_sprite_lines(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen,
                       const StrokeSettings& s, const SpriteSet& sprites, double overlap) {
  const Lines lines(photo, pen, s.min_length);
  const double gap = std::max(1.0, s.gap);
  const double keep_apart = 1 - std::clamp(overlap, 0.0, 0.95);
  std::uint64_t id = 0;
  std::vector<cv::Point2f> laid;
  for (const Contour& contour : lines.contours()) {
    const Points vertices = with_end(resampled(simplified(contour, 0.5), gap));
    draw_line(canvas, vertices, fwidth(pen.thickness), lines.colour(++id, middle(vertices)));
    for (int pass = 0; pass < std::max(1, s.passes); ++pass) {
      for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::uint64_t n = id * 1009 + i * 7 + static_cast<std::uint64_t>(pass);
        const std::size_t which = (i / static_cast<std::size_t>(std::max(1, s.segments)) +
                                   static_cast<std::size_t>(pass)) %
                                  sprites.size();
        const cv::Mat& sprite = sprites[which];
        if (sprite.empty()) {
          continue;
        }
        const double t = vertices.size() < 2 ? 0.5 : static_cast<double>(i) / (vertices.size() - 1);
        const double scale = (0.75 + 0.25 * hashed(n, 3)) *
                             (1 - std::clamp(s.grade, 0.0, 1.0) * (1 - std::sin(kPi * t)));
        const cv::Point2f at = jitter(vertices[i], s.noise, n, 5);
        // Stamps keep apart by their size, less the overlap allowed.
        const double apart = keep_apart * scale * std::max(sprite.cols, sprite.rows);
        const bool crowded = std::any_of(laid.begin(), laid.end(), [&](cv::Point2f p) {
          return std::hypot(p.x - at.x, p.y - at.y) < apart;
        });
        if (crowded) {
          continue;
        }
        laid.push_back(at);
        Stamp how{
            at, scale,
            -direction_at({vertices, false}, i) * 180 / kPi + (hashed(n, 4) - 0.5) * s.noise * 4, 1,
            std::nullopt};
        // Tinted half way to the pen, so that the sprite keeps its own drawing.
        how.tint = lines.colour(n, at) * 0.5 + cv::Scalar::all(127.5);
        stamp(canvas, sprite, how);
      }
    }
  }
}

void draw_cut_lines(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s,
                    const SpriteSet& sprites, double overlap, double show_chance, double dash) {
  const Lines lines(photo, pen, s.min_length);
  const double gap = std::max(1.0, s.gap);
  dash = std::max(1.0, dash);
  const double keep_apart = 1 - std::clamp(overlap, 0.0, 0.95);
  std::vector<cv::Point2f> laid;
  std::uint64_t id = 0;
  for (const Contour& contour : lines.contours()) {
    ++id;
    const cv::Scalar colour = lines.colour(id, contour.points[contour.points.size() / 2]);
    for (int pass = 0; pass < std::max(1, s.passes); ++pass) {
      // Dashes `dash` pixels long with gaps two thirds as long, along the line at 1 pixel.
      Contour path = resampled(simplified(contour, 0.5), 1.0);
      for (std::size_t i = 0; i < path.points.size(); ++i) {
        path.points[i] = jitter(path.points[i], s.noise * 0.25, id * 31 + i / 16,
                                static_cast<std::uint64_t>(pass));
      }
      const Points points = with_end(path);
      const double period = dash * 5 / 3;
      Points piece;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const bool on = std::fmod(static_cast<double>(i), period) < dash;
        if (on) {
          piece.push_back(points[i]);
        } else if (!piece.empty()) {
          draw_stroke(canvas, piece, tapered(piece.size(), pen.thickness, s.grade), colour);
          piece.clear();
        }
      }
      if (!piece.empty()) {
        draw_stroke(canvas, piece, tapered(piece.size(), pen.thickness, s.grade), colour);
      }
    }
    // Now and then a sprite on the line, turned along it: the scissors of a cut-out line.
    const Contour stops = resampled(contour, gap);
    for (std::size_t i = 0; i < stops.points.size(); ++i) {
      const std::uint64_t n = id * 1013 + i;
      if (hashed(n, 11) >= show_chance) {
        continue;
      }
      const cv::Mat& sprite =
          sprites[(i / static_cast<std::size_t>(std::max(1, s.segments))) % sprites.size()];
      if (sprite.empty()) {
        continue;
      }
      const cv::Point2f at = stops.points[i];
      const double apart = keep_apart * std::max(sprite.cols, sprite.rows);
      if (std::any_of(laid.begin(), laid.end(),
                      [&](cv::Point2f p) { return std::hypot(p.x - at.x, p.y - at.y) < apart; })) {
        continue;
      }
      laid.push_back(at);
      stamp(canvas, sprite, {at, 1, -direction_at(stops, i) * 180 / kPi, 1, std::nullopt});
    }
  }
}

void draw_string_art(const cv::Mat& photo, cv::Mat& canvas, const cv::Mat& pin, const Pen& pen,
                     int threads, double gap, double noise) {
  const Lines lines(photo, pen, 6);
  // Pins along the lines, at most this many, `gap` pixels apart.
  constexpr std::size_t kMostPins = 700;
  gap = std::max(2.0, gap);
  // Pins spread over all the lines: wider apart than `gap` where the lines would take more.
  double total = 0;
  for (const Contour& contour : lines.contours()) {
    total += length_of(contour);
  }
  gap = std::max(gap, total / static_cast<double>(kMostPins));
  Points pins;
  for (const Contour& contour : lines.contours()) {
    for (cv::Point2f p : resampled(contour, gap).points) {
      const bool near = std::any_of(pins.begin(), pins.end(), [&](cv::Point2f q) {
        return std::abs(p.x - q.x) + std::abs(p.y - q.y) < gap * 0.7;
      });
      if (!near) {
        pins.push_back(p);
      }
    }
    if (pins.size() >= kMostPins) {
      break;
    }
  }
  if (pins.size() < 2) {
    return;
  }
  // And a frame of pins around the picture, as on a string-art board, so that threads can
  // cross the open areas too.
  const float w = static_cast<float>(photo.cols - 1), h = static_cast<float>(photo.rows - 1);
  const Contour frame{{{0, 0}, {w, 0}, {w, h}, {0, h}}, true};
  for (cv::Point2f p : resampled(frame, gap * 2).points) {
    pins.push_back(p);
  }
  // What is still to be strung: the photo's darkness at a small working size.
  const double longer = std::max(photo.cols, photo.rows);
  const double to_work = std::min(1.0, 320.0 / longer);
  cv::Mat dark = as_kind(photo, 1, CV_8U);
  dark = scaled(dark, to_work, cv::INTER_AREA);
  // A light thread on a dark board strings the photo's light, a dark one its darkness.
  const bool light_thread =
      pen.mode == PenMode::pen &&
      0.114 * pen.colour[0] + 0.587 * pen.colour[1] + 0.299 * pen.colour[2] > 128;
  if (light_thread) {
    dark.convertTo(dark, CV_32F, 1.0 / 255);
  } else {
    dark.convertTo(dark, CV_32F, -1.0 / 255, 1.0);
  }
  auto samples = [&](cv::Point2f a, cv::Point2f b, auto&& visit) {
    const cv::Point2f wa = a * static_cast<float>(to_work), wb = b * static_cast<float>(to_work);
    const int n = std::max(2, cvCeil(std::hypot(wb.x - wa.x, wb.y - wa.y)));
    for (int k = 0; k <= n; ++k) {
      const cv::Point2f p = wa + (wb - wa) * (static_cast<float>(k) / static_cast<float>(n));
      const int x = std::clamp(cvRound(p.x), 0, dark.cols - 1);
      const int y = std::clamp(cvRound(p.y), 0, dark.rows - 1);
      visit(dark.at<float>(y, x));
    }
    return n + 1;
  };
  constexpr std::size_t kCandidates = 160;
  // A thread takes from what is still open the share of a working pixel it covers: a thread of
  // one pixel on a large photo darkens less of it than on a small one, so more threads go to
  // the same dark area and the picture keeps its tones at any size.
  constexpr double kOpacity = 0.35;
  const double width = std::max(0.1, pen.thickness);
  const auto taken = static_cast<float>(kOpacity * std::min(1.0, width * to_work));
  // Fewer threads than the photo's darkness takes (a large photo, or few threads) lay a lighter
  // picture of all its tones rather than the darkest parts alone: the darkness is scaled to what
  // the threads can lay, each about 0.4 of the diagonal long.
  const double can_lay =
      std::max(0, threads) * static_cast<double>(taken) * 0.4 * std::hypot(dark.cols, dark.rows);
  const double open = cv::sum(cv::max(dark, 0.0))[0];
  if (open > can_lay) {
    dark *= can_lay / open;
  }
  std::size_t at = 0;
  for (int t = 0; t < threads; ++t) {
    // The next pin: the one whose thread covers the most darkness still open, the pins tried
    // drawn afresh for every thread; `noise` 0..1 lets a thread stray from the best.
    double best = -1;
    double best_open = 0;  // the darkness still open along the chosen thread, 0..1
    std::size_t next = at;
    const std::size_t tries = std::min(kCandidates, pins.size() - 1);
    for (std::size_t k = 0; k < tries; ++k) {
      const std::size_t j =
          pins.size() <= kCandidates + 1
              ? (at + 1 + k) % pins.size()
              : static_cast<std::size_t>(hashed(static_cast<std::uint64_t>(t), k) *
                                         static_cast<double>(pins.size()));
      if (j == at) {
        continue;
      }
      double sum = 0;
      const int n = samples(pins[at], pins[j], [&](float& v) { sum += v; });
      const double score =
          sum / n + std::clamp(noise, 0.0, 1.0) * hashed(static_cast<std::uint64_t>(t), j, 9);
      if (score > best) {
        best = score;
        best_open = sum / n;
        next = j;
      }
    }
    // Nothing left to string: the photo's darkness is all laid.
    if (next == at || best_open <= 0) {
      break;
    }
    samples(pins[at], pins[next], [&](float& v) { v -= taken; });
    const cv::Scalar colour =
        lines.colour(static_cast<std::uint64_t>(t), (pins[at] + pins[next]) * 0.5F);
    // A thread of `thickness` pixels: hairlines side by side, the last one partly.
    const cv::Point2f d = pins[next] - pins[at];
    const cv::Point2f across = cv::Point2f(-d.y, d.x) / std::max(1e-3F, std::hypot(d.x, d.y));
    for (double off = 0; off < width; off += 1) {
      const cv::Point2f o = across * static_cast<float>(off - (width - 1) / 2);
      draw_thread(canvas, pins[at] + o, pins[next] + o, colour,
                  kOpacity * std::min(1.0, width - off));
    }
    at = next;
  }
  if (!pin.empty()) {
    for (cv::Point2f p : pins) {
      stamp(canvas, pin, {p, 1, 0, 1, std::nullopt});
    }
  }
}

}  // namespace host::pixels
