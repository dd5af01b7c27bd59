// A spiral sketchbook, a pencilled park with a lamp post, skin with a sleeve, a newspaper page
// with an ad box, and a suit the person's head rises from.
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using efx::CutOutScene;
using namespace efx::scenes;

cv::Size canvas_of(const CutOutScene& scene, const DrawContext& context) {
  return kit::pixels(scene.canvas.at(context.preset));
}

cv::Mat sketchbook(const DrawContext& context) {
  const cv::Size size = canvas_of(kSketchbook, context);
  cv::Mat page = kit::paper(size, cv::Scalar(225, 240, 248), 0);
  const int ring = std::max(3, size.width / 50);
  for (int y = ring * 2; y < size.height - ring; y += ring * 3) {
    cv::circle(page, {ring * 2, y}, ring, cv::Scalar(90, 90, 95), std::max(1, ring / 3),
               cv::LINE_AA);
  }
  kit::vignette(page, 0.15);
  return page;
}

// A lamp post at the right, in front of the drawn person.
void lamp_post(cv::Mat& img, cv::Size size, cv::Scalar colour) {
  const int x = size.width * 80 / 100;
  const int w = std::max(2, size.width / 60);
  cv::rectangle(img, cv::Rect(x, size.height * 25 / 100, w, size.height * 75 / 100), colour, -1);
  cv::circle(img, {x + w / 2, size.height * 24 / 100}, w * 2, colour, -1, cv::LINE_AA);
}

cv::Mat park(const DrawContext& context) {
  const cv::Size size = canvas_of(kSketchLost, context);
  cv::Mat scene = kit::paper(size, cv::Scalar(215, 225, 230), 0);
  const int horizon = kit::pixel(kSketchLost.anchor.at(context.preset)).y * 80 / 100;
  cv::line(scene, {0, horizon}, {size.width, horizon}, cv::Scalar(120, 120, 120),
           std::max(1, size.width / 400), cv::LINE_AA);
  for (int i = 0; i < 6; ++i) {
    const cv::Point tree(size.width * (8 + i * 17) / 100, horizon);
    cv::line(scene, tree, tree - cv::Point(0, size.height / 10), cv::Scalar(110, 110, 110),
             std::max(1, size.width / 300), cv::LINE_AA);
    cv::circle(scene, tree - cv::Point(0, size.height / 8), size.width / 25,
               cv::Scalar(140, 150, 145), std::max(1, size.width / 400), cv::LINE_AA);
  }
  lamp_post(scene, size, cv::Scalar(70, 70, 75));
  return scene;
}

cv::Mat park_mask(const DrawContext& context) {
  const cv::Size size = canvas_of(kSketchLost, context);
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  lamp_post(mask, size, cv::Scalar::all(255));
  return mask;
}

// A sleeve across the bottom of the skin.
std::vector<cv::Point> sleeve_of(cv::Size size) {
  return {{0, size.height * 88 / 100},
          {size.width, size.height * 80 / 100},
          {size.width, size.height},
          {0, size.height}};
}

cv::Mat skin(const CutOutScene& scene, const DrawContext& context) {
  const cv::Size size = canvas_of(scene, context);
  cv::Mat out = kit::skin(size);
  kit::vignette(out, 0.25);
  const cv::Mat cloth = kit::cloth(size, cv::Scalar(110, 60, 40), std::max(3, size.width / 250));
  cv::Mat sleeve(size, CV_8UC1, cv::Scalar(0));
  kit::polygon(sleeve, sleeve_of(size), cv::Scalar(255));
  cloth.copyTo(out, sleeve);
  return out;
}

cv::Mat skin_mask(const CutOutScene& scene, const DrawContext& context) {
  const cv::Size size = canvas_of(scene, context);
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, sleeve_of(size));
  return mask;
}

// The ad's box on the page, around the picture's anchor.
cv::Rect ad_of(const DrawContext& context, cv::Size& size) {
  size = canvas_of(kNewspaperAd, context);
  const cv::Point centre = kit::pixel(kNewspaperAd.anchor.at(context.preset));
  const int side = static_cast<int>(kNewspaperAd.base.at(context.preset).w * 0.95);
  return {centre.x - side / 2, centre.y - side / 2, side, side};
}

cv::Mat newspaper_page(const DrawContext& context) {
  cv::Size size;
  const cv::Rect ad = ad_of(context, size);
  cv::Mat page = kit::paper(size, cv::Scalar(215, 228, 232), 0);
  const int line = std::max(2, size.height / 120);
  const int margin = size.width / 16;
  // A headline, then columns of text lines around the ad.
  cv::rectangle(page, cv::Rect(margin, margin, size.width - 2 * margin, line * 4),
                cv::Scalar(40, 40, 40), -1);
  const int columns = 4;
  const int column = (size.width - 2 * margin) / columns;
  cv::RNG rng(73);
  for (int c = 0; c < columns; ++c) {
    for (int y = margin + line * 7; y < size.height - margin; y += line * 2) {
      const int x = margin + c * column;
      const int w = column - line * 2 - rng.uniform(0, column / 6);
      cv::rectangle(page, cv::Rect(x, y, w, line), cv::Scalar(120, 120, 120), -1);
    }
  }
  page(ad).setTo(cv::Scalar(225, 236, 240));
  cv::rectangle(page, ad, cv::Scalar(30, 30, 30), std::max(2, line / 2));
  return page;
}

cv::Mat newspaper_mask(const DrawContext& context) {
  cv::Size size;
  const cv::Rect ad = ad_of(context, size);
  cv::Mat mask = kit::front(size);
  const int inset = std::max(2, size.height / 120);
  kit::open_rect(mask, {ad.x + inset, ad.y + inset, ad.width - 2 * inset, ad.height - 2 * inset});
  return mask;
}

// The suit: shoulders and a jacket below the head's anchor, a white collar and a tie.
void jacket(cv::Mat& img, const DrawContext& context, bool mask) {
  const cv::Size size = canvas_of(kSuit, context);
  const efx::Size base = kSuit.base.at(context.preset);
  const cv::Point neck =
      kit::pixel(kSuit.anchor.at(context.preset)) + cv::Point(0, static_cast<int>(base.h * 0.3));
  const int shoulder = static_cast<int>(base.w * 0.75);
  const int u = size.height / 20;
  const cv::Scalar dark = mask ? cv::Scalar::all(255) : cv::Scalar(60, 45, 40);
  const cv::Scalar shirt = mask ? cv::Scalar::all(255) : cv::Scalar(245, 245, 245);
  const cv::Scalar tie = mask ? cv::Scalar::all(255) : cv::Scalar(50, 40, 170);
  kit::polygon(img,
               {neck + cv::Point(-3 * u, 0),
                neck + cv::Point(3 * u, 0),
                {neck.x + shoulder, neck.y + 2 * u},
                {neck.x + shoulder * 11 / 10, size.height},
                {neck.x - shoulder * 11 / 10, size.height},
                {neck.x - shoulder, neck.y + 2 * u}},
               dark);
  kit::polygon(
      img, {neck + cv::Point(-2 * u, 0), neck + cv::Point(2 * u, 0), neck + cv::Point(0, 5 * u)},
      shirt);
  kit::polygon(img,
               {neck + cv::Point(-u / 2, u), neck + cv::Point(u / 2, u), neck + cv::Point(u, 7 * u),
                neck + cv::Point(0, 8 * u), neck + cv::Point(-u, 7 * u)},
               tie);
}

cv::Mat suit(const DrawContext& context) {
  const cv::Size size = canvas_of(kSuit, context);
  cv::Mat scene = kit::gradient(size, cv::Scalar(200, 190, 180), cv::Scalar(150, 140, 130));
  jacket(scene, context, false);
  return scene;
}

cv::Mat suit_mask(const DrawContext& context) {
  cv::Mat mask(canvas_of(kSuit, context), CV_8UC3, cv::Scalar::all(0));
  jacket(mask, context, true);
  return mask;
}

}  // namespace

void add_page_and_skin_drawings(Drawings& drawings) {
  drawings.add("sketchbook", sketchbook);
  drawings.add("park", park);
  drawings.add("park_mask", park_mask);
  drawings.add("arm", [](const DrawContext& c) { return skin(kTattoo1, c); });
  drawings.add("arm_mask", [](const DrawContext& c) { return skin_mask(kTattoo1, c); });
  drawings.add("back", [](const DrawContext& c) { return skin(kTattoo2, c); });
  drawings.add("back_mask", [](const DrawContext& c) { return skin_mask(kTattoo2, c); });
  drawings.add("ad_page", newspaper_page);
  drawings.add("ad_page_mask", newspaper_mask);
  drawings.add("suit", suit);
  drawings.add("suit_mask", suit_mask);
}

}  // namespace host
