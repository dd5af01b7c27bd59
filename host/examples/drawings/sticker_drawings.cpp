// A greeting card on a table, an underwater scene with a sandy bed and weed in front, a neon
// frame on a dark wall, a banknote and a gold coin on velvet.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using namespace efx::scenes;

// The card's face and the pocket in front of it, below the line the sticker stands on.
struct Card {
  cv::Size size;
  cv::Rect face;
  int line;
};

Card card_of(const DrawContext& context) {
  const cv::Size size = kit::pixels(kCard.canvas.at(context.preset));
  const cv::Point line = kit::pixel(kCard.anchor.at(context.preset));
  const int w = size.width * 62 / 100;
  return {size, {line.x - w / 2, size.height / 10, w, size.height * 82 / 100}, line.y};
}

// The pocket's top edge: scallops along the line the sticker stands on.
std::vector<cv::Point> pocket_of(const Card& c) {
  std::vector<cv::Point> pocket{{c.face.x, c.face.br().y}};
  const int bumps = 12;
  const double step = static_cast<double>(c.face.width) / bumps;
  for (int i = 0; i <= bumps * 8; ++i) {
    const double x = c.face.x + i * step / 8;
    const double y = c.line - std::abs(std::sin(CV_PI * i / 8.0)) * step * 0.3;
    pocket.emplace_back(static_cast<int>(x), static_cast<int>(y));
  }
  pocket.emplace_back(c.face.br().x, c.face.br().y);
  return pocket;
}

cv::Mat card(const DrawContext& context) {
  const Card c = card_of(context);
  cv::Mat scene = kit::wood(c.size);
  kit::shadow(scene, (c.face.tl() + c.face.br()) / 2 + cv::Point(c.size.width / 60, 0),
              c.face.size() / 2, 0.4);
  kit::paper(c.face.size(), cv::Scalar(230, 240, 250), 0).copyTo(scene(c.face));
  // A gold double rule inside the edge, and confetti over the face.
  const int rule = std::max(1, c.size.width / 400);
  const int inset = c.face.width / 30;
  cv::rectangle(scene, kit::inset(c.face, inset), cv::Scalar(60, 170, 215), rule * 2, cv::LINE_AA);
  cv::rectangle(scene,
                {c.face.x + inset * 3 / 2, c.face.y + inset * 3 / 2, c.face.width - 3 * inset,
                 c.face.height - 3 * inset},
                cv::Scalar(60, 170, 215), rule, cv::LINE_AA);
  cv::RNG rng(91);
  const cv::Scalar confetti[] = {
      {80, 80, 230}, {210, 150, 60}, {90, 200, 120}, {60, 190, 240}, {200, 90, 200}};
  for (int i = 0; i < 60; ++i) {
    const cv::Point p(rng.uniform(c.face.x + inset * 2, c.face.br().x - inset * 2),
                      rng.uniform(c.face.y + inset * 2, c.line));
    const int r = std::max(2, c.size.width / 250);
    const double a = rng.uniform(0.0, CV_PI);
    const cv::Point d(static_cast<int>(std::cos(a) * r * 1.6), static_cast<int>(std::sin(a) * r));
    cv::line(scene, p - d, p + d, confetti[i % 5], r, cv::LINE_AA);
  }
  // The pocket in front, with its scallops, a darker hem and a greeting.
  const std::vector<cv::Point> pocket = pocket_of(c);
  cv::Mat inside(c.size, CV_8UC1, cv::Scalar(0));
  kit::polygon(inside, pocket, cv::Scalar(255));
  kit::grained(c.size, cv::Scalar(150, 110, 210), 5, 1, 71).copyTo(scene, inside);
  cv::polylines(scene, std::vector<std::vector<cv::Point>>{pocket}, false, cv::Scalar(90, 60, 150),
                std::max(2, c.size.width / 300), cv::LINE_AA);
  const double scale = (c.face.br().y - c.line) / 60.0;
  const int stroke = std::max(1, static_cast<int>(scale * 1.5));
  int base = 0;
  const std::string greeting = "Greetings";
  const cv::Size text =
      cv::getTextSize(greeting, cv::FONT_HERSHEY_SCRIPT_COMPLEX, scale, stroke, &base);
  cv::putText(scene, greeting,
              {c.face.x + c.face.width / 2 - text.width / 2,
               (c.line + c.face.br().y) / 2 + text.height / 2},
              cv::FONT_HERSHEY_SCRIPT_COMPLEX, scale, cv::Scalar(245, 240, 250), stroke,
              cv::LINE_AA);
  return scene;
}

cv::Mat card_mask(const DrawContext& context) {
  const Card c = card_of(context);
  cv::Mat mask(c.size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, pocket_of(c));
  return mask;
}

// Under water: light falling in rays from the surface, bubbles, a sandy bed sloping along the
// lower edge of the photo's quad so that it hides that edge, and weed waving in front.
struct Seabed {
  cv::Size size;
  std::vector<cv::Point> sand;
};

Seabed seabed_of(const DrawContext& context) {
  const cv::Size size = kit::pixels(kFloatingUnderwater.canvas.at(context.preset));
  const double s = size.width / kFloatingUnderwater.canvas.hd.w;
  const cv::Point left = kit::pixel(kFloatingUnderwaterQuad.bl, s);
  const cv::Point right = kit::pixel(kFloatingUnderwaterQuad.br, s);
  // The bed's top runs along the quad's lower edge, a little above it.
  const double slope = static_cast<double>(right.y - left.y) / std::max(1, right.x - left.x);
  const double lift = size.height * 0.05;
  auto y_at = [&](double x) { return left.y - lift + slope * (x - left.x); };
  std::vector<cv::Point> sand{{0, size.height}};
  for (int i = 0; i <= 32; ++i) {
    const double x = size.width * i / 32.0;
    const double dune = size.height * 0.012 * std::sin(i * 0.9);
    sand.emplace_back(static_cast<int>(x), static_cast<int>(y_at(x) + dune));
  }
  sand.emplace_back(size.width, size.height);
  return {size, sand};
}

// Strands of weed from the bed, at the left and the right, in `colour`.
void weed(cv::Mat& img, const Seabed& bed, cv::Scalar colour) {
  const cv::Size size = bed.size;
  const int thick = std::max(2, size.width / 110);
  for (int i = 0; i < 9; ++i) {
    const double x0 = size.width * (i < 5 ? 0.02 + i * 0.035 : 0.84 + (i - 5) * 0.04);
    const double height = size.height * (0.35 + 0.12 * ((i * 7) % 4));
    std::vector<cv::Point> strand;
    for (int k = 0; k <= 16; ++k) {
      const double t = k / 16.0;
      const double sway = size.width * 0.025 * std::sin(t * 5 + i) * t;
      strand.emplace_back(static_cast<int>(x0 + sway), static_cast<int>(size.height - t * height));
    }
    for (size_t k = 1; k < strand.size(); ++k) {
      const int w = std::max(1, static_cast<int>(thick * (1.0 - 0.8 * k / strand.size())));
      cv::line(img, strand[k - 1], strand[k], colour, w, cv::LINE_AA);
    }
  }
}

cv::Mat underwater(const DrawContext& context) {
  const Seabed bed = seabed_of(context);
  const cv::Size size = bed.size;
  cv::Mat scene =
      kit::water(size, cv::Scalar(90, 60, 10), cv::Scalar(220, 190, 90), size.width / 25.0);
  // Rays of light from the surface, soft and slanted.
  cv::Mat rays(size, CV_8UC3, cv::Scalar::all(0));
  for (int i = 0; i < 6; ++i) {
    const int x = size.width * (10 + i * 16) / 100;
    kit::polygon(rays,
                 {{x, 0},
                  {x + size.width / 25, 0},
                  {x + size.width / 8, size.height},
                  {x + size.width / 14, size.height}},
                 cv::Scalar(40, 40, 30));
  }
  cv::GaussianBlur(rays, rays, cv::Size(), size.width / 120.0);
  scene += rays;
  // Bubbles rising on the right.
  cv::RNG rng(89);
  for (int i = 0; i < 14; ++i) {
    const cv::Point c(rng.uniform(size.width * 70 / 100, size.width * 95 / 100),
                      rng.uniform(size.height / 20, size.height * 70 / 100));
    const int r = rng.uniform(std::max(2, size.width / 300), std::max(3, size.width / 90));
    cv::circle(scene, c, r, cv::Scalar(240, 230, 200), std::max(1, r / 4), cv::LINE_AA);
  }
  cv::Mat sand = kit::gradient(size, cv::Scalar(165, 185, 180), cv::Scalar(105, 125, 125));
  cv::addWeighted(sand, 1, kit::grained(size, cv::Scalar::all(128), 9, 0.8, 87), 1, -128, sand);
  cv::Mat bed_area(size, CV_8UC1, cv::Scalar(0));
  kit::polygon(bed_area, bed.sand, cv::Scalar(255));
  sand.copyTo(scene, bed_area);
  weed(scene, bed, cv::Scalar(60, 140, 40));
  return scene;
}

cv::Mat underwater_mask(const DrawContext& context) {
  const Seabed bed = seabed_of(context);
  cv::Mat mask(bed.size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, bed.sand);
  weed(mask, bed, cv::Scalar::all(255));
  return mask;
}

// The neon tube: a rounded frame around the person's box.
void tube(cv::Mat& img, const DrawContext& context, cv::Scalar colour, double width) {
  const cv::Size size = kit::pixels(kNeonFrame.canvas.at(context.preset));
  const cv::Point centre = kit::pixel(kNeonFrame.anchor.at(context.preset));
  const int w = static_cast<int>(kNeonFrame.base.at(context.preset).w * 0.8);
  const int h = size.height * 80 / 100;
  cv::rectangle(img, cv::Rect(centre.x - w / 2, centre.y - h / 2, w, h), colour,
                std::max(2, static_cast<int>(width)), cv::LINE_AA);
}

cv::Mat neon(const DrawContext& context) {
  const cv::Size size = kit::pixels(kNeonFrame.canvas.at(context.preset));
  cv::Mat scene = kit::bricks(size, size.height / 24.0);
  scene.convertTo(scene, CV_8UC3, 0.35);
  cv::Mat glow(size, CV_8UC3, cv::Scalar::all(0));
  tube(glow, context, cv::Scalar(200, 60, 255), size.width / 40.0);
  cv::GaussianBlur(glow, glow, cv::Size(), size.width / 80.0);
  scene += glow;
  tube(scene, context, cv::Scalar(235, 200, 255), size.width / 160.0);
  return scene;
}

cv::Mat neon_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(kNeonFrame.canvas.at(context.preset));
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  tube(mask, context, cv::Scalar::all(255), size.width / 160.0);
  return mask;
}

// The banknote: pale paper in a dark green border of guilloche waves, a seal and a value in
// the corners, and an oval portrait frame around the person's feet, its ground pale paper under
// fine hatching, so that the dark engraving of the person stands out of it.
struct Note {
  cv::Size size;
  cv::Point centre;
  cv::Size axes;
};

Note note_of(const DrawContext& context) {
  const cv::Size size = kit::pixels(kDollar.canvas.at(context.preset));
  const cv::Point feet = kit::pixel(kDollar.anchor.at(context.preset));
  return {size, {feet.x, size.height / 2}, {size.width * 22 / 100, size.height * 42 / 100}};
}

// Waves that cross each other within `box`, light on the dark band.
void guilloche(cv::Mat& img, cv::Rect box, cv::Scalar colour, int thick, double phase) {
  const double period = std::max(8.0, box.height * 1.6);
  for (int k = 0; k < 6; ++k) {
    std::vector<cv::Point> wave;
    for (int x = box.x; x <= box.br().x; x += std::max(1, box.height / 10)) {
      const double y =
          box.y + box.height * (0.5 + 0.42 * std::sin((x / period + k / 6.0) * 2 * CV_PI + phase));
      wave.emplace_back(x, static_cast<int>(y));
    }
    cv::polylines(img, wave, false, colour, thick, cv::LINE_AA);
  }
}

// A rosette: rings of petals around a centre, as a note's seal.
void rosette(cv::Mat& img, cv::Point centre, double radius, cv::Scalar ink, int thick) {
  cv::circle(img, centre, static_cast<int>(radius), ink, thick * 2, cv::LINE_AA);
  for (int i = 0; i < 36; ++i) {
    const double a = i * CV_PI / 18;
    const cv::Point c = centre + cv::Point(static_cast<int>(std::cos(a) * radius * 0.55),
                                           static_cast<int>(std::sin(a) * radius * 0.55));
    cv::circle(img, c, static_cast<int>(radius * 0.38), ink, thick, cv::LINE_AA);
  }
}

void value(cv::Mat& img, cv::Point centre, double height, cv::Scalar ink) {
  const double scale = height / 22;
  const int thick = std::max(1, static_cast<int>(height / 9));
  int base = 0;
  const cv::Size text = cv::getTextSize("100", cv::FONT_HERSHEY_TRIPLEX, scale, thick, &base);
  cv::putText(img, "100", centre + cv::Point(-text.width / 2, text.height / 2),
              cv::FONT_HERSHEY_TRIPLEX, scale, ink, thick, cv::LINE_AA);
}

cv::Mat banknote(const DrawContext& context) {
  const Note n = note_of(context);
  const cv::Size size = n.size;
  const cv::Scalar ink(55, 85, 50);
  const cv::Scalar light(185, 215, 195);
  cv::Mat scene = kit::paper(size, cv::Scalar(200, 226, 220), 0);
  const int thick = std::max(1, size.width / 1100);
  // Fine waves across the paper, faint.
  for (int k = 0; k < 30; ++k) {
    std::vector<cv::Point> wave;
    for (int x = 0; x <= size.width; x += std::max(2, size.width / 300)) {
      const double y =
          size.height * (0.5 + 0.46 * std::sin(x * 0.009 * 1920 / size.height + k * 0.21));
      wave.emplace_back(x, static_cast<int>(y));
    }
    cv::polylines(scene, wave, false, cv::Scalar(160, 195, 175), thick, cv::LINE_AA);
  }
  // The border: a dark band with its guilloche, framed by thin rules.
  const int edge = size.height / 30;
  const int band = size.height / 13;
  const cv::Rect outer(edge, edge, size.width - 2 * edge, size.height - 2 * edge);
  const cv::Rect inner(edge + band, edge + band, outer.width - 2 * band, outer.height - 2 * band);
  cv::Mat frame(size, CV_8UC1, cv::Scalar(0));
  cv::rectangle(frame, outer, cv::Scalar(255), -1);
  cv::rectangle(frame, inner, cv::Scalar(0), -1);
  scene.setTo(ink, frame);
  for (const cv::Rect strip : {cv::Rect(outer.x, outer.y, outer.width, band),
                               cv::Rect(outer.x, inner.br().y, outer.width, band)}) {
    guilloche(scene, strip, light, thick, 0);
    guilloche(scene, strip, light, thick, CV_PI);
  }
  for (const cv::Rect strip : {cv::Rect(outer.x, inner.y, band, inner.height),
                               cv::Rect(inner.br().x, inner.y, band, inner.height)}) {
    cv::Mat side;
    cv::rotate(scene(strip), side, cv::ROTATE_90_CLOCKWISE);
    guilloche(side, {0, 0, side.cols, side.rows}, light, thick, 0);
    guilloche(side, {0, 0, side.cols, side.rows}, light, thick, CV_PI);
    cv::rotate(side, scene(strip), cv::ROTATE_90_COUNTERCLOCKWISE);
  }
  cv::rectangle(scene, inner, ink, std::max(2, thick * 2), cv::LINE_AA);
  // Corner values and the seals left and right of the portrait.
  const int corner = band * 3 / 2;
  for (const cv::Point c :
       {inner.tl() + cv::Point(corner, corner), cv::Point(inner.br().x - corner, inner.y + corner),
        cv::Point(inner.x + corner, inner.br().y - corner),
        inner.br() - cv::Point(corner, corner)}) {
    cv::circle(scene, c, band, ink, -1, cv::LINE_AA);
    value(scene, c, band * 0.7, light);
  }
  rosette(scene, {n.centre.x - n.axes.width * 8 / 5, n.centre.y}, size.height * 0.14, ink,
          std::max(1, thick));
  value(scene, {n.centre.x + n.axes.width * 8 / 5, n.centre.y}, size.height * 0.11, ink);
  // The portrait's ground: pale paper, finely hatched, then the oval's double rule.
  cv::Mat ground = kit::paper(size, cv::Scalar(215, 236, 230), 0);
  const int pitch = std::max(3, size.height / 150);
  for (int y = 0; y < size.height; y += pitch) {
    cv::line(ground, {0, y}, {size.width, y}, cv::Scalar(150, 185, 165), 1, cv::LINE_AA);
  }
  cv::Mat oval(size, CV_8UC1, cv::Scalar(0));
  cv::ellipse(oval, n.centre, n.axes, 0, 0, 360, cv::Scalar(255), -1, cv::LINE_AA);
  ground.copyTo(scene, oval);
  const int rule = std::max(2, band / 5);
  cv::ellipse(scene, n.centre, n.axes + cv::Size(rule * 2, rule * 2), 0, 0, 360, ink, rule,
              cv::LINE_AA);
  cv::ellipse(scene, n.centre, n.axes, 0, 0, 360, cv::Scalar(30, 50, 35), rule, cv::LINE_AA);
  return scene;
}

cv::Mat banknote_mask(const DrawContext& context) {
  const Note n = note_of(context);
  cv::Mat mask = kit::front(n.size);
  cv::ellipse(mask, n.centre, n.axes - cv::Size(2, 2), 0, 0, 360, cv::Scalar::all(0), -1,
              cv::LINE_AA);
  return mask;
}

// The coin: a gold disc with a rim, the person pressed into its middle.
struct Coin {
  cv::Size size;
  cv::Point centre;
  double radius;
};

Coin coin_of(const DrawContext& context) {
  const cv::Size size = kit::pixels(kCoin.canvas.at(context.preset));
  return {size, kit::pixel(kCoin.anchor.at(context.preset)), size.width * 0.46};
}

cv::Mat coin(const DrawContext& context) {
  const Coin c = coin_of(context);
  cv::Mat scene = kit::cloth(c.size, cv::Scalar(50, 20, 90), std::max(3, c.size.width / 250));
  kit::shadow(scene, c.centre + cv::Point(c.size.width / 50, c.size.width / 50),
              {static_cast<int>(c.radius), static_cast<int>(c.radius)}, 0.5);
  kit::radial(scene, c.centre, c.radius, cv::Scalar(120, 215, 245), cv::Scalar(30, 120, 170));
  kit::radial(scene, c.centre, c.radius * 0.86, cv::Scalar(150, 225, 250),
              cv::Scalar(70, 170, 215));
  return scene;
}

cv::Mat coin_mask(const DrawContext& context) {
  const Coin c = coin_of(context);
  cv::Mat mask = kit::front(c.size);
  kit::open_disc(mask, c.centre, c.radius * 0.84);
  return mask;
}

}  // namespace

void add_sticker_drawings(Drawings& drawings) {
  drawings.add("card", card);
  drawings.add("card_mask", card_mask);
  drawings.add("underwater", underwater);
  drawings.add("underwater_mask", underwater_mask);
  drawings.add("neon", neon);
  drawings.add("neon_mask", neon_mask);
  drawings.add("banknote", banknote);
  drawings.add("banknote_mask", banknote_mask);
  drawings.add("coin", coin);
  drawings.add("coin_mask", coin_mask);
}

}  // namespace host
