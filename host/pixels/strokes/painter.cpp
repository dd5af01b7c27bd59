#include "host/pixels/strokes/painter.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numeric>
#include <opencv2/imgproc.hpp>

#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/strokes/brush.hpp"

namespace host::pixels {

namespace {

struct Planned {
  std::vector<cv::Point2f> path;
  cv::Vec3f colour;
  float width;
  float order;
  std::size_t tip;
};

float colour_distance(const cv::Vec3f& a, const cv::Vec3f& b) {
  const cv::Vec3f d = a - b;
  return std::sqrt(d.dot(d));
}

struct CellError {
  double most = 0;  // the largest error
  cv::Point where;  // where it first occurs, row by row
  double mean = 0;
};

CellError cell_error(const cv::Mat& error, const cv::Rect& cell) {
  CellError out;
  float most = -std::numeric_limits<float>::infinity();
  double sum = 0;
  for (int y = 0; y < cell.height; ++y) {
    const float* e = error.ptr<float>(cell.y + y) + cell.x;
    for (int x = 0; x < cell.width; ++x) {
      sum += e[x];
      if (e[x] > most) {
        most = e[x];
        out.where = {x, y};
      }
    }
  }
  out.most = most;
  out.mean = sum / double(std::max(1, cell.area()));
  return out;
}

// What a stroke's tracing reads at a point: the reference and the canvas there.
struct Sample {
  cv::Vec3f ref, canvas;
};

// A stroke from `start`, as long as the reference keeps its colour better than the canvas does;
// `sample` and `direction` read the picture at a point, and the stroke stops a radius beyond
// `bounds`.
template <class SampleAt, class DirectionAt>
std::vector<cv::Point2f> trace(const SampleAt& sample, const DirectionAt& direction,
                               const cv::Rect2f& bounds, cv::Point2f start, const cv::Vec3f& colour,
                               float radius, const PaintSettings& settings, float first_turn) {
  std::vector<cv::Point2f> path{start};
  cv::Point2f p = start;
  cv::Vec2f last(0, 0);
  for (int i = 1; i <= settings.max_length; ++i) {
    const Sample at = sample(p);
    if (i > settings.min_length &&
        colour_distance(at.ref, at.canvas) < colour_distance(at.ref, colour)) {
      break;
    }
    cv::Vec2f d = direction(p);
    if (i == 1 && first_turn != 0) {
      const float c = std::cos(first_turn), s = std::sin(first_turn);
      d = cv::Vec2f(c * d[0] - s * d[1], s * d[0] + c * d[1]);
    }
    if (last.dot(last) > 0) {
      if (d.dot(last) < 0) {
        d = -d;
      }
      d = settings.curvature * last + (1 - settings.curvature) * d;
      const float n = std::sqrt(d.dot(d));
      if (n < 1e-4f) {
        break;
      }
      d /= n;
    }
    p += cv::Point2f(d[0] * radius, d[1] * radius);
    if (p.x < bounds.x - radius || p.y < bounds.y - radius ||
        p.x > bounds.x + bounds.width + radius || p.y > bounds.y + bounds.height + radius) {
      break;
    }
    path.push_back(p);
    last = d;
  }
  return path;
}

// The pixel nearest to `p` in `m`.
cv::Point nearest(const cv::Mat& m, cv::Point2f p) {
  return {std::clamp(int(std::lround(p.x)), 0, m.cols - 1),
          std::clamp(int(std::lround(p.y)), 0, m.rows - 1)};
}

// Whether a stroke of `width` along `path` reaches into `area`.
bool reaches(const std::vector<cv::Point2f>& path, float width, const cv::Rect2f& area) {
  float left = path.front().x, right = left, top = path.front().y, bottom = top;
  for (const cv::Point2f& p : path) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return right + width > area.x && left - width < area.x + area.width && bottom + width > area.y &&
         top - width < area.y + area.height;
}

}  // namespace

int paint_strokes(const cv::Mat& src, cv::Mat& canvas, const Flow& flow,
                  const PaintSettings& settings, bool cover_everything) {
  CV_Assert(src.type() == CV_32FC3 && canvas.type() == CV_32FC3 && src.size() == canvas.size());
  return paint_strokes([&](double sigma) { return gaussian(src, sigma); }, canvas, flow, settings,
                       cover_everything);
}

int paint_strokes(const BlurredPhoto& blurred, cv::Mat& canvas, const Flow& flow,
                  const PaintSettings& settings, bool cover_everything) {
  CV_Assert(canvas.type() == CV_32FC3);
  const cv::Size size = canvas.size();
  cv::Mat painted(canvas.size(), CV_8U, cv::Scalar(cover_everything ? 0 : 1));
  int count = 0;
  const cv::Mat round = brush_tip(BrushKind::round);
  for (std::size_t layer = 0; layer < settings.layers.size(); ++layer) {
    const PaintLayer& brush = settings.layers[layer];
    const float radius = std::max(brush.radius, 0.5f);
    const cv::Mat ref = blurred(double(settings.blur * radius));
    CV_Assert(ref.type() == CV_32FC3 && ref.size() == canvas.size());
    cv::Mat error(canvas.size(), CV_32F);
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const cv::Vec3f* a = ref.ptr<cv::Vec3f>(y);
        const cv::Vec3f* b = canvas.ptr<cv::Vec3f>(y);
        const uchar* m = painted.ptr<uchar>(y);
        float* e = error.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
          e[x] = m[x] ? colour_distance(a[x], b[x]) : 1e6f;
        }
      }
    });
    const int step = std::max(1, int(std::lround(settings.grid * radius)));
    const auto salt = std::uint32_t(layer) + settings.seed * 131u;
    // Strokes are planned a row of cells at a time, in parallel, and kept in the order of the
    // cells: the canvas is only read until they are all laid.
    // The cells are the whole picture's, gx and gy in its pixels, from the first that reaches
    // the canvas to the picture's edge.
    const cv::Point origin = settings.place.origin;
    const cv::Rect whole(-origin, settings.place.whole.empty() ? size : settings.place.whole);
    const cv::Rect2f on_canvas(0, 0, float(size.width), float(size.height));
    const cv::Rect2f in_picture(whole);
    // The first layer of a canvas never painted also lays the strokes that start in the
    // picture around it, when that is given: their cells were never painted either.
    const Surround* around = layer == 0 && cover_everything && settings.surround != nullptr
                                 ? settings.surround
                                 : nullptr;
    const int margin = around != nullptr ? std::max(0, around->margin) : 0;
    const int first_x = std::max(0, origin.x - margin) / step * step;
    const int first_y = std::max(0, origin.y - margin) / step * step;
    const int end_x = std::min(origin.x + size.width + margin, whole.width);
    const int end_y = std::min(origin.y + size.height + margin, whole.height);
    const cv::Point2f shift(origin);
    // Beyond the piece its surround is read, at the pixel nearest to a point.
    const auto off_piece = [&](cv::Point2f p) {
      const long x = std::lround(p.x), y = std::lround(p.y);
      return around != nullptr && (x < 0 || y < 0 || x >= size.width || y >= size.height);
    };
    const auto sample = [&](cv::Point2f p) {
      if (off_piece(p)) {
        const cv::Point2f at(float(std::lround(p.x)), float(std::lround(p.y)));
        return Sample{around->colour(at + shift), canvas.at<cv::Vec3f>(nearest(canvas, p))};
      }
      const cv::Point at = nearest(ref, p);
      return Sample{ref.at<cv::Vec3f>(at), canvas.at<cv::Vec3f>(at)};
    };
    const auto direction = [&](cv::Point2f p) {
      return off_piece(p) ? around->direction(p + shift) : flow.at(p.x, p.y);
    };
    const cv::Rect2f bounds = around != nullptr ? in_picture : on_canvas;
    const int grid_rows = std::max(0, (end_y - first_y + step - 1) / step);
    std::vector<std::vector<Planned>> planned_rows(static_cast<std::size_t>(grid_rows));
    cv::parallel_for_(cv::Range(0, grid_rows), [&](const cv::Range& range) {
      for (int row = range.start; row < range.end; ++row) {
        const int gy = first_y + row * step;
        std::vector<Planned>& planned_row = planned_rows[std::size_t(row)];
        for (int gx = first_x; gx < end_x; gx += step) {
          // The cell within the picture, and the part of it on the canvas.
          const cv::Rect full = cv::Rect(gx - origin.x, gy - origin.y, step, step) & whole;
          const cv::Rect cell = full & cv::Rect(cv::Point(), size);
          CellError e;
          if (cell.empty() && around != nullptr) {
            e.most = e.mean = 1e6;  // never painted
          } else {
            e = cell_error(error, cell);
          }
          const double most = e.most;
          const cv::Point where = e.where;
          const auto ux = std::uint32_t(gx), uy = std::uint32_t(gy);
          if ((e.mean <= brush.threshold && most < 1e6) ||
              (brush.skip > 0 && hash01(ux, uy, salt + 11) < brush.skip)) {
            continue;
          }
          for (int k = 0; k < std::max(1, brush.per_cell); ++k) {
            const auto uk = salt + 16u * std::uint32_t(k);
            // Start where the error is largest; a cell that was never painted, or a further
            // stroke of it, starts at a hashed point, so that strokes don't line up on the grid.
            cv::Point2f start(float(cell.x + where.x), float(cell.y + where.y));
            if (most >= 1e6 || k > 0) {
              start = cv::Point2f(float(full.x) + hash01(ux, uy, uk) * float(full.width),
                                  float(full.y) + hash01(uy, ux, uk + 1) * float(full.height));
            }
            const float width =
                2 * radius * (1 + (hash01(ux, uy, uk + 8) - 0.5f) * brush.width_jitter);
            start += cv::Point2f((hash01(ux, uy, uk + 12) - 0.5f) * brush.shift * width,
                                 (hash01(ux, uy, uk + 13) - 0.5f) * brush.shift * width);
            // A stroke of the picture beyond this piece is laid only from the surround.
            const bool beyond_piece = !on_canvas.contains(start) && in_picture.contains(start);
            if (beyond_piece && around == nullptr) {
              continue;
            }
            const int sx = std::clamp(int(start.x), 0, size.width - 1);
            const int sy = std::clamp(int(start.y), 0, size.height - 1);
            cv::Vec3f colour =
                beyond_piece
                    ? around->colour(cv::Point2f(std::floor(start.x), std::floor(start.y)) + shift)
                    : ref.at<cv::Vec3f>(sy, sx);
            if (brush.colour_jitter > 0) {
              const float j = (hash01(ux, uy, uk + 2) - 0.5f) * brush.colour_jitter * 255;
              for (int c = 0; c < 3; ++c) {
                const float own = (hash01(ux, uy, uk + 3 + std::uint32_t(c)) - 0.5f) * 0.4f;
                colour[c] =
                    std::clamp(colour[c] + j + own * brush.colour_jitter * 255, 0.0f, 255.0f);
              }
            }
            const float turn = (hash01(ux, uy, uk + 7) - 0.5f) * 2 * brush.angle_jitter;
            std::vector<cv::Point2f> path =
                trace(sample, direction, bounds, start, colour, radius, settings, turn);
            if (beyond_piece && !reaches(path, width, on_canvas)) {
              continue;
            }
            Planned planned{std::move(path), colour, width, hash01(ux, uy, uk + 9), 0};
            if (!brush.brushes.empty()) {
              planned.tip =
                  std::min(brush.brushes.size() - 1,
                           std::size_t(hash01(ux, uy, uk + 10) * float(brush.brushes.size())));
            }
            planned_row.push_back(std::move(planned));
          }
        }
      }
    });
    std::vector<Planned> strokes;
    for (std::vector<Planned>& planned_row : planned_rows) {
      std::move(planned_row.begin(), planned_row.end(), std::back_inserter(strokes));
    }
    std::sort(strokes.begin(), strokes.end(),
              [](const Planned& a, const Planned& b) { return a.order < b.order; });
    std::vector<Stroke> drawn;
    drawn.reserve(strokes.size() * 2);
    for (Planned& stroke : strokes) {
      const cv::Mat* tip = brush.brushes.empty() ? &round : brush.brushes[stroke.tip];
      Stroke drawing{std::move(stroke.path), stroke.width, stroke.colour, settings.opacity, tip};
      if (brush.highlight > 0 && stroke.tip < brush.highlights.size()) {
        // The highlight lightens the stroke it belongs to, towards white.
        drawing.highlight = brush.highlights[stroke.tip];
        drawing.light = stroke.colour + (cv::Vec3f(255, 255, 255) - stroke.colour) * 0.6f;
        drawing.light_opacity = settings.opacity * brush.highlight;
      }
      drawn.push_back(std::move(drawing));
    }
    sweep_strokes(canvas, drawn);
    // The marks only tell the next layers where the canvas is still bare.
    if (cover_everything && layer + 1 < settings.layers.size()) {
      for (const Stroke& stroke : drawn) {
        std::vector<cv::Point> line;
        for (const cv::Point2f& p : stroke.path) {
          line.emplace_back(int(std::lround(p.x)), int(std::lround(p.y)));
        }
        // Round-capped lines, so that a dab marks its spot too.
        const int thickness = std::max(1, int(stroke.width * 0.8f));
        for (std::size_t i = 0; i < line.size(); ++i) {
          cv::line(painted, line[i], line[i + 1 < line.size() ? i + 1 : i], cv::Scalar(1),
                   thickness);
        }
      }
    }
    count += int(strokes.size());
  }
  return count;
}

}  // namespace host::pixels
