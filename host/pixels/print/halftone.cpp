/*
 * Two ways of turning a picture's tone into dots of ink on paper. The rotated screen inks a pixel
 * by its distance from its cell's centre and its own smoothed tone, so a dot's outline can vary
 * within a cell; the printer first averages each cell, then draws round dots from those means.
 * Both end with an ink share of 0 to 1 that blends paper into ink. The tables and means are
 * complete before the parallel loops start, and each row writes only its own pixels.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/print/print.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

// Area of a disc of radius r, in cell widths, within its square cell of side 1.
double disc_in_cell(double r) {
  if (r <= 0.5) {
    return CV_PI * r * r;
  }
  // Past radius 0.5 the disc spills over all four sides, so four circular segments are taken off.
  // At the largest radius, sqrt(0.5), the disc has area 1.571 and each segment 0.143, which leaves
  // the full cell, 1.
  const double beyond_each_edge = r * r * std::acos(0.5 / r) - 0.5 * std::sqrt(r * r - 0.25);
  return std::min(1.0, CV_PI * r * r - 4 * beyond_each_edge);
}

// The disc radius whose area in the cell is the darkness, for 1024 darknesses.
const std::array<float, 1025>& radius_of_darkness() {
  static const std::array<float, 1025> table = [] {
    std::array<float, 1025> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const double area = static_cast<double>(i) / 1024;
      double lo = 0;
      double hi = std::sqrt(0.5);
      // The covered area grows with the radius, so bisection can invert it. Entry 512 asks for
      // area 0.5 and settles near radius 0.399.
      for (int step = 0; step < 40; ++step) {
        const double mid = (lo + hi) / 2;
        (disc_in_cell(mid) < area ? lo : hi) = mid;
      }
      t[i] = static_cast<float>(hi);
    }
    return t;
  }();
  return table;
}

cv::Vec3f bgr(const cv::Scalar& s) {
  return {static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2])};
}

}  // namespace

cv::Mat halftone(const cv::Mat& src, const Halftone& screen) {
  const double cw = std::clamp(screen.cell.width, 2.0, 1000.0);
  const double ch = std::clamp(screen.cell.height, 2.0, 1000.0);
  // The dots follow the tone smoothed within a cell, so that their outlines stay smooth.
  const cv::Mat tone = gaussian(tone_of(src), 0.25 * std::min(cw, ch));
  const double radians = screen.angle * CV_PI / 180;
  const float cos_a = static_cast<float>(std::cos(radians));
  const float sin_a = static_cast<float>(std::sin(radians));
  const float inv_w = static_cast<float>(1 / cw);
  const float inv_h = static_cast<float>(1 / ch);
  const float pixels_per_cell = static_cast<float>(std::min(cw, ch));
  const auto& radius = radius_of_darkness();
  const cv::Vec3f ink = bgr(screen.ink);
  const cv::Vec3f paper = bgr(screen.paper);
  cv::Mat out(src.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* t = tone.ptr<float>(y);
      cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = 0; x < src.cols; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        // Position in the turned screen, counted in cells: the whole part names the cell, and the
        // fraction less 0.5 is the offset from its centre, -0.5 to 0.5.
        const float u = (cos_a * px + sin_a * py) * inv_w;
        const float v = (-sin_a * px + cos_a * py) * inv_h;
        const float fu = u - std::floor(u) - 0.5f;
        const float fv = v - std::floor(v) - 0.5f;
        const float dark = std::clamp(1 - t[x], 0.0f, 1.0f);
        float covered = 0;
        if (screen.square) {
          // A square of side sqrt(dark) covers exactly the dark share of the cell: darkness 0.25
          // gives side 0.5, so half a side is 0.25.
          const float half_side = std::sqrt(dark) / 2;
          covered = (half_side - std::max(std::abs(fu), std::abs(fv))) * pixels_per_cell;
        } else {
          // Darkness is clamped to 0..1, so the index stays within 0..1024, the table's last
          // entry.
          const float r = radius[static_cast<std::size_t>(std::lround(dark * 1024))];
          covered = (r - std::sqrt(fu * fu + fv * fv)) * pixels_per_cell;
        }
        // A pixel-wide soft edge; the extremes stay solid.
        float amount = std::clamp(covered + 0.5f, 0.0f, 1.0f);
        // Without this the soft edge would leave half ink at the cell centres of pure white, where
        // the radius is about 0, and at the cell corners of solid black.
        if (dark <= 0.0f || dark >= 1.0f) {
          amount = dark;
        }
        o[x] = cv::Vec3b(paper + (ink - paper) * amount);
      }
    }
  });
  return out;
}

cv::Mat dot_matrix(const cv::Mat& src, const DotMatrix& printer) {
  const double cw = std::clamp(printer.cell.width, 1.0, 1000.0);
  const double ch = std::clamp(printer.cell.height, 1.0, 1000.0);
  const double gap = std::clamp(printer.spacing, 0.0, 1000.0);
  const double pitch = ch + gap;
  const int columns = std::max(1, static_cast<int>(std::ceil(src.cols / cw)));
  const int rows_of_cells = std::max(1, static_cast<int>(std::ceil(src.rows / pitch)));
  // The darkness of every cell: the mean over the cell, rows of the printer only.
  cv::Mat tone = tone_of(src);
  cv::Mat mean(rows_of_cells, columns, CV_32F);
  for (int j = 0; j < rows_of_cells; ++j) {
    for (int i = 0; i < columns; ++i) {
      // The box leaves out the gap below the cell: with height 6 and spacing 2, rows start at 0, 8
      // and 16, and the first averages pixel rows 0 to 5. Starts round down and ends round up, so
      // cells of fractional width may share a pixel column.
      const cv::Rect cell =
          cv::Rect(cv::Point(static_cast<int>(i * cw), static_cast<int>(j * pitch)),
                   cv::Point(static_cast<int>(std::ceil((i + 1) * cw)),
                             static_cast<int>(std::ceil(j * pitch + ch)))) &
          cv::Rect(0, 0, src.cols, src.rows);
      mean.at<float>(j, i) = cell.empty() ? 1.0f : static_cast<float>(cv::mean(tone(cell))[0]);
    }
  }
  const float largest = static_cast<float>(std::clamp(printer.max_thickness, 0.0, 1000.0));
  const cv::Vec3f ink = bgr(printer.ink);
  const cv::Vec3f paper = bgr(printer.paper);
  cv::Mat out(src.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const int j = std::min(rows_of_cells - 1, static_cast<int>(y / pitch));
      const float cy = static_cast<float>(j * pitch + ch / 2);
      const float* row = mean.ptr<float>(j);
      cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
      const float dy = static_cast<float>(y) + 0.5f - cy;
      for (int x = 0; x < src.cols; ++x) {
        const int i = std::min(columns - 1, static_cast<int>(x / cw));
        float amount = 0;
        // A dot may reach into its neighbours' cells.
        for (int k = std::max(0, i - 1); k <= std::min(columns - 1, i + 1); ++k) {
          const float dark = std::clamp(1 - row[k], 0.0f, 1.0f);
          // The root makes the dot's area, not its diameter, follow the darkness: with a largest
          // diameter of 6, darkness 0.25 gives radius 1.5, a quarter of the full dot's area.
          const float r = largest * std::sqrt(dark) / 2;
          const float dx = static_cast<float>(x) + 0.5f - static_cast<float>((k + 0.5) * cw);
          // Taking the larger share, not the sum, keeps overlapping dots from adding up their soft
          // edges.
          amount =
              std::max(amount, std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f));
        }
        o[x] = cv::Vec3b(paper + (ink - paper) * amount);
      }
    }
  });
  return out;
}

}  // namespace host::pixels
