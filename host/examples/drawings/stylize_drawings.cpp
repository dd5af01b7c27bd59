// Drawings for the stylisation pipeline: the photo itself and stand-ins for the style network's
// outputs (no network is included: a painterly operation of the layer plays its part), a depth
// mask, a style picture, a warm colour table, processed tiles, previous video frames, the eight
// pieces of a carved border frame and a watermark.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>

#include "host/examples/drawings/drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"
#include "host/pixels/colour.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/restoration/anisotropic_blur.hpp"
#include "host/pixels/restoration/bilateral_grid.hpp"

namespace host {

namespace {

// The input picture, or a drawn stand-in of the photo's size when there is none.
cv::Mat photo(const DrawContext& context) {
  if (!context.picture.empty()) {
    cv::Mat colour;
    if (context.picture.channels() == 3 && context.picture.depth() == CV_8U) {
      return context.picture.clone();
    }
    context.picture.convertTo(colour, CV_8U);
    if (colour.channels() == 1) {
      cv::cvtColor(colour, colour, cv::COLOR_GRAY2BGR);
    } else if (colour.channels() == 4) {
      cv::cvtColor(colour, colour, cv::COLOR_BGRA2BGR);
    }
    return colour;
  }
  return kit::gradient(context.photo, {200, 150, 90}, {60, 90, 150});
}

// What a style network might give: the photo painted along its forms, its colours pushed.
cv::Mat painted(const cv::Mat& picture, double amplitude, double saturation) {
  cv::Mat out = pixels::anisotropic_blur(
      pixels::bilateral_grid(picture, 6, 24),
      {.sharpness = 0.3, .anisotropy = 0.95, .alpha = 1, .sigma = 4, .amplitude = amplitude});
  cv::Mat hsv;
  cv::cvtColor(out, hsv, cv::COLOR_BGR2HSV);
  hsv.forEach<cv::Vec3b>(
      [&](cv::Vec3b& p, const int*) { p[1] = cv::saturate_cast<uchar>(p[1] * saturation); });
  cv::cvtColor(hsv, out, cv::COLOR_HSV2BGR);
  return out;
}

cv::Mat network_output(const DrawContext& context) {
  return painted(photo(context), 80, 1.4);
}

// A second output, at half the size, so that the finishing brings it to the first's.
cv::Mat second_output(const DrawContext& context) {
  cv::Mat out = painted(photo(context), 150, 0.7);
  return pixels::scaled(out, 0.5, cv::INTER_AREA);
}

cv::Mat pre_processed(const DrawContext& context) {
  cv::Mat out = pixels::equalised(photo(context));
  return out;
}

// Near is white: a soft disc around the middle of the picture, the background dark.
cv::Mat depth_mask(const DrawContext& context) {
  cv::Mat mask(context.photo, CV_8UC3, cv::Scalar::all(0));
  const double r = 0.42 * std::min(context.photo.width, context.photo.height);
  cv::ellipse(mask, {context.photo.width / 2, context.photo.height / 2},
              cv::Size(static_cast<int>(r), static_cast<int>(r * 1.3)), 0, 0, 360,
              cv::Scalar::all(255), -1, cv::LINE_AA);
  cv::GaussianBlur(mask, mask, {0, 0}, r / 6);
  return mask;
}

// A style picture: bold swirls of blue and ochre, 600 x 400.
cv::Mat style_picture(const DrawContext&) {
  cv::Mat out(400, 600, CV_8UC3);
  out.forEach<cv::Vec3b>([](cv::Vec3b& p, const int* at) {
    const double x = at[1] / 600.0, y = at[0] / 400.0;
    const double swirl = std::sin(12 * x + 6 * std::sin(5 * y) + 4 * std::hypot(x - 0.6, y - 0.3));
    const double t = 0.5 + 0.5 * swirl;
    p = cv::Vec3b(cv::saturate_cast<uchar>(150 * t + 40 * (1 - t)),
                  cv::saturate_cast<uchar>(90 * t + 150 * (1 - t)),
                  cv::saturate_cast<uchar>(40 * t + 210 * (1 - t)));
  });
  return out;
}

// A Hald colour table of level 8 (512 x 512) that warms the picture: reds up, blues down, and
// a gentle S-curve.
cv::Mat warm_clut(const DrawContext&) {
  constexpr int n = 64;
  cv::Mat table(512, 512, CV_8UC3);
  const auto curve = [](double v) { return v + 0.12 * std::sin(2 * CV_PI * v) * -0.5; };
  for (int index = 0; index < n * n * n; ++index) {
    const int red = index % n, green = index / n % n, blue = index / (n * n);
    const double r = red / (n - 1.0);
    const double g = green / (n - 1.0);
    const double b = blue / (n - 1.0);
    table.at<cv::Vec3b>(index / 512, index % 512) =
        cv::Vec3b(cv::saturate_cast<uchar>(255 * curve(b) * 0.88),
                  cv::saturate_cast<uchar>(255 * curve(g) * 0.98),
                  cv::saturate_cast<uchar>(255 * std::min(1.0, curve(r) * 1.08 + 0.02)));
  }
  return table;
}

// A reference for histogram matching: a dusk sky over a sea, 400 x 300.
cv::Mat dusk(const DrawContext&) {
  cv::Mat out = kit::gradient({400, 300}, {150, 80, 60}, {60, 120, 240});
  cv::Mat sea = kit::water({400, 110}, {90, 50, 20}, {160, 110, 70}, 9);
  sea.copyTo(out(cv::Rect(0, 190, 400, 110)));
  cv::circle(out, {280, 170}, 34, cv::Scalar(120, 210, 255), -1, cv::LINE_AA);
  return out;
}

double param(const DrawContext& context, const char* name, double fallback) {
  if (context.params != nullptr) {
    if (const efx::ParamValue* v = context.params->find(name)) {
      if (const double* d = std::get_if<double>(v); d != nullptr && std::isfinite(*d)) {
        return *d;
      }
    }
  }
  return fallback;
}

// Tile (i, j) of the host-driven split, cut and mirrored as `split` cuts it, then painted.
Drawing processed_tile(int i, int j) {
  return [i, j](const DrawContext& context) {
    const cv::Mat picture = photo(context);
    const int g = static_cast<int>(std::clamp(param(context, "split_grid", 2), 1.0, 64.0));
    const int o = static_cast<int>(std::clamp(param(context, "split_overlap", 10), 0.0, 1e4));
    const int sw = std::max(1, picture.cols / g), sh = std::max(1, picture.rows / g);
    const cv::Rect area(sw * i, sh * j, sw + (i < g - 1 ? o : 0), sh + (j < g - 1 ? o : 0));
    // A photo of fewer pixels than tiles: the tiles beyond it repeat its last pixel.
    cv::Rect inside = area & cv::Rect(0, 0, picture.cols, picture.rows);
    if (inside.empty()) {
      inside = {std::min(area.x, picture.cols - 1), std::min(area.y, picture.rows - 1), 1, 1};
    }
    cv::Mat tile = painted(picture(inside).clone(), 60, 1.3);
    if (i % 2 == 1) {
      cv::flip(tile, tile, 1);
    }
    if (j % 2 == 1) {
      cv::flip(tile, tile, 0);
    }
    return tile;
  };
}

// The previous frame of a slow pan: the photo moved 3 pixels to the right.
cv::Mat panned(const cv::Mat& picture) {
  cv::Mat out;
  const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, 3, 0, 1, 0);
  cv::warpAffine(picture, out, shift, picture.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

cv::Mat previous_input(const DrawContext& context) {
  cv::Mat grey;
  cv::cvtColor(panned(photo(context)), grey, cv::COLOR_BGR2GRAY);
  return grey;
}

// The previous stylised frame: the stand-in painting of the previous input, a little lighter,
// as a network's frames flicker.
cv::Mat previous_styled(const DrawContext& context) {
  cv::Mat out = painted(panned(photo(context)), 80, 1.4);
  out.convertTo(out, -1, 1, 8);
  return out;
}

cv::Mat current_styled(const DrawContext& context) {
  return painted(photo(context), 80, 1.4);
}

// Carved wood, `depth` piece pixels deep, lit from the top left: the band along one side of a
// border piece. `across` runs from the outer edge (0) to the inner one (1).
cv::Vec4b carved(double across, double along, unsigned seed) {
  const double groove = 0.75 + 0.25 * std::cos(across * CV_PI * 5);
  const double grain = 0.92 + 0.08 * std::sin(along * 0.21 + 7 * std::sin(along * 0.013 + seed));
  const double light = groove * grain * (across < 0.1 ? 0.8 : 1.0);
  return cv::Vec4b(cv::saturate_cast<uchar>(40 * light), cv::saturate_cast<uchar>(90 * light),
                   cv::saturate_cast<uchar>(150 * light), 255);
}

constexpr int kDepth = 120;   // the border band, piece pixels
constexpr int kShadow = 16;   // a soft shadow cast onto the picture beyond it
constexpr int kLength = 240;  // edge pieces along their edge

// An edge piece: the band along its outer side, then the shadow. `side` 0 top, 1 bottom,
// 2 left, 3 right.
cv::Mat edge_piece(int side) {
  const bool horizontal = side < 2;
  const int deep = kDepth + kShadow;
  cv::Mat piece(horizontal ? deep : kLength, horizontal ? kLength : deep, CV_8UC4);
  piece.forEach<cv::Vec4b>([&](cv::Vec4b& p, const int* at) {
    const int y = at[0], x = at[1];
    int across = horizontal ? y : x;
    if (side == 1 || side == 3) {
      across = deep - 1 - across;
    }
    const int along = horizontal ? x : y;
    if (across < kDepth) {
      p = carved(across / static_cast<double>(kDepth), along, static_cast<unsigned>(side));
    } else {
      const double t = (across - kDepth) / static_cast<double>(kShadow);
      p = cv::Vec4b(10, 20, 30, cv::saturate_cast<uchar>(110 * (1 - t)));
    }
  });
  return piece;
}

// A corner: a square of the band's depth with a carved rosette.
cv::Mat corner_piece(int corner) {
  cv::Mat piece(kDepth, kDepth, CV_8UC4);
  piece.forEach<cv::Vec4b>([&](cv::Vec4b& p, const int* at) {
    p = carved(std::max(at[0], at[1]) / static_cast<double>(kDepth), at[0] + at[1],
               static_cast<unsigned>(corner));
  });
  const cv::Point c(kDepth / 2, kDepth / 2);
  cv::circle(piece, c, 40, cv::Scalar(40, 110, 175, 255), -1, cv::LINE_AA);
  for (int k = 0; k < 8; ++k) {
    const double a = k * CV_PI / 4;
    cv::circle(
        piece,
        c + cv::Point(static_cast<int>(26 * std::cos(a)), static_cast<int>(26 * std::sin(a))), 10,
        cv::Scalar(30, 75, 130, 255), -1, cv::LINE_AA);
  }
  cv::circle(piece, c, 12, cv::Scalar(70, 150, 210, 255), -1, cv::LINE_AA);
  return piece;
}

// A watermark: "efx" in white with a dark outline, on transparent ground, 360 x 140.
cv::Mat watermark(const DrawContext&) {
  cv::Mat mark(140, 360, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  cv::putText(mark, "efx", {30, 112}, cv::FONT_HERSHEY_DUPLEX, 4, cv::Scalar(20, 20, 20, 200), 16,
              cv::LINE_AA);
  cv::putText(mark, "efx", {30, 112}, cv::FONT_HERSHEY_DUPLEX, 4, cv::Scalar(255, 255, 255, 235), 6,
              cv::LINE_AA);
  return mark;
}

// Warm drawing paper, 800 x 600, with a faint grain.
cv::Mat ink_paper(const DrawContext&) {
  return kit::paper({800, 600}, {215, 232, 242}, 0);
}

}  // namespace

void add_stylize_drawings(Drawings& drawings) {
  drawings.add("ink_paper", ink_paper);
  drawings.add("photo", photo);
  drawings.add("network_output", network_output);
  drawings.add("second_output", second_output);
  drawings.add("pre_processed", pre_processed);
  drawings.add("depth_mask", depth_mask);
  drawings.add("style_picture", style_picture);
  drawings.add("warm_clut", warm_clut);
  drawings.add("dusk", dusk);
  drawings.add("previous_input", previous_input);
  drawings.add("previous_styled", previous_styled);
  drawings.add("current_styled", current_styled);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      drawings.add("processed_tile_" + std::to_string(i) + "_" + std::to_string(j),
                   processed_tile(i, j));
    }
  }
  drawings.add("border_tm", [](const DrawContext&) { return edge_piece(0); });
  drawings.add("border_bm", [](const DrawContext&) { return edge_piece(1); });
  drawings.add("border_ml", [](const DrawContext&) { return edge_piece(2); });
  drawings.add("border_mr", [](const DrawContext&) { return edge_piece(3); });
  drawings.add("border_tl", [](const DrawContext&) { return corner_piece(0); });
  drawings.add("border_tr", [](const DrawContext&) { return corner_piece(1); });
  drawings.add("border_bl", [](const DrawContext&) { return corner_piece(2); });
  drawings.add("border_br", [](const DrawContext&) { return corner_piece(3); });
  drawings.add("watermark", watermark);
}

}  // namespace host
