// A greeting card on a table, an underwater scene with weed in front, a neon frame on a dark
// wall, and a gold coin on velvet.
#include <cmath>
#include <opencv2/imgproc.hpp>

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

cv::Mat card(const DrawContext& context) {
  const Card c = card_of(context);
  cv::Mat scene = kit::wood(c.size);
  kit::shadow(scene, (c.face.tl() + c.face.br()) / 2 + cv::Point(c.size.width / 60, 0),
              c.face.size() / 2, 0.4);
  kit::paper(c.face.size(), cv::Scalar(230, 240, 250), 0).copyTo(scene(c.face));
  const cv::Rect pocket(c.face.x, c.line, c.face.width, c.face.br().y - c.line);
  kit::grained(pocket.size(), cv::Scalar(150, 110, 210), 5, 1, 71).copyTo(scene(pocket));
  cv::line(scene, {pocket.x, pocket.y}, {pocket.br().x, pocket.y}, cv::Scalar(90, 60, 150),
           std::max(2, c.size.width / 300), cv::LINE_AA);
  return scene;
}

cv::Mat card_mask(const DrawContext& context) {
  const Card c = card_of(context);
  cv::Mat mask(c.size, CV_8UC3, cv::Scalar::all(0));
  kit::close_rect(mask, {c.face.x, c.line, c.face.width, c.face.br().y - c.line});
  return mask;
}

// Weed rising from the bottom left, in front of the photo.
void weed(cv::Mat& img, cv::Size size, cv::Scalar colour) {
  for (int i = 0; i < 5; ++i) {
    const int x = size.width * (4 + i * 5) / 100;
    const int top = size.height * (55 + (i % 3) * 10) / 100;
    kit::polygon(img,
                 {{x - size.width / 80, size.height},
                  {x + size.width / 60, top},
                  {x + size.width / 40, size.height}},
                 colour);
  }
}

cv::Mat underwater(const DrawContext& context) {
  const cv::Size size = kit::pixels(kFloatingUnderwater.canvas.at(context.preset));
  cv::Mat scene =
      kit::water(size, cv::Scalar(90, 60, 10), cv::Scalar(220, 190, 90), size.width / 25.0);
  weed(scene, size, cv::Scalar(60, 140, 40));
  return scene;
}

cv::Mat underwater_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(kFloatingUnderwater.canvas.at(context.preset));
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  weed(mask, size, cv::Scalar::all(255));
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

// The banknote: green paper with a border of guilloche waves and an oval window, the person
// standing on its bottom edge.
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

cv::Mat banknote(const DrawContext& context) {
  const Note n = note_of(context);
  cv::Mat scene = kit::paper(n.size, cv::Scalar(170, 200, 175), 0);
  const int thick = std::max(1, n.size.width / 900);
  for (int k = 0; k < 24; ++k) {
    std::vector<cv::Point> wave;
    for (int x = 0; x <= n.size.width; x += std::max(2, n.size.width / 300)) {
      const double y =
          n.size.height * (0.5 + 0.47 * std::sin(x * 0.012 * 1920 / n.size.height + k * 0.26));
      wave.emplace_back(x, static_cast<int>(y));
    }
    cv::polylines(scene, wave, false, cv::Scalar(90, 130, 100), thick, cv::LINE_AA);
  }
  const int border = n.size.height / 14;
  cv::rectangle(scene,
                cv::Rect(border, border, n.size.width - 2 * border, n.size.height - 2 * border),
                cv::Scalar(60, 90, 70), std::max(2, border / 6));
  cv::ellipse(scene, n.centre, n.axes, 0, 0, 360, cv::Scalar(210, 230, 215), -1, cv::LINE_AA);
  cv::ellipse(scene, n.centre, n.axes, 0, 0, 360, cv::Scalar(50, 80, 60), std::max(2, border / 4),
              cv::LINE_AA);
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
