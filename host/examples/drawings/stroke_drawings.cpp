// Drawings for the stroke filters: brush sprites and their highlights, a brush texture, papers,
// grey tone tables and textures with masks, all drawn by code.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"
#include "host/pixels/strokes/brush.hpp"

namespace host {

namespace {

using pixels::BrushKind;

// A brush tip as a sprite: a paint colour with the tip as its alpha, `size` long.
cv::Mat sprite_of(BrushKind kind, cv::Size size, cv::Scalar colour) {
  cv::Mat tip;
  cv::resize(pixels::brush_tip(kind), tip, size, 0, 0, cv::INTER_LINEAR);
  cv::Mat alpha;
  tip.convertTo(alpha, CV_8U, 255);
  cv::Mat sprite(size, CV_8UC3, colour);
  std::vector<cv::Mat> planes;
  cv::split(sprite, planes);
  planes.push_back(alpha);
  cv::merge(planes, sprite);
  return sprite;
}

// A highlight: a thin light streak along the upper edge of a stroke.
cv::Mat highlight_of(BrushKind kind, cv::Size size) {
  cv::Mat sprite = sprite_of(kind, size, cv::Scalar(255, 255, 255));
  for (int y = 0; y < size.height; ++y) {
    const double v = double(y) / size.height;
    const double keep = std::exp(-std::pow((v - 0.3) / 0.12, 2));
    for (int x = 0; x < size.width; ++x) {
      uchar& a = sprite.at<cv::Vec4b>(y, x)[3];
      a = cv::saturate_cast<uchar>(a * keep);
    }
  }
  return sprite;
}

// A dark brush stroke on white: the texture that `morph` paints with.
cv::Mat brush_texture(const DrawContext&) {
  cv::Mat tip;
  cv::resize(pixels::brush_tip(BrushKind::bristle), tip, cv::Size(320, 96), 0, 0, cv::INTER_LINEAR);
  cv::Mat out;
  tip.convertTo(out, CV_8U, -230, 250);
  cv::cvtColor(out, out, cv::COLOR_GRAY2BGR);
  return out;
}

// Paper with a fibrous grain, `tone` its colour.
cv::Mat paper(cv::Size size, cv::Scalar tone, unsigned seed) {
  cv::Mat grain(size, CV_32F);
  cv::RNG rng(seed);
  rng.fill(grain, cv::RNG::NORMAL, 0, 10);
  cv::Mat fibres;
  cv::GaussianBlur(grain, fibres, cv::Size(), 6, 0.8);
  cv::GaussianBlur(grain, grain, cv::Size(), 0.7);
  cv::Mat out(size, CV_32FC3, tone);
  std::vector<cv::Mat> planes;
  cv::split(out, planes);
  for (cv::Mat& plane : planes) {
    plane += grain * 0.5 + fibres * 2.5;
  }
  cv::merge(planes, out);
  out.convertTo(out, CV_8UC3);
  return out;
}

cv::Mat painting_paper(const DrawContext&) {
  return paper({640, 640}, cv::Scalar(214, 228, 236), 11);
}

cv::Mat grey_paper(const DrawContext&) {
  cv::Mat out;
  cv::cvtColor(paper({256, 256}, cv::Scalar(40, 40, 40), 12), out, cv::COLOR_BGR2GRAY);
  return out;
}

// A grey tone table, 256 x 1: a gentle S-curve that lifts the shadows.
cv::Mat grey_curve(const DrawContext&) {
  cv::Mat lut(1, 256, CV_8UC4);
  for (int i = 0; i < 256; ++i) {
    const double t = i / 255.0;
    const double v = 255 * (0.08 + 0.9 * (t * t * (3 - 2 * t) * 0.7 + t * 0.3));
    const auto u = cv::saturate_cast<uchar>(v);
    lut.at<cv::Vec4b>(0, i) = cv::Vec4b(u, u, u, 255);
  }
  return lut;
}

// Wood grain with alpha: rings of light and dark bands that wander, opaque throughout.
cv::Mat wood_grain(const DrawContext&) {
  const cv::Size size(256, 256);
  cv::Mat out(size, CV_8UC4);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const double wander = 6 * std::sin(y * 0.045) + 3 * std::sin(y * 0.13 + 1.3);
      const double band = std::sin((x + wander) * 0.35 + std::sin(y * 0.02) * 2);
      const double fine = pixels::hash01(std::uint32_t(x / 2), std::uint32_t(y / 9), 3);
      const double v = 150 + 55 * band + 20 * fine;
      out.at<cv::Vec4b>(y, x) =
          cv::Vec4b(cv::saturate_cast<uchar>(v * 0.55), cv::saturate_cast<uchar>(v * 0.8),
                    cv::saturate_cast<uchar>(v), 255);
    }
  }
  return out;
}

// A sewing button: a domed disc with a rim, four holes and a highlight; its mask is the disc
// without the holes.
cv::Mat button(const DrawContext&) {
  const cv::Size size(128, 128);
  cv::Mat out(size, CV_8UC3, cv::Scalar::all(0));
  const cv::Point c(64, 64);
  for (int r = 60; r > 0; --r) {
    const double t = r / 60.0;
    const double v = r > 52 ? 150 + (60 - r) * 8 : 200 - 60 * t;
    cv::circle(out, c, r, cv::Scalar::all(v), -1, cv::LINE_AA);
  }
  cv::circle(out, c, 52, cv::Scalar::all(120), 2, cv::LINE_AA);
  cv::ellipse(out, {46, 40}, {16, 9}, -35, 0, 360, cv::Scalar::all(245), -1, cv::LINE_AA);
  for (const cv::Point hole :
       {cv::Point(52, 52), cv::Point(76, 52), cv::Point(52, 76), cv::Point(76, 76)}) {
    cv::circle(out, hole, 7, cv::Scalar::all(60), -1, cv::LINE_AA);
  }
  cv::GaussianBlur(out, out, cv::Size(), 1.2);
  return out;
}

cv::Mat button_mask(const DrawContext&) {
  cv::Mat out(128, 128, CV_8UC3, cv::Scalar::all(0));
  cv::circle(out, {64, 64}, 60, cv::Scalar::all(255), -1, cv::LINE_AA);
  for (const cv::Point hole :
       {cv::Point(52, 52), cv::Point(76, 52), cv::Point(52, 76), cv::Point(76, 76)}) {
    cv::circle(out, hole, 5, cv::Scalar::all(0), -1, cv::LINE_AA);
  }
  return out;
}

// A glass bead: a shaded sphere with a bright highlight; its mask is the whole disc.
cv::Mat bead(const DrawContext&) {
  const cv::Size size(128, 128);
  cv::Mat out(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const double dx = (x - 64) / 60.0, dy = (y - 64) / 60.0;
      const double r2 = dx * dx + dy * dy;
      const double z = r2 < 1 ? std::sqrt(1 - r2) : 0;
      // Lit from the top left, with a soft rim and a small sharp highlight.
      const double light = 0.35 + 0.55 * std::max(0.0, (-dx * 0.5 - dy * 0.6 + z * 0.62));
      const double spot = std::exp(-(std::pow(dx + 0.35, 2) + std::pow(dy + 0.4, 2)) / 0.02);
      const auto v = cv::saturate_cast<uchar>(255 * std::min(1.0, light + spot));
      out.at<cv::Vec3b>(y, x) = cv::Vec3b::all(v);
    }
  }
  return out;
}

cv::Mat bead_mask(const DrawContext&) {
  cv::Mat out(128, 128, CV_8UC3, cv::Scalar::all(0));
  cv::circle(out, {64, 64}, 60, cv::Scalar::all(255), -1, cv::LINE_AA);
  return out;
}

}  // namespace

void add_stroke_drawings(Drawings& drawings) {
  const cv::Size sprite(192, 48);
  drawings.add("sprite_bristle", [sprite](const DrawContext&) {
    return sprite_of(BrushKind::bristle, sprite, cv::Scalar(255, 255, 255));
  });
  drawings.add("sprite_flat", [sprite](const DrawContext&) {
    return sprite_of(BrushKind::flat, sprite, cv::Scalar(255, 255, 255));
  });
  drawings.add("sprite_dry", [sprite](const DrawContext&) {
    return sprite_of(BrushKind::dry, sprite, cv::Scalar(255, 255, 255));
  });
  drawings.add("highlight_bristle",
               [sprite](const DrawContext&) { return highlight_of(BrushKind::bristle, sprite); });
  drawings.add("highlight_flat",
               [sprite](const DrawContext&) { return highlight_of(BrushKind::flat, sprite); });
  drawings.add("highlight_dry",
               [sprite](const DrawContext&) { return highlight_of(BrushKind::dry, sprite); });
  drawings.add("brush_texture", brush_texture);
  drawings.add("painting_paper", painting_paper);
  drawings.add("grey_paper", grey_paper);
  drawings.add("grey_curve", grey_curve);
  drawings.add("wood_grain", wood_grain);
  drawings.add("button", button);
  drawings.add("button_mask", button_mask);
  drawings.add("bead", bead);
  drawings.add("bead_mask", bead_mask);
}

}  // namespace host
