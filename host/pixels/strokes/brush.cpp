#include "host/pixels/strokes/brush.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

float hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  std::uint32_t h =
      a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return float(h >> 8) / float(1u << 24);
}

namespace {

constexpr int kAlong = 128;
constexpr int kAcross = 32;

float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Value noise along one row, `cells` bumps over the brush's length.
float row_noise(int row, float u, float cells, std::uint32_t salt) {
  const float x = u * cells;
  const int i = int(std::floor(x));
  const float f = x - float(i);
  const float a = hash01(std::uint32_t(row), std::uint32_t(i), salt);
  const float b = hash01(std::uint32_t(row), std::uint32_t(i + 1), salt);
  return a + (b - a) * f * f * (3 - 2 * f);
}

}  // namespace

cv::Mat brush_tip(BrushKind kind) {
  cv::Mat tip(kAcross, kAlong, CV_32F);
  for (int r = 0; r < kAcross; ++r) {
    const float v = (float(r) + 0.5f) / kAcross * 2 - 1;  // -1..1 across
    const float bristle = hash01(std::uint32_t(r), 7, std::uint32_t(kind));
    for (int c = 0; c < kAlong; ++c) {
      const float u = (float(c) + 0.5f) / kAlong;  // 0..1 along
      // The half-width the tip allows at u: rounded ends, softer for the round brush.
      const float end = std::min(u, 1 - u) * 2;  // 0 at the ends, 1 in the middle
      float a = 0;
      switch (kind) {
        case BrushKind::round: {
          const float half = std::sqrt(std::clamp(end * 4, 0.0f, 1.0f));
          a = 1 - smoothstep(half - 0.35f, half, std::abs(v));
          a *= 0.85f + 0.15f * bristle;
          break;
        }
        case BrushKind::flat: {
          const float half = std::sqrt(std::clamp(end * 8, 0.0f, 1.0f));
          a = 1 - smoothstep(half - 0.12f, half, std::abs(v));
          a *= 0.7f + 0.3f * bristle;
          break;
        }
        case BrushKind::bristle: {
          const float half = std::sqrt(std::clamp(end * 5, 0.0f, 1.0f));
          a = 1 - smoothstep(half - 0.2f, half, std::abs(v));
          // Hairs of their own strength, some ending early at the tail.
          const float length = 0.75f + 0.25f * hash01(std::uint32_t(r), 3, 11);
          a *= (0.35f + 0.65f * bristle) * (1 - smoothstep(length - 0.15f, length, u));
          break;
        }
        case BrushKind::dry: {
          const float half = std::sqrt(std::clamp(end * 6, 0.0f, 1.0f));
          a = 1 - smoothstep(half - 0.15f, half, std::abs(v));
          // Paint runs out along the stroke: broken hairs, more gaps towards the tail.
          const float gaps = row_noise(r, u, 6, 5);
          a *= smoothstep(0.2f + 0.5f * u, 0.35f + 0.5f * u, gaps) * (0.6f + 0.4f * bristle);
          break;
        }
        case BrushKind::chalk: {
          const float half = std::sqrt(std::clamp(end * 6, 0.0f, 1.0f));
          a = 1 - smoothstep(half - 0.25f, half, std::abs(v));
          const float grain = hash01(std::uint32_t(r), std::uint32_t(c), 17);
          a *= smoothstep(0.25f, 0.6f, grain * 0.6f + row_noise(r, u, 20, 9) * 0.4f);
          break;
        }
        case BrushKind::knife: {
          // A palette knife: a flat slab of paint with a ridge along one edge.
          const float half = std::clamp(end * 10, 0.0f, 1.0f);
          a = 1 - smoothstep(half - 0.06f, half, std::abs(v));
          a *= v > 0.6f ? 1.0f : 0.8f + 0.1f * row_noise(r, u, 3, 21);
          break;
        }
      }
      tip.at<float>(r, c) = std::clamp(a, 0.0f, 1.0f);
    }
  }
  return tip;
}

cv::Mat brush_from_picture(const cv::Mat& picture) {
  cv::Mat alpha;
  if (picture.channels() == 4) {
    cv::extractChannel(as_kind(picture, 4, CV_32F), alpha, 3);
    alpha /= unit_of(picture);
  } else {
    alpha = as_kind(picture, 1, CV_32F) / unit_of(picture);
    alpha = 1 - alpha;  // dark paints
  }
  if (alpha.rows > alpha.cols) {
    cv::rotate(alpha, alpha, cv::ROTATE_90_CLOCKWISE);
  }
  // A bounded size keeps every look-up cheap.
  const double shrink = std::min(1.0, 256.0 / std::max(alpha.cols, alpha.rows));
  if (shrink < 1) {
    alpha = scaled(alpha, shrink, cv::INTER_AREA);
  }
  return alpha;
}

namespace {

// A segment of a stroke's path: its start and direction, the stretch along it that paints
// (with the stroke's end caps on its first and last segment) and what it can reach of the box.
struct Segment {
  cv::Point2f a, dir;
  float lo = 0, hi = 0;
  cv::Rect rect;
};

// Scratch of one band: per pixel of a stroke's box, the squared distance to its path, the
// position along it and the side of it.
struct Scratch {
  std::vector<float> best, along, side;
  std::vector<float> at;         // arc length at each point of the path
  std::vector<Segment> pieces;   // the path's segments
  std::vector<int> first, last;  // per row of the box, the span the segments reach
};

// Bilinear look-up of a brush at u along and v across, both 0..1.
inline float sample(const cv::Mat& brush, float u, float v) {
  const float x = u * float(brush.cols - 1), y = v * float(brush.rows - 1);
  const int x0 = int(x), y0 = int(y);
  const int x1 = std::min(x0 + 1, brush.cols - 1), y1 = std::min(y0 + 1, brush.rows - 1);
  const float fx = x - float(x0), fy = y - float(y0);
  const float* r0 = brush.ptr<float>(y0);
  const float* r1 = brush.ptr<float>(y1);
  const float top = r0[x0] + (r0[x1] - r0[x0]) * fx;
  const float bottom = r1[x0] + (r1[x1] - r1[x0]) * fx;
  return top + (bottom - top) * fy;
}

cv::Rect stroke_box(const Stroke& stroke) {
  const float half = std::max(stroke.width, 0.5f) / 2;
  const cv::Rect box = cv::boundingRect(stroke.path);
  const int pad = int(std::ceil(2 * half)) + 2;
  return {box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad};
}

void sweep_stroke(cv::Mat& canvas, const Stroke& stroke, const cv::Rect& clip, Scratch& scratch) {
  const std::vector<cv::Point2f>& path = stroke.path;
  const cv::Mat& brush = *stroke.brush;
  const cv::Vec3f& colour = stroke.colour;
  const float opacity = stroke.opacity;
  const float half = std::max(stroke.width, 0.5f) / 2;
  // Arc length at each point.
  std::vector<float>& at = scratch.at;
  at.assign(path.size(), 0);
  for (std::size_t i = 1; i < path.size(); ++i) {
    at[i] = at[i - 1] + float(cv::norm(path[i] - path[i - 1]));
  }
  // A dab (a single point) still has a length: as long as it is wide.
  const float cap = half;
  const float total = at.back() + 2 * cap;
  const cv::Rect box = stroke_box(stroke) & clip;
  if (box.empty()) {
    return;
  }
  const std::size_t area = std::size_t(box.area());
  scratch.best.resize(area);
  scratch.along.resize(area);
  scratch.side.resize(area);
  const std::size_t segments = path.size() > 1 ? path.size() - 1 : 1;
  // Where each segment can reach, and per row the span of them all: only that is cleared,
  // searched and painted.
  const float reach = half + 1;
  std::vector<Segment>& pieces = scratch.pieces;
  pieces.clear();
  for (std::size_t s = 0; s < segments; ++s) {
    const cv::Point2f a = path[s];
    const cv::Point2f b = path.size() > 1 ? path[s + 1] : path[s];
    const cv::Point2f d = b - a;
    const float len = float(cv::norm(d));
    // A lone point runs along x.
    const cv::Point2f dir = len > 1e-4f ? d / len : cv::Point2f(1, 0);
    const bool first = s == 0;
    const bool last = s + 1 == segments;
    // The segment with the end caps of the stroke's first and last.
    const cv::Point2f ea = a - dir * (first ? cap : 0.0f);
    const cv::Point2f eb = b + dir * (last ? cap : 0.0f);
    const cv::Rect rect(cv::Point(int(std::floor(std::min(ea.x, eb.x) - reach)),
                                  int(std::floor(std::min(ea.y, eb.y) - reach))),
                        cv::Point(int(std::ceil(std::max(ea.x, eb.x) + reach)) + 1,
                                  int(std::ceil(std::max(ea.y, eb.y) + reach)) + 1));
    pieces.push_back({a, dir, first ? -cap : 0, last ? len + cap : len, rect & box});
  }
  scratch.first.assign(std::size_t(box.height), box.width);
  scratch.last.assign(std::size_t(box.height), 0);
  for (const Segment& piece : pieces) {
    const cv::Rect& r = piece.rect;
    for (int y = r.y; y < r.y + r.height; ++y) {
      const auto row = std::size_t(y - box.y);
      scratch.first[row] = std::min(scratch.first[row], r.x - box.x);
      scratch.last[row] = std::max(scratch.last[row], r.x + r.width - box.x);
    }
  }
  for (int y = 0; y < box.height; ++y) {
    const auto row = std::size_t(y);
    if (scratch.first[row] < scratch.last[row]) {
      std::fill(
          scratch.best.begin() + std::ptrdiff_t(row * std::size_t(box.width)) + scratch.first[row],
          scratch.best.begin() + std::ptrdiff_t(row * std::size_t(box.width)) + scratch.last[row],
          1e9f);
    }
  }
  const float reach2 = reach * reach;
  for (std::size_t s = 0; s < segments; ++s) {
    const auto& [a, dir, lo, hi, seg] = pieces[s];
    for (int y = seg.y; y < seg.y + seg.height; ++y) {
      const std::size_t row = std::size_t(y - box.y) * std::size_t(box.width);
      float* bd = scratch.best.data() + row;
      float* ba = scratch.along.data() + row;
      float* bs = scratch.side.data() + row;
      const float py = float(y) - a.y;
      for (int x = seg.x; x < seg.x + seg.width; ++x) {
        const float px = float(x) - a.x;
        const float proj = px * dir.x + py * dir.y;
        const float t = std::clamp(proj, lo, hi);
        const float across = px * dir.y - py * dir.x;
        const float beyond = proj - t;  // past an end cap
        const float dist2 = across * across + beyond * beyond;
        const int bx = x - box.x;
        if (dist2 < bd[bx] && dist2 < reach2) {
          bd[bx] = dist2;
          ba[bx] = at[s] + t + cap;
          bs[bx] = across;
        }
      }
    }
  }
  const int channels = canvas.channels();
  for (int y = 0; y < box.height; ++y) {
    const std::size_t row = std::size_t(y) * std::size_t(box.width);
    const float* bd = scratch.best.data() + row;
    const float* ba = scratch.along.data() + row;
    const float* bs = scratch.side.data() + row;
    float* out = canvas.ptr<float>(box.y + y) + box.x * channels;
    for (int x = scratch.first[std::size_t(y)]; x < scratch.last[std::size_t(y)]; ++x) {
      if (bd[x] > 1e8f) {
        continue;
      }
      const float dist = std::sqrt(bd[x]);
      // Brush coordinates: u along 0..1, v across 0..1; an edge pixel counts by its coverage.
      const float u = std::clamp(ba[x] / total, 0.0f, 1.0f);
      const float v = std::clamp((bs[x] / half + 1) / 2, 0.0f, 1.0f);
      const float coverage = std::clamp(half + 0.5f - dist, 0.0f, 1.0f);
      float* o = out + x * channels;
      const float a = sample(brush, u, v) * coverage * opacity;
      for (int c = 0; c < channels; ++c) {
        o[c] += (colour[c] - o[c]) * a;
      }
      if (stroke.highlight != nullptr) {
        const float h = sample(*stroke.highlight, u, v) * coverage * stroke.light_opacity;
        for (int c = 0; c < channels; ++c) {
          o[c] += (stroke.light[c] - o[c]) * h;
        }
      }
    }
  }
}

}  // namespace

void sweep_strokes(cv::Mat& canvas, const std::vector<Stroke>& strokes) {
  CV_Assert(canvas.depth() == CV_32F);
  std::vector<cv::Rect> boxes;
  boxes.reserve(strokes.size());
  for (const Stroke& stroke : strokes) {
    CV_Assert(!stroke.path.empty() && stroke.brush != nullptr && stroke.brush->type() == CV_32F);
    boxes.push_back(stroke_box(stroke));
  }
  constexpr int kBand = 32;
  const int bands = (canvas.rows + kBand - 1) / kBand;
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    Scratch scratch;
    for (int band = range.start; band < range.end; ++band) {
      const cv::Rect clip(0, band * kBand, canvas.cols,
                          std::min(kBand, canvas.rows - band * kBand));
      for (std::size_t i = 0; i < strokes.size(); ++i) {
        if ((boxes[i] & clip).area() > 0) {
          sweep_stroke(canvas, strokes[i], clip, scratch);
        }
      }
    }
  });
}

}  // namespace host::pixels
