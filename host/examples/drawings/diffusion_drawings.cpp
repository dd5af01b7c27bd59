// Drawings for the diffusion, palette, texture and colour filters: a palette card, a white
// ornamental frame on black, an ice texture, a vignette, sensor noise, scan lines and a colour
// look-up table.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

// Twelve swatches of a warm poster palette, 480 x 40.
cv::Mat palette_card(const DrawContext&) {
  static const cv::Scalar kSwatches[] = {{30, 25, 35},    {70, 60, 110},   {60, 110, 190},
                                         {90, 170, 235},  {170, 215, 245}, {235, 240, 250},
                                         {120, 90, 60},   {170, 140, 90},  {80, 120, 70},
                                         {150, 190, 150}, {60, 60, 160},   {120, 140, 230}};
  cv::Mat card(40, 480, CV_8UC3);
  for (int i = 0; i < 12; ++i) {
    card(cv::Rect(40 * i, 0, 40, 40)).setTo(kSwatches[i]);
  }
  return card;
}

// A white frame on black with rounded inner corners and a beaded inner band, 1200 x 1500.
cv::Mat white_frame(const DrawContext&) {
  cv::Mat frame(1500, 1200, CV_8UC3, cv::Scalar::all(255));
  kit::panel(frame, cv::Rect(110, 110, 980, 1280), 90, cv::Scalar::all(0));
  cv::rectangle(frame, cv::Rect(150, 150, 900, 1200), cv::Scalar::all(255), 6, cv::LINE_AA);
  for (int x = 190; x <= 1010; x += 41) {
    cv::circle(frame, {x, 150}, 9, cv::Scalar::all(255), -1, cv::LINE_AA);
    cv::circle(frame, {x, 1350}, 9, cv::Scalar::all(255), -1, cv::LINE_AA);
  }
  for (int y = 190; y <= 1310; y += 40) {
    cv::circle(frame, {150, y}, 9, cv::Scalar::all(255), -1, cv::LINE_AA);
    cv::circle(frame, {1050, y}, 9, cv::Scalar::all(255), -1, cv::LINE_AA);
  }
  return frame;
}

cv::Mat frost_texture(const DrawContext&) {
  return kit::ice({1200, 900});
}

// White in the middle, falling to grey at the corners: multiplied over a photo, it darkens the
// edges. 800 x 600.
cv::Mat camera_vignette(const DrawContext&) {
  cv::Mat out(600, 800, CV_8UC3);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const double dx = (x - 399.5) / 400;
      const double dy = (y - 299.5) / 300;
      const double d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0);
      const double v = 255 * (1 - 0.55 * std::pow(std::clamp((d - 0.35) / 0.65, 0.0, 1.0), 1.6));
      out.at<cv::Vec3b>(y, x) = cv::Vec3b::all(cv::saturate_cast<uchar>(v));
    }
  }
  return out;
}

// Grey sensor noise around 128, fine grain with a few blotches, 800 x 600.
cv::Mat sensor_noise(const DrawContext&) {
  const cv::Mat fine = kit::noise({800, 600}, 28, 0.6, 11);
  const cv::Mat coarse = kit::noise({800, 600}, 10, 6, 12);
  cv::Mat grey;
  cv::Mat(fine + coarse + 128).convertTo(grey, CV_8U);
  cv::Mat out;
  cv::cvtColor(grey, out, cv::COLOR_GRAY2BGR);
  return out;
}

// Horizontal scan lines: two light rows and two dark ones in turn, with a brighter band, 64 x 64.
cv::Mat camera_scan_lines(const DrawContext&) {
  cv::Mat out(64, 64, CV_8UC3);
  for (int y = 0; y < 64; ++y) {
    const double v = (y % 4 < 2 ? 150 : 100) + (y >= 24 && y < 32 ? 30 : 0);
    out.row(y).setTo(cv::Scalar::all(v));
  }
  return out;
}

// A Hald colour table of level 8 (512 x 512, 64 levels a channel) with a faded, warm film
// grade: lifted blacks, softened highlights, warm midtones and slightly muted colour.
cv::Mat warm_film_clut(const DrawContext&) {
  constexpr int kLevels = 64;
  cv::Mat out(512, 512, CV_8UC3);
  for (int b = 0; b < kLevels; ++b) {
    for (int g = 0; g < kLevels; ++g) {
      for (int r = 0; r < kLevels; ++r) {
        const int i = r + kLevels * (g + kLevels * b);
        const double rgb[3] = {r / 63.0, g / 63.0, b / 63.0};
        const double grey = 0.3 * rgb[0] + 0.59 * rgb[1] + 0.11 * rgb[2];
        double out_rgb[3];
        static constexpr double kLift[3] = {0.08, 0.05, 0.06};
        static constexpr double kWarm[3] = {1.06, 1.0, 0.88};
        for (int c = 0; c < 3; ++c) {
          const double muted = grey + 0.8 * (rgb[c] - grey);
          const double curve = muted * muted * (3 - 2 * muted) * 0.5 + muted * 0.5;
          out_rgb[c] = std::clamp(kLift[c] + (0.93 - kLift[c]) * curve * kWarm[c], 0.0, 1.0);
        }
        out.at<cv::Vec3b>(i / 512, i % 512) = {cv::saturate_cast<uchar>(255 * out_rgb[2]),
                                               cv::saturate_cast<uchar>(255 * out_rgb[1]),
                                               cv::saturate_cast<uchar>(255 * out_rgb[0])};
      }
    }
  }
  return out;
}

}  // namespace

void add_diffusion_drawings(Drawings& drawings) {
  drawings.add("palette_card", palette_card);
  drawings.add("white_frame", white_frame);
  drawings.add("frost_texture", frost_texture);
  drawings.add("camera_vignette", camera_vignette);
  drawings.add("sensor_noise", sensor_noise);
  drawings.add("camera_scan_lines", camera_scan_lines);
  drawings.add("warm_film_clut", warm_film_clut);
}

}  // namespace host
