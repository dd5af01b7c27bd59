#include "host/pixels/segmentation/region_looks.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/segmentation/regions.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

Regions regions_of(const cv::Mat& src, const efx::Segmentation& seg) {
  SegmentSettings settings;
  settings.sigma = std::clamp(seg.sigma_value, 0.0, 5.0);
  settings.k = std::clamp(seg.k, 1.0, 100000.0);
  settings.min_size = std::clamp(seg.min_size, 1.0, 100000.0);
  return segment(src, settings);
}

// The outline tolerance of `detail` 0..20, in picture pixels.
double tolerance_of(double detail, const Regions& regions) {
  return (21 - std::clamp(detail, 0.0, 20.0)) * 0.4 * regions.scale;
}

// Lines and rims scale with the picture, so that a look holds at any size.
float line_scale(const cv::Mat& src) {
  return std::max(1.0f, float(std::max(src.cols, src.rows)) / 600);
}

cv::Scalar scalar(const cv::Vec3d& c, double factor = 1) {
  return {c[0] * factor, c[1] * factor, c[2] * factor};
}

// A closed outline as drawn: corners joined straight, by Catmull-Rom curves, or the traced
// outline smoothed.
std::vector<cv::Point2f> shaped(const std::vector<cv::Point2f>& points, efx::CurveKind kind) {
  const std::size_t n = points.size();
  if (n < 3 || kind == efx::CurveKind::polygon) {
    return points;
  }
  std::vector<cv::Point2f> out;
  if (kind == efx::CurveKind::bezier) {
    constexpr int kSteps = 8;
    for (std::size_t i = 0; i < n; ++i) {
      const cv::Point2f p0 = points[(i + n - 1) % n], p1 = points[i], p2 = points[(i + 1) % n],
                        p3 = points[(i + 2) % n];
      for (int s = 0; s < kSteps; ++s) {
        const float t = float(s) / kSteps, t2 = t * t, t3 = t2 * t;
        out.push_back(0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                              (3 * p1 - p0 - 3 * p2 + p3) * t3));
      }
    }
    return out;
  }
  // Traced: a moving average over a few neighbours rounds the staircase.
  const int half = 2;
  for (std::size_t i = 0; i < n; ++i) {
    cv::Point2f sum(0, 0);
    for (int k = -half; k <= half; ++k) {
      sum += points[(i + n + std::size_t(k + int(n))) % n];
    }
    out.push_back(sum / float(2 * half + 1));
  }
  return out;
}

void fill_outline(cv::Mat& img, const std::vector<cv::Point2f>& points, const cv::Scalar& colour) {
  const std::vector<std::vector<cv::Point>> polygon{draw_points(points)};
  cv::fillPoly(img, polygon, colour, cv::LINE_AA, kDrawShift);
}

void line_outline(cv::Mat& img, const std::vector<cv::Point2f>& points, const cv::Scalar& colour,
                  float thickness) {
  const std::vector<std::vector<cv::Point>> polygon{draw_points(points)};
  cv::polylines(img, polygon, true, colour, std::max(1, int(std::lround(thickness))), cv::LINE_AA,
                kDrawShift);
}

// The per-pixel distance to the nearest region border, working pixels, at the working size.
cv::Mat border_distance(const Regions& regions) {
  const cv::Mat& labels = regions.labels;
  cv::Mat inside(labels.size(), CV_8U, cv::Scalar(255));
  for (int y = 0; y < labels.rows; ++y) {
    for (int x = 0; x < labels.cols; ++x) {
      const int l = labels.at<int>(y, x);
      if ((x + 1 < labels.cols && labels.at<int>(y, x + 1) != l) ||
          (y + 1 < labels.rows && labels.at<int>(y + 1, x) != l)) {
        inside.at<uchar>(y, x) = 0;
      }
    }
  }
  cv::Mat distance;
  cv::distanceTransform(inside, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  return distance;
}

}  // namespace

cv::Mat region_drawing(const cv::Mat& src, const efx::Segmentation& seg, double polydist) {
  const Regions regions = regions_of(src, seg);
  cv::Mat out = mean_colours(regions);
  const float line = 1.3f * line_scale(src);
  const double tolerance = std::clamp(polydist, 0.0, 20.0) * regions.scale;
  const std::vector<Outline> all = outlines(regions, tolerance);
  for (const Outline& o : all) {
    if (!o.hole) {
      fill_outline(out, o.points, scalar(regions.mean[std::size_t(o.region)]));
    }
  }
  // Ink in a dark shade of each region's own colour.
  for (const Outline& o : all) {
    line_outline(out, o.points, scalar(regions.mean[std::size_t(o.region)], 0.35), line);
  }
  return out;
}

cv::Mat region_inlay(const cv::Mat& src, const cv::Mat& texture, const efx::Segmentation& seg,
                     double polydist) {
  const Regions regions = regions_of(src, seg);
  // Each region's long axis, from its second moments at the working size.
  std::vector<double> sxx(std::size_t(regions.count), 0), syy(sxx), sxy(sxx), mx(sxx), my(sxx);
  for (int y = 0; y < regions.labels.rows; ++y) {
    for (int x = 0; x < regions.labels.cols; ++x) {
      const auto l = std::size_t(regions.labels.at<int>(y, x));
      mx[l] += x;
      my[l] += y;
    }
  }
  for (std::size_t l = 0; l < mx.size(); ++l) {
    mx[l] /= std::max(1, regions.area[l]);
    my[l] /= std::max(1, regions.area[l]);
  }
  for (int y = 0; y < regions.labels.rows; ++y) {
    for (int x = 0; x < regions.labels.cols; ++x) {
      const auto l = std::size_t(regions.labels.at<int>(y, x));
      const double dx = x - mx[l], dy = y - my[l];
      sxx[l] += dx * dx;
      syy[l] += dy * dy;
      sxy[l] += dx * dy;
    }
  }
  std::vector<cv::Vec2f> axis(mx.size());
  for (std::size_t l = 0; l < axis.size(); ++l) {
    const double angle = 0.5 * std::atan2(2 * sxy[l], sxx[l] - syy[l]);
    axis[l] = cv::Vec2f(float(std::cos(angle)), float(std::sin(angle)));
  }
  // The texture's relief (its luminance about its mean), weighed by its alpha.
  cv::Mat tex = as_kind(texture, 4, CV_32F) / unit_of(texture);
  std::vector<cv::Mat> planes;
  cv::split(tex, planes);
  cv::Mat grey = as_kind(tex, 1, CV_32F);
  grey -= cv::mean(grey)[0];
  const cv::Mat relief = grey.mul(planes[3]);
  const cv::Mat base = mean_colours(regions);
  cv::Mat out(src.size(), CV_8UC3);
  const float scale = float(regions.scale);
  cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < out.cols; ++x) {
        const int wx = std::min(int(float(x) / scale), regions.labels.cols - 1);
        const int wy = std::min(int(float(y) / scale), regions.labels.rows - 1);
        const auto l = std::size_t(regions.labels.at<int>(wy, wx));
        // The texture turned to run along the region's axis, offset per region.
        const float u = float(x) * axis[l][0] + float(y) * axis[l][1] + float(l) * 37;
        const float v = -float(x) * axis[l][1] + float(y) * axis[l][0] + float(l) * 53;
        const int tx = int(
            std::fmod(std::fmod(u, float(relief.cols)) + float(relief.cols), float(relief.cols)));
        const int ty = int(
            std::fmod(std::fmod(v, float(relief.rows)) + float(relief.rows), float(relief.rows)));
        const float shade = 1 + 1.6f * relief.at<float>(std::min(ty, relief.rows - 1),
                                                        std::min(tx, relief.cols - 1));
        const cv::Vec3b c = base.at<cv::Vec3b>(y, x);
        out.at<cv::Vec3b>(y, x) = cv::Vec3b(cv::saturate_cast<uchar>(c[0] * shade),
                                            cv::saturate_cast<uchar>(c[1] * shade),
                                            cv::saturate_cast<uchar>(c[2] * shade));
      }
    }
  });
  // Thin seams between the pieces, as between inlaid woods.
  const double tolerance = std::clamp(polydist, 0.0, 20.0) * regions.scale;
  for (const Outline& o : outlines(regions, tolerance)) {
    line_outline(out, o.points, scalar(regions.mean[std::size_t(o.region)], 0.8), line_scale(src));
  }
  return out;
}

cv::Mat region_circles(const cv::Mat& src, const cv::Mat& base, const cv::Mat& texture,
                       const cv::Mat& mask, const efx::ContourCircles& s, bool outline_only) {
  const Regions regions = regions_of(src, s.segmentation);
  const float scale = float(regions.scale);
  cv::Mat out;
  if (base.empty()) {
    out = mean_colours(regions);
    const double tolerance = std::clamp(s.border_poly, 0.0, 20.0) * regions.scale;
    for (const Outline& o : outlines(regions, tolerance)) {
      const cv::Vec3d& c = regions.mean[std::size_t(o.region)];
      if (s.border_thickness < 0) {
        if (!o.hole) {
          fill_outline(out, o.points, scalar(c));
        }
      } else {
        line_outline(out, o.points, scalar(c, 0.6),
                     float(std::clamp(s.border_thickness, 0.5, 50.0)));
      }
    }
    out = as_kind(gaussian(out, std::clamp(s.border_blur, 0.0, 20.0) / 2), 3, CV_8U);
  } else {
    out = as_kind(base, 3, CV_8U).clone();
  }
  // Circles packed into each region, largest first where the region is widest.
  const cv::Mat distance = border_distance(regions);
  struct Circle {
    cv::Point2f at;
    float r;
    std::size_t region;
  };
  std::vector<std::vector<std::pair<float, cv::Point>>> candidates(std::size_t(regions.count));
  for (int y = 1; y < distance.rows; y += 2) {
    for (int x = 1; x < distance.cols; x += 2) {
      candidates[std::size_t(regions.labels.at<int>(y, x))].push_back(
          {distance.at<float>(y, x), {x, y}});
    }
  }
  std::vector<Circle> circles;
  const float gap = float(std::clamp(s.min_distance, 0.0, 50.0));
  const float most = float(std::clamp(s.max_distance, 1.0, 200.0));
  const float overlap = float(std::clamp(s.max_overlap, 0.0, 1.0));
  const int depth = int(std::clamp(s.max_depth, 1.0, 1000.0));
  for (std::size_t l = 0; l < candidates.size(); ++l) {
    // The limits are working pixels, as the segmentation's are, so that a look holds at any
    // size of photo.
    const cv::Rect box = regions.box[l];
    const double w = box.width, h = box.height;
    if (w < s.min_width || w > s.max_width || h < s.min_height || h > s.max_height) {
      continue;
    }
    auto& list = candidates[l];
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Circle> own;
    float first = 0;
    for (const auto& [d, p] : list) {
      const float r = std::min(d - gap, most) * scale;
      if (r < 1 || (first > 0 && r < first * float(std::clamp(s.min_tile_size, 0.0, 1.0)))) {
        break;
      }
      const cv::Point2f at((float(p.x) + 0.5f) * scale - 0.5f, (float(p.y) + 0.5f) * scale - 0.5f);
      const bool free = std::all_of(own.begin(), own.end(), [&](const Circle& c) {
        return cv::norm(c.at - at) >= double((c.r + r) * (1 - overlap) + gap * scale);
      });
      if (!free) {
        continue;
      }
      first = first > 0 ? first : r;
      own.push_back({at, r, l});
      if (int(own.size()) >= depth) {
        break;
      }
    }
    circles.insert(circles.end(), own.begin(), own.end());
  }
  // Each circle: the texture through its mask, scaled to the circle, tinted by the region.
  const cv::Mat tex = as_kind(texture, 3, CV_32F) / unit_of(texture);
  cv::Mat tmask = as_kind(mask, 1, CV_32F) / unit_of(mask);
  // The mask is widened at the texture's own size, in proportion to a working pixel.
  const int widen = int(std::lround(std::clamp(s.dilate_tile, 0.0, 50.0) * tmask.cols / 128.0));
  if (widen > 0) {
    cv::dilate(
        tmask, tmask,
        cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * widen + 1, 2 * widen + 1)));
  }
  const cv::Mat tex_grey = as_kind(tex, 1, CV_32F);
  const float tex_mean = float(std::max(0.05, cv::mean(tex_grey)[0]));
  const float own_colour = float(std::clamp(s.fill, 0.0, 255.0) / 255);
  const float rim = line_scale(src);
  if (outline_only) {
    for (const Circle& c : circles) {
      cv::circle(out, cv::Point(int(std::lround(c.at.x * 16)), int(std::lround(c.at.y * 16))),
                 int(std::lround(c.r * 16)), scalar(regions.mean[c.region], 0.5),
                 std::max(1, int(rim)), cv::LINE_AA, 4);
    }
    return out;
  }
  // Bands of rows in parallel, each laying every circle that reaches it in the same order.
  constexpr int kBand = 32;
  cv::parallel_for_(cv::Range(0, (out.rows + kBand - 1) / kBand), [&](const cv::Range& bands) {
    for (int band = bands.start; band < bands.end; ++band) {
      const int top = band * kBand, bottom = std::min(out.rows, top + kBand) - 1;
      for (const Circle& c : circles) {
        const cv::Vec3d& region = regions.mean[c.region];
        const int x0 = std::max(0, int(std::floor(c.at.x - c.r - 1)));
        const int y0 = std::max(top, int(std::floor(c.at.y - c.r - 1)));
        const int x1 = std::min(out.cols - 1, int(std::ceil(c.at.x + c.r + 1)));
        const int y1 = std::min(bottom, int(std::ceil(c.at.y + c.r + 1)));
        for (int y = y0; y <= y1; ++y) {
          for (int x = x0; x <= x1; ++x) {
            const float dx = float(x) - c.at.x, dy = float(y) - c.at.y;
            const float disc = std::clamp(c.r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            if (disc <= 0) {
              continue;
            }
            const float u = (dx / c.r + 1) / 2, v = (dy / c.r + 1) / 2;
            const int tx = std::clamp(int(u * float(tex.cols)), 0, tex.cols - 1);
            const int ty = std::clamp(int(v * float(tex.rows)), 0, tex.rows - 1);
            const int mx = std::clamp(int(u * float(tmask.cols)), 0, tmask.cols - 1);
            const int my = std::clamp(int(v * float(tmask.rows)), 0, tmask.rows - 1);
            const float a = disc * tmask.at<float>(my, mx);
            const cv::Vec3f t = tex.at<cv::Vec3f>(ty, tx);
            const float relief = tex_grey.at<float>(ty, tx) / tex_mean;
            cv::Vec3b& o = out.at<cv::Vec3b>(y, x);
            for (int ch = 0; ch < 3; ++ch) {
              const float tinted = float(region[ch]) * relief;
              const float value = tinted * (1 - own_colour) + t[ch] * 255 * own_colour;
              o[ch] = cv::saturate_cast<uchar>(float(o[ch]) * (1 - a) + value * a);
            }
          }
        }
      }
    }
  });
  return out;
}

cv::Mat fitted_regions(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                       bool just_polys, efx::CurveKind kind, double padding) {
  const Regions regions = regions_of(src, seg);
  const float gap = float(std::clamp(padding, 0.0, 20.0));
  const bool paper = just_polys || gap > 0;
  cv::Mat out = paper ? cv::Mat(src.size(), CV_8UC3, cv::Scalar::all(250)) : mean_colours(regions);
  const std::vector<Outline> all = outlines(regions, tolerance_of(detail, regions));
  for (const Outline& o : all) {
    if (o.hole) {
      continue;
    }
    const std::vector<cv::Point2f> shape = shaped(o.points, kind);
    const cv::Vec3d& c = regions.mean[std::size_t(o.region)];
    if (just_polys) {
      line_outline(out, shape, scalar(c, 0.55), 1.4f * line_scale(src));
      continue;
    }
    fill_outline(out, shape, scalar(c));
    if (gap > 0) {
      line_outline(out, shape, cv::Scalar::all(250), gap);
    }
  }
  return out;
}

cv::Mat region_contours(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                        double thickness, efx::CurveKind kind) {
  const Regions regions = regions_of(src, seg);
  // A pale wash of the regions' colours on white paper.
  cv::Mat out;
  cv::addWeighted(mean_colours(regions), 0.28, cv::Mat(src.size(), CV_8UC3, cv::Scalar::all(252)),
                  0.72, 0, out);
  const float line = float(std::clamp(thickness, 0.5, 20.0));
  for (const Outline& o : outlines(regions, tolerance_of(detail, regions))) {
    line_outline(out, shaped(o.points, kind), scalar(regions.mean[std::size_t(o.region)], 0.45),
                 line);
  }
  return out;
}

cv::Mat contour_engraving(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                          double thickness, efx::CurveKind kind) {
  const Regions regions = regions_of(src, seg);
  const float line = float(std::clamp(thickness, 0.5, 20.0));
  // Rings inside each region: lines of equal distance to its border, as wide as the outline,
  // spaced by three line widths, drawn from the distance field scaled to the picture.
  cv::Mat distance;
  cv::resize(border_distance(regions), distance, src.size(), 0, 0, cv::INTER_LINEAR);
  distance *= regions.scale;
  const float spacing = 3.5f * line + 2;
  const cv::Mat tone =
      gaussian(as_kind(src, 1, CV_32F) * (255.0 / unit_of(src)), double(spacing) / 2);
  cv::Mat out(src.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < out.cols; ++x) {
        const float d = distance.at<float>(y, x);
        const float phase = std::fmod(d, spacing);
        const float from_line = std::min(phase, spacing - phase);
        // Rings carry the tone, as an engraver's lines do: they swell in the dark, so that the
        // share of ink across a ring's spacing is the photo's darkness, and thin out to nothing
        // in the light.
        const float dark = 1 - tone.at<float>(y, x) / 255;
        const float share = std::clamp(1.1f * std::pow(dark, 1.4f) - 0.04f, 0.0f, 0.9f);
        const float width = std::max(0.0f, spacing * share - 0.5f);  // less the anti-aliased rim
        const float v = std::clamp(width / 2 + 0.5f - from_line, 0.0f, 1.0f) * 255;
        out.at<cv::Vec3b>(y, x) = cv::Vec3b::all(cv::saturate_cast<uchar>(v));
      }
    }
  });
  for (const Outline& o : outlines(regions, tolerance_of(detail, regions))) {
    line_outline(out, shaped(o.points, kind), cv::Scalar::all(255), line);
  }
  return out;
}

cv::Mat cut_paper(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                  efx::CurveKind kind, double shadow, double zoom, const cv::Vec3d& first,
                  const cv::Vec3d& second) {
  const Regions regions = regions_of(src, seg);
  // The light regions are cut from the second paper and laid on a sheet of the first.
  std::vector<double> lightness;
  for (const cv::Vec3d& m : regions.mean) {
    lightness.push_back(0.114 * m[0] + 0.587 * m[1] + 0.299 * m[2]);
  }
  std::vector<double> sorted;
  for (std::size_t l = 0; l < lightness.size(); ++l) {
    sorted.insert(sorted.end(), std::size_t(std::max(1, regions.area[l] / 16)), lightness[l]);
  }
  // The split lies midway between the dark and the light tenth of the picture, so that one
  // large region can't take the whole picture to one side.
  std::sort(sorted.begin(), sorted.end());
  const double middle = (sorted[sorted.size() / 10] + sorted[sorted.size() * 9 / 10]) / 2;
  // Neighbouring light regions are one piece of paper: the pieces are traced from the map of
  // light regions, not region by region, so that no sliver of the sheet shows between two
  // regions of the same paper where their separately smoothed outlines part.
  cv::Mat light(regions.labels.rows + 2, regions.labels.cols + 2, CV_8U, cv::Scalar(0));
  for (int y = 0; y < regions.labels.rows; ++y) {
    const int* label = regions.labels.ptr<int>(y);
    uchar* out = light.ptr<uchar>(y + 1) + 1;
    for (int x = 0; x < regions.labels.cols; ++x) {
      out[x] = lightness[std::size_t(label[x])] > middle ? 255 : 0;
    }
  }
  std::vector<std::vector<cv::Point>> contours;
  std::vector<cv::Vec4i> hierarchy;
  cv::findContours(light, contours, hierarchy, cv::RETR_TREE, cv::CHAIN_APPROX_SIMPLE);
  // Outlines nest: a piece, the holes cut in it, the pieces lying in those holes... Each is laid
  // after what it lies in, in its paper.
  std::vector<int> depth(contours.size(), 0);
  for (std::size_t c = 0; c < contours.size(); ++c) {
    for (int parent = hierarchy[c][3]; parent >= 0; parent = hierarchy[std::size_t(parent)][3]) {
      ++depth[c];
    }
  }
  std::vector<std::size_t> order(contours.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return depth[a] < depth[b]; });
  const double s = regions.scale;
  const double tolerance = tolerance_of(detail, regions) / s;
  const float factor = float(std::clamp(zoom, 0.5, 1.5));
  cv::Mat pieces(src.size(), CV_8U, cv::Scalar(0));
  for (const std::size_t c : order) {
    if (cv::contourArea(contours[c]) < 2) {
      continue;  // a thread one working pixel wide: no piece of paper, only a grey dash
    }
    // Past the map's frame of one working pixel.
    std::vector<cv::Point2f> shape =
        shaped(picture_outline(contours[c], tolerance, s, {-1, -1}), kind);
    cv::Point2f centre(0, 0);
    for (const cv::Point2f& p : shape) {
      centre += p;
    }
    centre /= float(std::max<std::size_t>(1, shape.size()));
    for (cv::Point2f& p : shape) {
      p = centre + (p - centre) * factor;
    }
    fill_outline(pieces, shape, cv::Scalar(depth[c] % 2 == 0 ? 255 : 0));
  }
  cv::Mat cover;
  pieces.convertTo(cover, CV_32F, 1.0 / 255);
  // The shadow: the pieces shifted down and right, softened.
  const float offset = float(std::clamp(shadow, 0.0, 30.0));
  cv::Mat shade;
  const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, offset, 0, 1, offset);
  cv::warpAffine(cover, shade, shift, cover.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT);
  shade = gaussian(shade, double(offset) / 2 + 0.5);
  cv::Mat out(src.size(), CV_8UC3);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const float a = cover.at<float>(y, x);
      const float dark = 1 - 0.45f * shade.at<float>(y, x) * (1 - a);
      for (int c = 0; c < 3; ++c) {
        const float v = float(first[c]) * dark * (1 - a) + float(second[c]) * a;
        out.at<cv::Vec3b>(y, x)[c] = cv::saturate_cast<uchar>(v);
      }
    }
  }
  return out;
}

}  // namespace host::pixels
