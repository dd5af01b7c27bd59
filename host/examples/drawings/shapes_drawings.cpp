// Drawings for the sketch, sprite, stained-glass and contour filters: papers, boards and tapes,
// coloured sprites with alpha, a nail and scissors, and grey shape stencils.
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/examples/drawings/drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

// Builds papers, textures, sprites and stencils in memory and registers each under a name, as a
// function that takes a DrawContext. Two paths are shared: float noise passes through tinted to
// become an 8-bit picture, and a shape name passes through outline and stencil to a mask, which
// coloured_sprite uses as alpha. Random marks come from generators with fixed seeds, so they fall
// in the same places on each call. Only pastel_wash reads its context; the other drawings have
// fixed sizes. Colours are in OpenCV's blue, green, red order.
constexpr double kPi = CV_PI;

// The offsets must be single-channel floats, so that the merged image has the same type as `out`.
// Adding in float keeps negative offsets; only the last conversion rounds and clips, so 228 + 30
// ends as 255.
cv::Mat tinted(const cv::Mat& grey_offset, cv::Scalar base) {
  cv::Mat out(grey_offset.size(), CV_32FC3, base);
  cv::Mat three;
  cv::merge(std::vector<cv::Mat>{grey_offset, grey_offset, grey_offset}, three);
  out += three;
  out.convertTo(out, CV_8UC3);
  return out;
}

// The outline of a named shape inside a square of side `s`, as polygon points.
std::vector<cv::Point> outline(const std::string& name, int s) {
  std::vector<cv::Point> p;
  // Shapes are written in units of r around the centre, with y pointing down. For s = 40, c is 20
  // and r is 18.4, so a point at 1 lands on pixel 38 and one at -1 on pixel 2.
  const double c = s / 2.0, r = s * 0.46;
  auto at = [&](double x, double y) { p.emplace_back(cvRound(c + x * r), cvRound(c + y * r)); };
  if (name == "star") {
    for (int k = 0; k < 10; ++k) {
      // Ten corners 36 degrees apart, starting straight up at -90. Even ones lie on the full
      // radius and odd ones at 0.42 of it, which gives five points.
      const double a = -kPi / 2 + k * kPi / 5, rr = k % 2 == 0 ? 1.0 : 0.42;
      at(rr * std::cos(a), rr * std::sin(a));
    }
  } else if (name == "heart") {
    for (int k = 0; k < 120; ++k) {
      const double t = 2 * kPi * k / 120;
      const double x = 16 * std::pow(std::sin(t), 3);
      const double y =
          13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
      // The curve has y pointing up, hence the minus; dividing by 17 brings its largest reach to
      // 1.
      at(x / 17, -y / 17 + 0.1);
    }
  } else if (name == "triangle") {
    at(0, -1);
    at(0.95, 0.75);
    at(-0.95, 0.75);
  } else if (name == "square") {
    at(-0.85, -0.85);
    at(0.85, -0.85);
    at(0.85, 0.85);
    at(-0.85, 0.85);
  } else if (name == "rhombus") {
    at(0, -1);
    at(0.7, 0);
    at(0, 1);
    at(-0.7, 0);
  } else if (name == "leaf") {
    for (int k = 0; k < 80; ++k) {
      const double t = 2 * kPi * k / 80;
      // The cosine factor is above 1 in the upper half and below 1 in the lower, so the leaf is
      // widest above its middle.
      at(0.45 * std::sin(t) * (1 + 0.2 * std::cos(t)), -std::cos(t));
    }
  } else if (name == "drop") {
    for (int k = 0; k < 80; ++k) {
      const double t = 2 * kPi * k / 80;
      // Near t = 0 both sines vanish, which draws the top to a point; near t = pi the half-angle
      // sine is close to 1 and the bottom stays round.
      at(0.62 * std::sin(t) * std::sin(t / 2), -std::cos(t) * 0.95 + 0.05);
    }
  } else if (name == "flower") {
    for (int k = 0; k < 150; ++k) {
      const double t = 2 * kPi * k / 150;
      // The absolute cosine peaks every 72 degrees, giving five petals between radius 0.62 and 1.
      // It is 1 at both t = 0 and a full turn, so the outline closes without a step.
      const double rr = 0.62 + 0.38 * std::abs(std::cos(2.5 * t));
      at(rr * std::cos(t), rr * std::sin(t));
    }
  } else {  // circle
    // Any name not matched above also ends here, so a misspelt shape yields a circle and no error.
    for (int k = 0; k < 96; ++k) {
      const double t = 2 * kPi * k / 96;
      at(0.95 * std::cos(t), 0.95 * std::sin(t));
    }
  }
  return p;
}

// A grey stencil: the shape white on black, anti-aliased.
cv::Mat stencil(const std::string& name, int side) {
  cv::Mat m(side, side, CV_8UC1, cv::Scalar(0));
  cv::fillPoly(m, std::vector<std::vector<cv::Point>>{outline(name, side)}, cv::Scalar(255),
               cv::LINE_AA);
  return m;
}

// A coloured sprite with alpha: the shape in `colour`, lit from the top left, with a dark rim.
cv::Mat coloured_sprite(const std::string& name, int side, cv::Scalar colour) {
  const cv::Mat alpha = stencil(name, side);
  cv::Mat inner;
  // Erosion pulls the shape in by about two pixels. Pixels that are inside `alpha` but dark in
  // `inner` form the rim.
  cv::erode(alpha, inner, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));
  cv::Mat out(side, side, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // For side 40 the light falls from 1.2 at the top left to about 0.76 at the bottom right. A
      // channel of 225 would reach 270 there, so the cast below has to saturate.
      const double light = 0.75 + 0.45 * (1 - (x + y) / (2.0 * side));
      const bool rim = inner.at<uchar>(y, x) < 128;
      auto& px = out.at<cv::Vec4b>(y, x);
      for (int c = 0; c < 3; ++c) {
        px[c] = cv::saturate_cast<uchar>(colour[c] * (rim ? 0.45 : light));
      }
      // The smooth edge is carried by alpha alone; the colour is not multiplied by it. Pixels
      // outside the shape count as rim too, but their alpha is 0.
      px[3] = alpha.at<uchar>(y, x);
    }
  }
  return out;
}

// Light paper with fibres and a fine tooth.
cv::Mat sketch_paper(const DrawContext&) {
  const cv::Size size(512, 512);
  cv::Mat tooth = kit::noise(size, 10, 0.7, 11) + kit::noise(size, 14, 3, 12);
  cv::Mat paper = tinted(tooth, cv::Scalar(228, 236, 240));
  cv::RNG rng(13);
  for (int i = 0; i < 260; ++i) {
    const cv::Point a(rng.uniform(0, size.width), rng.uniform(0, size.height));
    // Half a turn covers every slant, since a line turned by pi has the same slant. Ends beyond
    // the paper are clipped by cv::line.
    const double t = rng.uniform(0.0, kPi);
    const int len = rng.uniform(8, 40);
    const cv::Point b(a.x + cvRound(len * std::cos(t)), a.y + cvRound(len * std::sin(t)));
    cv::line(paper, a, b, cv::Scalar(200, 208, 214), 1, cv::LINE_AA);
  }
  return paper;
}

// A wooden board: warm planks with grain.
cv::Mat wood_board(const DrawContext&) {
  const cv::Size size(640, 640);
  cv::Mat board(size, CV_8UC3);
  const cv::Mat waves = kit::noise(size, 30, 6, 21);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Noise shifts the sine sideways so that the grain wavers: a value of 6 moves it 8 pixels,
      // against a period of about 70. The result lies between 0 and 1.
      const double ring = std::sin((x + 40 * waves.at<float>(y, x) / 30) * 0.09) * 0.5 + 0.5;
      const double plank = (y / 160) % 2 == 0 ? 1.0 : 0.9;
      const double v = (0.42 + 0.14 * ring) * plank;
      board.at<cv::Vec3b>(y, x) =
          cv::Vec3b(cv::saturate_cast<uchar>(70 * v), cv::saturate_cast<uchar>(120 * v),
                    cv::saturate_cast<uchar>(175 * v));
    }
  }
  // Seams go on after the grain, at rows 160, 320 and 480, where the plank brightness switches.
  for (int y = 160; y < size.height; y += 160) {
    cv::line(board, {0, y}, {size.width, y}, cv::Scalar(30, 50, 80), 2, cv::LINE_AA);
  }
  return board;
}

// A nail head seen from above: a steel disc with a highlight and a soft shadow.
cv::Mat nail(const DrawContext&) {
  const int s = 9;
  cv::Mat out(s, s, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  // Later circles overwrite earlier ones, alpha included, so the shadow comes first. Its centre is
  // (5, 5) with radius 3, the disc's (4, 4) with radius 2, which leaves the shadow showing mostly
  // at the lower right.
  cv::circle(out, {s / 2 + 1, s / 2 + 1}, s / 2 - 1, cv::Scalar(20, 20, 20, 120), cv::FILLED,
             cv::LINE_AA);
  cv::circle(out, {s / 2, s / 2}, s / 2 - 2, cv::Scalar(150, 150, 155, 255), cv::FILLED,
             cv::LINE_AA);
  cv::circle(out, {s / 2 - 1, s / 2 - 1}, 1, cv::Scalar(235, 235, 240, 255), cv::FILLED,
             cv::LINE_AA);
  return out;
}

// Open scissors, pointing right.
cv::Mat scissors(const DrawContext&) {
  // The coordinates below are plain pixels for this 44 by 28 canvas and do not follow w and h.
  const int w = 44, h = 28;
  cv::Mat out(h, w, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  const cv::Scalar steel(170, 170, 175, 255), handle(40, 40, 200, 255);
  cv::line(out, {14, 9}, {42, 17}, steel, 3, cv::LINE_AA);
  cv::line(out, {14, 19}, {42, 11}, steel, 3, cv::LINE_AA);
  cv::circle(out, {8, 7}, 5, handle, 3, cv::LINE_AA);
  cv::circle(out, {8, 21}, 5, handle, 3, cv::LINE_AA);
  cv::circle(out, {24, 14}, 2, cv::Scalar(60, 60, 60, 255), cv::FILLED, cv::LINE_AA);
  return out;
}

// A soft round stamp for shape painting: a disc with a bristly rim.
cv::Mat brush_stamp(const DrawContext&) {
  const int s = 64;
  const int centre = s / 2;
  cv::Mat out(s, s, CV_8UC1, cv::Scalar(0));
  cv::circle(out, {centre, centre}, centre - 6, cv::Scalar(255), cv::FILLED, cv::LINE_AA);
  cv::RNG rng(31);
  for (int i = 0; i < 60; ++i) {
    const double a = rng.uniform(0.0, 2 * kPi);
    const double r = centre - 6;
    // With a disc radius of 26, bristles run from about 21 to 30 pixels from the centre, still
    // inside the 64-pixel square. They start within the disc and overwrite its white with grey, so
    // the rim is uneven on both sides.
    const cv::Point from(cvRound(centre + r * 0.8 * std::cos(a)),
                         cvRound(centre + r * 0.8 * std::sin(a)));
    const cv::Point to(cvRound(centre + (r + 4) * std::cos(a)),
                       cvRound(centre + (r + 4) * std::sin(a)));
    cv::line(out, from, to, cv::Scalar(rng.uniform(120, 255)), 1, cv::LINE_AA);
  }
  cv::GaussianBlur(out, out, cv::Size(), 0.8);
  return out;
}

// Video tape: soft horizontal bands that wobble the picture sideways.
cv::Mat tape_wobble(const DrawContext&) {
  const cv::Size size(256, 256);
  cv::Mat out(size, CV_8UC3);
  // One column of noise gives one value per row, so each band stays level right across.
  const cv::Mat n = kit::noise(cv::Size(1, size.height), 40, 3, 41);
  for (int y = 0; y < size.height; ++y) {
    const double v = 128 + 60 * std::sin(y * 0.05) + n.at<float>(y, 0);
    out.row(y).setTo(cv::Scalar::all(std::clamp(v, 0.0, 255.0)));
  }
  return out;
}

// Scan lines: every third row darker.
cv::Mat scan_lines(const DrawContext&) {
  // The dark rows repeat every 3 and the tile is 6 high, so stacked copies keep an even spacing.
  cv::Mat out(6, 6, CV_8UC3, cv::Scalar::all(255));
  out.row(2).setTo(cv::Scalar::all(170));
  out.row(5).setTo(cv::Scalar::all(170));
  return out;
}

// Tape noise: grey snow with a few bright streaks, mid grey on average.
cv::Mat tape_noise(const DrawContext&) {
  const cv::Size size(320, 240);
  cv::Mat n = kit::noise(size, 28, 0.6, 51);
  cv::Mat out = tinted(n, cv::Scalar::all(128));
  cv::RNG rng(52);
  for (int i = 0; i < 14; ++i) {
    const int y = rng.uniform(0, size.height);
    const int x = rng.uniform(0, size.width);
    // A streak may run past the right edge; cv::line clips it.
    cv::line(out, {x, y}, {x + rng.uniform(20, 120), y}, cv::Scalar::all(230), 1, cv::LINE_AA);
  }
  return out;
}

// Hammered glass: mid grey with soft dimples, so that Hardlight over it keeps the panes' colours.
cv::Mat glass_texture(const DrawContext&) {
  const cv::Size size(512, 512);
  cv::Mat dimples = kit::noise(size, 60, 5, 61) + kit::noise(size, 8, 0.8, 62);
  return tinted(dimples, cv::Scalar::all(128));
}

// Plaster: mid grey with a fine grain, neutral under a grain merge.
cv::Mat plaster_texture(const DrawContext&) {
  const cv::Size size(400, 400);
  return tinted(kit::noise(size, 12, 0.8, 71) + kit::noise(size, 10, 4, 72), cv::Scalar::all(128));
}

// A soft pastel wash for sprites to be scattered over.
cv::Mat pastel_wash(const DrawContext& context) {
  // An empty photo size falls back to 640 by 480, which also avoids dividing by zero below.
  const cv::Size size = context.photo.area() > 0 ? context.photo : cv::Size(640, 480);
  cv::Mat wash(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const double t = static_cast<double>(x) / size.width,
                   u = static_cast<double>(y) / size.height;
      wash.at<cv::Vec3b>(y, x) =
          cv::Vec3b(cv::saturate_cast<uchar>(235 - 25 * u), cv::saturate_cast<uchar>(225 + 20 * t),
                    cv::saturate_cast<uchar>(240 - 10 * t * u));
    }
  }
  cv::Mat n = kit::noise(size, 6, 2, 81);
  // With a base of 0, negative offsets clip to 0 on conversion: -5 becomes 0 and 5 stays 5. The
  // grain therefore only lightens the wash.
  cv::Mat out = tinted(n, cv::Scalar::all(0));
  return wash + out;
}

}  // namespace

void add_shapes_drawings(Drawings& drawings) {
  drawings.add("sketch_paper", sketch_paper);
  drawings.add("wood_board", wood_board);
  drawings.add("nail", nail);
  drawings.add("scissors", scissors);
  drawings.add("brush_stamp", brush_stamp);
  drawings.add("tape_wobble", tape_wobble);
  drawings.add("scan_lines", scan_lines);
  drawings.add("tape_noise", tape_noise);
  drawings.add("glass_texture", glass_texture);
  drawings.add("plaster_texture", plaster_texture);
  drawings.add("pastel_wash", pastel_wash);
  const struct {
    const char* name;
    const char* shape;
    cv::Scalar colour;
  } sprites[] = {
      {"sprite_red_heart", "heart", {60, 40, 225}},
      {"sprite_gold_star", "star", {40, 200, 250}},
      {"sprite_blue_drop", "drop", {220, 140, 40}},
      {"sprite_green_leaf", "leaf", {60, 170, 70}},
      {"sprite_pink_flower", "flower", {190, 110, 240}},
  };
  for (const auto& s : sprites) {
    // The lambda keeps its own copies, because `s` refers to a local array that is gone once this
    // function returns.
    const std::string shape = s.shape;
    const cv::Scalar colour = s.colour;
    drawings.add(
        s.name, [shape, colour](const DrawContext&) { return coloured_sprite(shape, 40, colour); });
  }
  // Leaf, drop and flower are offered only as sprites. Circle has no branch of its own in outline
  // and relies on the fallback.
  for (const char* shape : {"circle", "heart", "triangle", "star", "square", "rhombus"}) {
    const std::string name = shape;
    drawings.add("stencil_" + name, [name](const DrawContext&) { return stencil(name, 400); });
  }
}

}  // namespace host
