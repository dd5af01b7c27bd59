#include "host/pixels/cells/glass.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/cells/cells.hpp"
#include "host/pixels/contours/contours.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

// A colour with its saturation raised by `factor` around its grey, and scaled by `light`.
cv::Vec3f richer(cv::Vec3f c, double factor, double light) {
  const float grey = 0.114F * c[0] + 0.587F * c[1] + 0.299F * c[2];
  cv::Vec3f out;
  for (int k = 0; k < 3; ++k) {
    out[k] = static_cast<float>((grey + (c[k] - grey) * factor) * light);
  }
  return out;
}

double spacing_for(cv::Size size, double cells_across) {
  return std::max(3.0, std::max(size.width, size.height) / std::clamp(cells_across, 1.0, 2000.0));
}

// Each cell filled with its mean colour, made `richer` by `factor` and lit by `light(x, y, id,
// border)`, and the joints between cells, `joint` pixels wide from the border, laid over in
// `joint_colour` with a soft edge a pixel wide; x and y are the whole picture's, the picture
// lying at `origin` in it.
template <class Light>
cv::Mat joined_cells(const Cells& cells, const std::vector<cv::Vec3f>& means, double factor,
                     float joint, cv::Vec3f joint_colour, cv::Point origin, const Light& light) {
  cv::Mat out(cells.labels.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const int* label = cells.labels.ptr<int>(y);
      const float* border = cells.border.ptr<float>(y);
      cv::Vec3b* px = out.ptr<cv::Vec3b>(y);
      for (int x = 0; x < out.cols; ++x) {
        const auto id = static_cast<std::uint64_t>(label[x]);
        const cv::Vec3f cell =
            richer(means[id], factor, light(x + origin.x, y + origin.y, id, border[x]));
        const float cover = std::clamp(joint + 0.5F - border[x], 0.0F, 1.0F);
        const cv::Vec3f mixed = cell * (1 - cover) + joint_colour * cover;
        px[x] = cv::Vec3b(cv::saturate_cast<uchar>(mixed[0]), cv::saturate_cast<uchar>(mixed[1]),
                          cv::saturate_cast<uchar>(mixed[2]));
      }
    }
  });
  return out;
}

}  // namespace

cv::Mat leaded_glass(const cv::Mat& picture, double cells_across, bool shaded,
                     const Placement& place) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  const double spacing = spacing_for(place.whole, cells_across);
  // Seeds of panes that reach into a piece from beyond its edge start on the edge.
  const Cells cells = watershed_cells(
      colour, grid_seeds_near(place, colour.size(), spacing, 0.8, spacing * 0.5), spacing);
  const std::vector<cv::Vec3f> means = cell_means(colour, cells, place);
  const float lead = static_cast<float>(std::max(1.0, spacing * 0.07));
  const float bevel = static_cast<float>(spacing * 0.35);
  const cv::Vec3f lead_colour(38, 40, 44);
  return joined_cells(
      cells, means, 1.35, lead, lead_colour, place.origin,
      [&](int x, int y, std::uint64_t id, float border) {
        if (!shaded) {
          return 1.05;
        }
        // Darker towards the lead, a pane-to-pane variation and a diagonal sheen.
        const double inward = std::min(1.0, static_cast<double>(border - lead) / bevel);
        const double sheen = 0.5 + 0.5 * std::sin((x + y) * 0.7 / spacing + hashed(id) * 6.3);
        return 0.72 + 0.3 * std::max(0.0, inward) + 0.1 * (hashed(id, 5) - 0.5) + 0.1 * sheen;
      });
}

cv::Mat facets(const cv::Mat& picture, double cells_across, bool shaded) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  const double spacing = spacing_for(colour.size(), cells_across);
  // Points on the picture's lines, so that facets keep its forms, and a loose grid between.
  std::vector<cv::Point2f> points = grid_seeds(colour.size(), spacing, 0.9);
  for (const Contour& line : trace_contours(colour, {.level = 215, .min_length = spacing})) {
    for (cv::Point2f p : resampled(line, spacing * 0.6).points) {
      points.push_back(p);
    }
  }
  const auto triangles = delaunay_triangles(colour.size(), points);
  const cv::Mat smooth = gaussian(colour, std::max(1.0, spacing / 8));
  cv::Mat grey;
  cv::cvtColor(smooth, grey, cv::COLOR_BGR2GRAY);
  auto sample = [&](const cv::Mat& m, cv::Point2f p) {
    return cv::Point(std::clamp(cvRound(p.x), 0, m.cols - 1),
                     std::clamp(cvRound(p.y), 0, m.rows - 1));
  };
  // Drawn at twice the size and shrunk: smooth facet edges, and no cracks between facets.
  constexpr int kScale = 2;
  cv::Mat big;
  cv::resize(smooth, big, colour.size() * kScale, 0, 0, cv::INTER_LINEAR);
  for (const auto& t : triangles) {
    const cv::Point2f centre = (t[0] + t[1] + t[2]) / 3.0F;
    cv::Vec3f sum(0, 0, 0);
    for (cv::Point2f p :
         {centre, (centre + t[0]) * 0.5F, (centre + t[1]) * 0.5F, (centre + t[2]) * 0.5F}) {
      sum += cv::Vec3f(smooth.at<cv::Vec3b>(sample(smooth, p)));
    }
    double light = 1;
    if (shaded) {
      // The plane through the corners' grey levels, lit from the top left.
      const auto g = [&](cv::Point2f p) {
        return static_cast<double>(grey.at<uchar>(sample(grey, p)));
      };
      const cv::Point2f a = t[1] - t[0], b = t[2] - t[0];
      const double ga = g(t[1]) - g(t[0]), gb = g(t[2]) - g(t[0]);
      const double det = a.x * b.y - a.y * b.x;
      if (std::abs(det) > 1e-3) {
        const double gx = (ga * b.y - gb * a.y) / det, gy = (gb * a.x - ga * b.x) / det;
        const double k = spacing / 60;
        const cv::Vec3d n = cv::normalize(cv::Vec3d(-gx * k, -gy * k, 1));
        const cv::Vec3d to_light = cv::normalize(cv::Vec3d(-0.5, -0.6, 1));
        light = 0.55 + 0.55 * std::max(0.0, n.dot(to_light));
      }
    }
    const cv::Vec3f c = sum * 0.25F * static_cast<float>(light);
    std::array<cv::Point, 3> corners;
    for (int k = 0; k < 3; ++k) {
      corners[static_cast<std::size_t>(k)] =
          cv::Point(cvRound(t[static_cast<std::size_t>(k)].x * kScale * 16),
                    cvRound(t[static_cast<std::size_t>(k)].y * kScale * 16));
    }
    cv::fillConvexPoly(
        big, corners.data(), 3,
        cv::Scalar(std::min(255.0F, c[0]), std::min(255.0F, c[1]), std::min(255.0F, c[2])),
        cv::LINE_8, 4);
  }
  cv::Mat out;
  cv::resize(big, out, colour.size(), 0, 0, cv::INTER_AREA);
  return out;
}

namespace {

cv::Mat stones(const cv::Mat& picture, const Placement& place) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  const double spacing = spacing_for(place.whole, 48);
  const Cells cells = voronoi_cells(place, colour.size(), spacing, 0.35);
  const std::vector<cv::Vec3f> means = cell_means(colour, cells, place);
  const float grout = static_cast<float>(std::max(0.8, spacing * 0.09));
  const cv::Vec3f grout_colour(62, 66, 70);
  return joined_cells(cells, means, 1.2, grout, grout_colour, place.origin,
                      [&](int, int, std::uint64_t id, float border) {
                        // Each stone a little lighter or darker than the next, its edges rounded
                        // off.
                        const double edge =
                            std::min(1.0, static_cast<double>(border - grout) / (spacing * 0.2));
                        return (0.9 + 0.16 * hashed(id, 9)) * (0.86 + 0.14 * std::max(0.0, edge));
                      });
}

}  // namespace

cv::Mat tesserae(const cv::Mat& picture, const Placement& place, const cv::Mat& whole) {
  if (whole.empty()) {
    return stones(picture, place);
  }
  // The stones of the piece's part of the picture and a few stones around it, from the whole
  // picture; past the picture's edge, their mirror image.
  const int margin = cvCeil(3 * spacing_for(place.whole, 48));
  const cv::Rect picture_area({0, 0}, place.whole);
  const cv::Rect inside = cv::Rect(place.origin, picture.size()) & picture_area;
  if (inside.empty()) {
    return stones(picture, place);
  }
  const cv::Rect grown = cv::Rect(inside.x - margin, inside.y - margin, inside.width + 2 * margin,
                                  inside.height + 2 * margin) &
                         picture_area;
  const cv::Mat laid = stones(whole(grown), {grown.tl(), place.whole});
  cv::Mat out;
  cv::copyMakeBorder(laid(cv::Rect(inside.tl() - grown.tl(), inside.size())), out, 0,
                     picture.rows - inside.height, 0, picture.cols - inside.width,
                     cv::BORDER_REFLECT);
  return out;
}

}  // namespace host::pixels
