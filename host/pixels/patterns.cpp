#include "host/pixels/patterns.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/edges.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/strokes/brush.hpp"

namespace host::pixels {

namespace {

constexpr int kShift = 4;  // sub-pixel bits of OpenCV's anti-aliased drawing
constexpr double kOne = 1 << kShift;

cv::Point fixed(cv::Point2d p) {
  return {int(std::lround(p.x * kOne)), int(std::lround(p.y * kOne))};
}

void draw_shape(cv::Mat& canvas, efx::PackedShape shape, cv::Point2d at, double r,
                const cv::Scalar& colour, int thickness) {
  if (shape == efx::PackedShape::circle) {
    cv::circle(canvas, fixed(at), int(std::lround(r * kOne)), colour, thickness, cv::LINE_AA,
               kShift);
    return;
  }
  // A square sits inside the circle's room; a hexagon is pointed at the top.
  const int corners = shape == efx::PackedShape::square ? 4 : 6;
  const double turn = shape == efx::PackedShape::square ? CV_PI / 4 : CV_PI / 2;
  std::vector<cv::Point> points;
  for (int i = 0; i < corners; ++i) {
    const double a = turn + 2 * CV_PI * i / corners;
    points.push_back(fixed(at + cv::Point2d(std::cos(a), std::sin(a)) * r));
  }
  const std::vector<std::vector<cv::Point>> polygon{points};
  if (thickness < 0) {
    cv::fillPoly(canvas, polygon, colour, cv::LINE_AA, kShift);
  } else {
    cv::polylines(canvas, polygon, true, colour, thickness, cv::LINE_AA, kShift);
  }
}

}  // namespace

void packed_shapes(const cv::Mat& src, cv::Mat& canvas, efx::PackedShape shape, double fill,
                   double maxsize, double minsize) {
  double big = std::clamp(maxsize, 1.0, 500.0), small = std::clamp(minsize, 1.0, 500.0);
  if (small > big) {
    std::swap(small, big);
  }
  const cv::Mat colour = as_kind(src, 3, CV_8U);
  // Detail: the local edge strength, 0 flat .. 1 busiest.
  cv::Mat detail;
  edge_strength(colour, 1, 1).convertTo(detail, CV_32F, 1.0 / 255);
  detail = gaussian(detail, small * 2);
  double most = 0;
  cv::minMaxLoc(detail, nullptr, &most);
  detail *= most > 0 ? 1.0 / most : 0.0;
  // Levels of radius from the largest down; a place takes a shape of the level that suits its
  // detail, and the last level fills what is left.
  std::vector<double> levels;
  for (double r = big; r > small; r *= 0.8) {
    levels.push_back(r);
  }
  levels.push_back(small);
  // Placed shapes are kept in every cell of a grid their room reaches (a cell about two of the
  // smallest shapes wide), so that a new shape looks only at the cells it covers: the cost stays
  // the same however large the largest shapes are.
  const double cell = std::max(2.0, 2 * small);
  const int gx = int(std::ceil(canvas.cols / cell)) + 1,
            gy = int(std::ceil(canvas.rows / cell)) + 1;
  struct Placed {
    cv::Point2d at;
    double r;
  };
  std::vector<std::vector<Placed>> grid(std::size_t(gx * gy));
  const auto cell_at = [&](int cx, int cy) -> std::vector<Placed>& {
    return grid[std::size_t(cy) * std::size_t(gx) + std::size_t(cx)];
  };
  // The cells of the box of `reach` around `at`, clipped to the grid.
  const auto cells_round = [&](cv::Point2d at, double reach) {
    return cv::Rect(
        cv::Point(std::max(0, int((at.x - reach) / cell)), std::max(0, int((at.y - reach) / cell))),
        cv::Point(std::min(gx - 1, int((at.x + reach) / cell)) + 1,
                  std::min(gy - 1, int((at.y + reach) / cell)) + 1));
  };
  std::vector<Placed> placed;
  const double room = shape == efx::PackedShape::circle ? 1.0 : 0.96;
  const double gap = std::max(1.0, small * 0.15);
  for (std::size_t level = 0; level < levels.size(); ++level) {
    const double r = levels[level];
    const bool last = level + 1 == levels.size();
    const double step = std::max(1.0, r * 0.7);
    for (double y = 0; y < canvas.rows; y += step) {
      for (double x = 0; x < canvas.cols; x += step) {
        const auto hx = std::uint32_t(x * 4), hy = std::uint32_t(y * 4);
        const cv::Point2d at(x + hash01(hx, hy, std::uint32_t(level)) * step,
                             y + hash01(hy, hx, std::uint32_t(level) + 99) * step);
        if (at.x >= canvas.cols || at.y >= canvas.rows) {
          continue;
        }
        const float d = detail.at<float>(int(at.y), int(at.x));
        const double wanted = big - (big - small) * std::sqrt(double(d));
        if (!last && wanted < r * 0.9) {
          continue;
        }
        // Two shapes clash when their rooms, one widened by the gap, overlap: then both reach
        // a common cell.
        const cv::Rect mine = cells_round(at, r * room);
        bool free = true;
        for (int ny = mine.y; free && ny < mine.br().y; ++ny) {
          for (int nx = mine.x; free && nx < mine.br().x; ++nx) {
            for (const Placed& p : cell_at(nx, ny)) {
              if (cv::norm(p.at - at) < (p.r + r) * room + gap) {
                free = false;
                break;
              }
            }
          }
        }
        if (free) {
          const cv::Rect reach = cells_round(at, r * room + gap);
          for (int ny = reach.y; ny < reach.br().y; ++ny) {
            for (int nx = reach.x; nx < reach.br().x; ++nx) {
              cell_at(nx, ny).push_back({at, r});
            }
          }
          placed.push_back({at, r});
        }
      }
    }
  }
  const int thickness = fill < 0 ? -1 : std::max(1, int(std::lround(std::clamp(fill, 0.5, 20.0))));
  const cv::Mat soft = gaussian(colour, small / 2);
  for (const Placed& p : placed) {
    const cv::Vec3b c = soft.at<cv::Vec3b>(int(p.at.y), int(p.at.x));
    draw_shape(canvas, shape, p.at, p.r, cv::Scalar(c[0], c[1], c[2]), thickness);
  }
}

void stitched(const cv::Mat& src, cv::Mat& canvas, const Stitches& s, const Placement& place) {
  const double w = std::clamp(s.w, 2.0, 200.0), h = std::clamp(s.h, 2.0, 200.0);
  const double pw = std::clamp(s.pw, 1.0, 400.0), ph = std::clamp(s.ph, 1.0, 400.0);
  const double depth = std::clamp(s.depth, 0.0, 1.0);
  const int thickness =
      s.fill < 0 ? -1 : std::max(1, int(std::lround(std::clamp(s.fill, 0.5, 20.0))));
  const cv::Mat soft = gaussian(as_kind(src, 3, CV_8U), std::min(w, h) / 3);
  // Each stitch is two ovals leaning towards each other, a V as in knitting; the upper half of
  // each is lit and the lower shaded, so that the rows look raised.
  // The rows and columns in the whole picture's pixels, from the first that reaches the canvas.
  const cv::Point2d origin(place.origin);
  for (double y = 0; y - ph < origin.y + canvas.rows; y += h) {
    if (y + h + ph < origin.y) {
      continue;
    }
    for (double x = 0; x - pw < origin.x + canvas.cols; x += w) {
      if (x + w + pw < origin.x) {
        continue;
      }
      const cv::Point2d centre = cv::Point2d(x + w / 2, y + h / 2) - origin;
      const int px = std::clamp(int(centre.x), 0, soft.cols - 1);
      const int py = std::clamp(int(centre.y), 0, soft.rows - 1);
      const cv::Vec3b c = soft.at<cv::Vec3b>(py, px);
      for (int side = -1; side <= 1; side += 2) {
        const cv::Point2d at = centre + cv::Point2d(side * w / 4, 0);
        const double angle = side * 25.0;
        const cv::Size axes(int(std::lround(pw / 4 * kOne)), int(std::lround(ph / 2 * kOne)));
        const auto shade = [&](double f) {
          return cv::Scalar(std::clamp(c[0] * f, 0.0, 255.0), std::clamp(c[1] * f, 0.0, 255.0),
                            std::clamp(c[2] * f, 0.0, 255.0));
        };
        cv::ellipse(canvas, fixed(at), axes, angle, 0, 360, shade(1 - 0.35 * depth), thickness,
                    cv::LINE_AA, kShift);
        if (thickness < 0 && depth > 0) {
          // A lit upper half, a little smaller, for the raised look.
          const cv::Size inner(int(axes.width * 0.7), int(axes.height * 0.75));
          cv::ellipse(canvas, fixed(at - cv::Point2d(0, ph * 0.08)), inner, angle, 180, 360,
                      shade(1 + 0.25 * depth), -1, cv::LINE_AA, kShift);
        }
      }
    }
  }
}

}  // namespace host::pixels
