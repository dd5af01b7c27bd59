#include "host/pixels/geometry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/blend.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

cv::Matx33d homography(const Corners& from, const Corners& to) {
  std::vector<cv::Point2f> a, b;
  for (int i = 0; i < 4; ++i) {
    a.emplace_back(static_cast<float>(from[i].x), static_cast<float>(from[i].y));
    b.emplace_back(static_cast<float>(to[i].x), static_cast<float>(to[i].y));
  }
  // Corner order top-left, top-right, bottom-left, bottom-right is not a polygon order, but a
  // homography only needs the correspondences.
  cv::Mat h = cv::getPerspectiveTransform(a, b, cv::DECOMP_SVD);
  return cv::Matx33d(h);
}

double quad_area(const Corners& q) {
  // Polygon order: tl, tr, br, bl.
  const cv::Point2d p[4] = {q[0], q[1], q[3], q[2]};
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    area += p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y;
  }
  return std::abs(area) / 2;
}

// The weights of an area average from `n` source pixels to `m` cells of `scale` source pixels
// each (the last one cut at the source's end): cell d takes pixels first[d] .. first[d] +
// count[d] - 1 with the weights from at[d] on, each its overlap with the cell over the cell's
// width.
struct AreaTaps {
  std::vector<int> first, count, at;
  std::vector<float> weight;
};

AreaTaps area_taps(int n, int m, double scale) {
  AreaTaps taps;
  for (int d = 0; d < m; ++d) {
    const double a = std::min(d * scale, n - 1.0);
    const double b = std::min(a + scale, static_cast<double>(n));
    const double width = b - a;
    const int i0 = static_cast<int>(std::floor(a));
    const int i1 = std::min(n - 1, static_cast<int>(std::ceil(b)) - 1);
    taps.first.push_back(i0);
    taps.at.push_back(static_cast<int>(taps.weight.size()));
    for (int i = i0; i <= i1; ++i) {
      const double overlap = std::min(b, i + 1.0) - std::max(a, static_cast<double>(i));
      taps.weight.push_back(static_cast<float>(std::max(0.0, overlap) / width));
    }
    taps.count.push_back(i1 - i0 + 1);
  }
  return taps;
}

// One row of an area average: the source rows of the cell summed with their weights into `acc`,
// then the columns of each cell into `out`.
template <class T, int cn>
void area_row(const cv::Mat& src, const AreaTaps& rows, const AreaTaps& cols, int r,
              std::vector<float>& acc, T* out) {
  const int length = src.cols * cn;
  float* a = acc.data();
  {
    const T* s = src.ptr<T>(rows.first[r]);
    const float w = rows.weight[rows.at[r]];
    for (int k = 0; k < length; ++k) {
      a[k] = w * static_cast<float>(s[k]);
    }
  }
  for (int t = 1; t < rows.count[r]; ++t) {
    const T* s = src.ptr<T>(rows.first[r] + t);
    const float w = rows.weight[rows.at[r] + t];
    for (int k = 0; k < length; ++k) {
      a[k] += w * static_cast<float>(s[k]);
    }
  }
  const int m = static_cast<int>(cols.first.size());
  for (int d = 0; d < m; ++d) {
    float sum[cn] = {};
    const float* p = a + static_cast<std::ptrdiff_t>(cols.first[d]) * cn;
    const float* w = cols.weight.data() + cols.at[d];
    for (int t = 0; t < cols.count[d]; ++t, p += cn) {
      for (int c = 0; c < cn; ++c) {
        sum[c] += w[t] * p[c];
      }
    }
    for (int c = 0; c < cn; ++c) {
      out[d * cn + c] = cv::saturate_cast<T>(sum[c]);
    }
  }
}

template <class T>
void area_row_in(const cv::Mat& src, const AreaTaps& rows, const AreaTaps& cols, int r,
                 std::vector<float>& acc, T* out) {
  switch (src.channels()) {
    case 1:
      return area_row<T, 1>(src, rows, cols, r, acc, out);
    case 2:
      return area_row<T, 2>(src, rows, cols, r, acc, out);
    case 3:
      return area_row<T, 3>(src, rows, cols, r, acc, out);
    default:
      return area_row<T, 4>(src, rows, cols, r, acc, out);
  }
}

void area_row_of_kind(const cv::Mat& src, const AreaTaps& rows, const AreaTaps& cols, int r,
                      std::vector<float>& acc, cv::Mat& out) {
  if (src.depth() == CV_8U) {
    area_row_in(src, rows, cols, r, acc, out.ptr<uchar>(r));
  } else {
    area_row_in(src, rows, cols, r, acc, out.ptr<float>(r));
  }
}

// How much of a destination pixel the source covers, from where its centre falls in the source
// (u, v in source pixels from the first pixel's centre): 1 within the outermost pixel centres,
// ramping to 0 over the pixel beyond them, as a bilinear sample of ones with zeros outside would.
float coverage_at(float u, float v, int w, int h) {
  const float cx = std::clamp(std::min(u + 1, static_cast<float>(w) - u), 0.0f, 1.0f);
  const float cy = std::clamp(std::min(v + 1, static_cast<float>(h) - v), 0.0f, 1.0f);
  return cx * cy;
}

// Mixes `drawn` into `area` by `coverage` (8-bit, one weight for all channels), in place: a pixel
// wholly covered takes `drawn`, an uncovered one stays.
void mix_into(cv::Mat& area, const cv::Mat& drawn, const cv::Mat& coverage) {
  if (area.depth() != CV_8U) {
    mix(area, drawn, coverage).copyTo(area);
    return;
  }
  // The weight spread to every channel, for the flat run that `mix` takes too.
  const int cn = area.channels();
  std::vector<uchar> spread(static_cast<std::size_t>(area.cols) * cn);
  for (int y = 0; y < area.rows; ++y) {
    uchar* o = area.ptr<uchar>(y);
    spread_weights(coverage.ptr<uchar>(y), 1, area.cols, cn, spread.data());
    mix_values(o, drawn.ptr<uchar>(y), spread.data(), area.cols * cn, o);
  }
}

}  // namespace

cv::Mat area_shrunk(const cv::Mat& src, double factor) {
  if ((src.depth() != CV_8U && src.depth() != CV_32F) || src.channels() > 4) {
    return scaled(src, factor, cv::INTER_AREA);
  }
  const Scaling scaling = scaling_of(src.size(), factor);
  const cv::Size size = scaling.size;
  auto scale_of = [&](int n, int m) {
    return scaling.by_factor ? 1 / factor : static_cast<double>(n) / m;
  };
  const AreaTaps rows = area_taps(src.rows, size.height, scale_of(src.rows, size.height));
  const AreaTaps cols = area_taps(src.cols, size.width, scale_of(src.cols, size.width));
  cv::Mat out(size, src.type());
  cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& range) {
    std::vector<float> acc(static_cast<std::size_t>(src.cols) * src.channels());
    for (int r = range.start; r < range.end; ++r) {
      area_row_of_kind(src, rows, cols, r, acc, out);
    }
  });
  return out;
}

void warp_onto(const cv::Mat& src, cv::Mat& dst, const Corners& from, const Corners& to) {
  // The box of the quad within dst.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& p : to) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  // Bounded both ways, so that a quad far off the picture still gives a box in whole pixels.
  constexpr double kFar = 1e6;
  const cv::Rect box =
      cv::Rect(cv::Point(static_cast<int>(std::floor(std::clamp(x0, -kFar, kFar))),
                         static_cast<int>(std::floor(std::clamp(y0, -kFar, kFar)))),
               cv::Point(static_cast<int>(std::ceil(std::clamp(x1, -kFar, kFar))),
                         static_cast<int>(std::ceil(std::clamp(y1, -kFar, kFar))))) &
      cv::Rect(0, 0, dst.cols, dst.rows);
  if (box.empty() || src.empty()) {
    return;
  }
  // Filter where the map shrinks: work from a source shrunk to about the drawn size.
  cv::Mat source = src;
  double shrink = 1;
  const double ratio = quad_area(to) / std::max(1.0, quad_area(from));
  if (ratio < 0.25) {
    shrink = std::max(std::sqrt(ratio) * 1.5, 1.0 / std::min(src.cols, src.rows));
    source = area_shrunk(src, shrink);
    shrink = static_cast<double>(source.cols) / src.cols;
  }
  const cv::Matx33d inverse = homography(from, to).inv();
  // Bands of rows, each mapped, sampled and mixed on its own over the span of columns that the
  // quad reaches in it: a band's work does not depend on the others, so any number of threads
  // gives the same bytes.
  constexpr int kBand = 16;
  const int bands = (box.height + kBand - 1) / kBand;
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    cv::Mat map_x(kBand, box.width, CV_32FC1), map_y(kBand, box.width, CV_32FC1);
    cv::Mat coverage(kBand, box.width, CV_8UC1);
    cv::Mat drawn;
    for (int band = range.start; band < range.end; ++band) {
      const int top = band * kBand;
      const int rows = std::min(kBand, box.height - top);
      int first = box.width, last = -1;
      for (int y = 0; y < rows; ++y) {
        float* mx = map_x.ptr<float>(y);
        float* my = map_y.ptr<float>(y);
        uchar* cover = coverage.ptr<uchar>(y);
        // Maps from dst pixel centres to source pixel centres, with corners as pixel edges. The
        // homogeneous coordinates step by a column of the inverse from one pixel to the next.
        const double px = box.x + 0.5;
        const double py = box.y + top + y + 0.5;
        double hu = inverse(0, 0) * px + inverse(0, 1) * py + inverse(0, 2);
        double hv = inverse(1, 0) * px + inverse(1, 1) * py + inverse(1, 2);
        double hw = inverse(2, 0) * px + inverse(2, 1) * py + inverse(2, 2);
        for (int x = 0; x < box.width; ++x) {
          // Behind the horizon, far outside the source.
          const double r = hw > 1e-12 ? shrink / hw : 0;
          mx[x] = static_cast<float>(hw > 1e-12 ? std::clamp(hu * r - 0.5, -10.0, 1e7) : -10.0);
          my[x] = static_cast<float>(hw > 1e-12 ? std::clamp(hv * r - 0.5, -10.0, 1e7) : -10.0);
          hu += inverse(0, 0);
          hv += inverse(1, 0);
          hw += inverse(2, 0);
        }
        for (int x = 0; x < box.width; ++x) {
          cover[x] = static_cast<uchar>(
              std::lround(255 * coverage_at(mx[x], my[x], source.cols, source.rows)));
        }
        int x = 0;
        while (x < box.width && cover[x] == 0) {
          ++x;
        }
        first = std::min(first, x);
        x = box.width - 1;
        while (x >= 0 && cover[x] == 0) {
          --x;
        }
        last = std::max(last, x);
      }
      if (last < first) {
        continue;
      }
      const cv::Rect span(first, 0, last - first + 1, rows);
      cv::remap(source, drawn, map_x(span), map_y(span), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
      cv::Mat area = dst(cv::Rect(box.x + first, box.y + top, span.width, rows));
      mix_into(area, drawn, coverage(span));
    }
  });
}

cv::Rect visible_box(const cv::Mat& img, int margin) {
  cv::Mat alpha;
  if (img.channels() == 4) {
    cv::extractChannel(img, alpha, 3);
  } else if (img.channels() == 1) {
    alpha = img;
  } else {
    cv::cvtColor(img, alpha, cv::COLOR_BGR2GRAY);
  }
  cv::Mat visible = alpha > 0;
  const cv::Rect box = cv::boundingRect(visible);
  if (box.empty()) {
    return {0, 0, img.cols, img.rows};
  }
  const cv::Rect widened(box.x - margin, box.y - margin, box.width + 2 * margin,
                         box.height + 2 * margin);
  const cv::Rect out = widened & cv::Rect(0, 0, img.cols, img.rows);
  return out.empty() ? box : out;
}

void lay_tiles(const cv::Mat& src, cv::Mat& out, bool mirror, bool ring_only) {
  const int columns = (out.cols + src.cols - 1) / src.cols;
  const int rows = (out.rows + src.rows - 1) / src.rows;
  cv::Mat flipped[4] = {src, {}, {}, {}};
  if (mirror) {
    cv::flip(src, flipped[1], 1);
    cv::flip(src, flipped[2], 0);
    cv::flip(src, flipped[3], -1);
  }
  // Bands of rows copied on their own: a large canvas is mostly memory to fill, which one thread
  // alone does at a fraction of the machine's pace.
  const std::size_t pixel = out.elemSize();
  cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& band) {
    for (int y = band.start; y < band.end; ++y) {
      const int r = y / src.rows;
      uchar* row = out.ptr(y);
      for (int c = 0; c < columns; ++c) {
        if (ring_only && r > 0 && c > 0 && r < rows - 1 && c < columns - 1) {
          continue;
        }
        const cv::Mat& cell = mirror ? flipped[(c % 2) + 2 * (r % 2)] : src;
        const int x = c * src.cols;
        const int width = std::min(src.cols, out.cols - x);
        std::copy_n(cell.ptr(y - r * src.rows), width * pixel, row + x * pixel);
      }
    }
  });
}

cv::Mat repeat_tiles(const cv::Mat& src, cv::Size size, bool mirror, bool ring_only,
                     const cv::Mat& under) {
  // Without the ring alone every pixel is laid over; the ring leaves the middle as it was.
  cv::Mat out = !ring_only             ? cv::Mat(size, src.type())
                : under.size() == size ? under.clone()
                                       : cv::Mat(size, src.type(), cv::Scalar::all(0));
  lay_tiles(src, out, mirror, ring_only);
  return out;
}

}  // namespace host::pixels
