#include "host/pixels/strokes/painter.hpp"

#include <algorithm>
#include <cmath>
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
};

float colour_distance(const cv::Vec3f& a, const cv::Vec3f& b) {
  const cv::Vec3f d = a - b;
  return std::sqrt(d.dot(d));
}

// A stroke from `start`, as long as the reference keeps its colour better than the canvas does.
std::vector<cv::Point2f> trace(const cv::Mat& ref, const cv::Mat& canvas, const Flow& flow,
                               cv::Point2f start, const cv::Vec3f& colour, float radius,
                               const PaintSettings& settings, float first_turn) {
  std::vector<cv::Point2f> path{start};
  cv::Point2f p = start;
  cv::Vec2f last(0, 0);
  for (int i = 1; i <= settings.max_length; ++i) {
    const int x = std::clamp(int(std::lround(p.x)), 0, ref.cols - 1);
    const int y = std::clamp(int(std::lround(p.y)), 0, ref.rows - 1);
    const cv::Vec3f r = ref.at<cv::Vec3f>(y, x);
    if (i > settings.min_length &&
        colour_distance(r, canvas.at<cv::Vec3f>(y, x)) < colour_distance(r, colour)) {
      break;
    }
    cv::Vec2f d = flow.at(p.x, p.y);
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
    if (p.x < -radius || p.y < -radius || p.x > float(ref.cols) + radius ||
        p.y > float(ref.rows) + radius) {
      break;
    }
    path.push_back(p);
    last = d;
  }
  return path;
}

}  // namespace

int paint_strokes(const cv::Mat& src, cv::Mat& canvas, const Flow& flow,
                  const PaintSettings& settings, bool cover_everything) {
  CV_Assert(src.type() == CV_32FC3 && canvas.type() == CV_32FC3 && src.size() == canvas.size());
  cv::Mat painted(src.size(), CV_8U, cv::Scalar(cover_everything ? 0 : 1));
  int count = 0;
  for (std::size_t layer = 0; layer < settings.layers.size(); ++layer) {
    const PaintLayer& brush = settings.layers[layer];
    const float radius = std::max(brush.radius, 0.5f);
    const cv::Mat ref = gaussian(src, double(settings.blur * radius));
    cv::Mat error(src.size(), CV_32F);
    cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const cv::Vec3f* a = ref.ptr<cv::Vec3f>(y);
        const cv::Vec3f* b = canvas.ptr<cv::Vec3f>(y);
        const uchar* m = painted.ptr<uchar>(y);
        float* e = error.ptr<float>(y);
        for (int x = 0; x < src.cols; ++x) {
          e[x] = m[x] ? colour_distance(a[x], b[x]) : 1e6f;
        }
      }
    });
    const int step = std::max(1, int(std::lround(settings.grid * radius)));
    std::vector<Planned> strokes;
    for (int gy = 0; gy < src.rows; gy += step) {
      for (int gx = 0; gx < src.cols; gx += step) {
        const cv::Rect cell = cv::Rect(gx, gy, step, step) & cv::Rect(0, 0, src.cols, src.rows);
        const cv::Mat e = error(cell);
        double most = 0;
        cv::Point where;
        cv::minMaxLoc(e, nullptr, &most, nullptr, &where);
        if (cv::mean(e)[0] <= brush.threshold && most < 1e6) {
          continue;
        }
        // Start where the error is largest; a cell that was never painted starts at a hashed
        // point, so that strokes don't line up on the grid.
        cv::Point2f start(float(gx + where.x), float(gy + where.y));
        const auto ux = std::uint32_t(gx), uy = std::uint32_t(gy);
        const auto salt = std::uint32_t(layer) + settings.seed * 131u;
        if (most >= 1e6) {
          start = cv::Point2f(float(cell.x) + hash01(ux, uy, salt) * float(cell.width),
                              float(cell.y) + hash01(uy, ux, salt + 1) * float(cell.height));
        }
        const int sx = std::clamp(int(start.x), 0, src.cols - 1);
        const int sy = std::clamp(int(start.y), 0, src.rows - 1);
        cv::Vec3f colour = ref.at<cv::Vec3f>(sy, sx);
        if (settings.colour_jitter > 0) {
          const float j = (hash01(ux, uy, salt + 2) - 0.5f) * 2 * settings.colour_jitter * 255;
          for (int c = 0; c < 3; ++c) {
            colour[c] = std::clamp(
                colour[c] + j + (hash01(ux, uy, salt + 3 + c) - 0.5f) * settings.colour_jitter * 60,
                0.0f, 255.0f);
          }
        }
        const float turn = (hash01(ux, uy, salt + 7) - 0.5f) * 2 * settings.angle_jitter;
        const float width =
            2 * radius * (1 + (hash01(ux, uy, salt + 8) - 0.5f) * settings.width_jitter);
        strokes.push_back({trace(ref, canvas, flow, start, colour, radius, settings, turn), colour,
                           width, hash01(ux, uy, salt + 9)});
      }
    }
    std::sort(strokes.begin(), strokes.end(),
              [](const Planned& a, const Planned& b) { return a.order < b.order; });
    std::vector<Stroke> drawn;
    drawn.reserve(strokes.size());
    for (Planned& stroke : strokes) {
      drawn.push_back(
          {std::move(stroke.path), stroke.width, stroke.colour, settings.opacity, brush.brush});
    }
    sweep_strokes(canvas, drawn);
    for (const Stroke& stroke : drawn) {
      std::vector<cv::Point> line;
      for (const cv::Point2f& p : stroke.path) {
        line.emplace_back(int(std::lround(p.x)), int(std::lround(p.y)));
      }
      // Round-capped lines, so that a dab marks its spot too.
      const int thickness = std::max(1, int(stroke.width * 0.8f));
      for (std::size_t i = 0; i < line.size(); ++i) {
        cv::line(painted, line[i], line[i + 1 < line.size() ? i + 1 : i], cv::Scalar(1), thickness);
      }
    }
    count += int(strokes.size());
  }
  return count;
}

}  // namespace host::pixels
