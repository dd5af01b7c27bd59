// A spiral sketchbook, a pencilled park with a lamp post, an arm and a back for tattoos, a
// newspaper page with an ad box, and a suit the person's head rises from.
#include <algorithm>
#include <cmath>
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

// A hedge drawn in pencil across the park, its top just above the line the person stands
// on, so that the drawing's lower edge stands behind it.
std::vector<cv::Point> hedge_of(cv::Size size, int line) {
  const int top = line - size.height / 70;
  const int bottom = line + size.height / 9;
  std::vector<cv::Point> hedge{{0, bottom}};
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    const double bump = std::abs(std::sin(t * CV_PI * 14)) * size.height / 90.0;
    hedge.emplace_back(static_cast<int>(t * size.width), static_cast<int>(top - bump));
  }
  hedge.emplace_back(size.width, bottom);
  return hedge;
}

cv::Mat park(const DrawContext& context) {
  const cv::Size size = canvas_of(kSketchLost, context);
  cv::Mat scene = kit::paper(size, cv::Scalar(215, 225, 230), 0);
  const int line = kit::pixel(kSketchLost.anchor.at(context.preset)).y;
  const int horizon = line * 80 / 100;
  const cv::Scalar pencil(110, 110, 110);
  const int thin = std::max(1, size.width / 400);
  cv::line(scene, {0, horizon}, {size.width, horizon}, cv::Scalar(120, 120, 120), thin,
           cv::LINE_AA);
  for (int i = 0; i < 6; ++i) {
    const cv::Point tree(size.width * (8 + i * 17) / 100, horizon);
    cv::line(scene, tree, tree - cv::Point(0, size.height / 10), pencil,
             std::max(1, size.width / 300), cv::LINE_AA);
    cv::circle(scene, tree - cv::Point(0, size.height / 8), size.width / 25,
               cv::Scalar(140, 150, 145), thin, cv::LINE_AA);
  }
  // The hedge: pale, outlined, scribbled with short strokes; a path runs from it towards us.
  const std::vector<cv::Point> hedge = hedge_of(size, line);
  kit::polygon(scene, hedge, cv::Scalar(200, 212, 215));
  cv::polylines(scene, std::vector<std::vector<cv::Point>>{hedge}, true, pencil, thin, cv::LINE_AA);
  cv::RNG rng(97);
  const int bottom = hedge.front().y;
  for (int i = 0; i < 220; ++i) {
    const cv::Point p(rng.uniform(0, size.width), rng.uniform(line, bottom - size.height / 80));
    const cv::Point d(size.width / 120, -size.height / 160);
    cv::line(scene, p, p + d, cv::Scalar(150, 155, 155), thin, cv::LINE_AA);
  }
  for (int side : {-1, 1}) {
    cv::line(scene, {size.width / 2 + side * size.width / 14, bottom},
             {size.width / 2 + side * size.width / 3, size.height}, pencil, thin, cv::LINE_AA);
  }
  lamp_post(scene, size, cv::Scalar(70, 70, 75));
  return scene;
}

cv::Mat park_mask(const DrawContext& context) {
  const cv::Size size = canvas_of(kSketchLost, context);
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  const int line = kit::pixel(kSketchLost.anchor.at(context.preset)).y;
  kit::close_polygon(mask, hedge_of(size, line));
  lamp_post(mask, size, cv::Scalar::all(255));
  return mask;
}

// Bodies for the tattoos: an upper arm with a rolled-up sleeve, and a lower back above the
// waistband of a pair of jeans. Each is a band of skin between a left and a right edge that
// change down the picture, shaded round like a limb; what lies outside it stands in front.
struct Body {
  cv::Size size;
  std::vector<cv::Point> left, right;  // the skin's edges, top to bottom
  std::vector<cv::Point> cover;        // the sleeve or the waistband
  bool spine = false;
};

std::vector<cv::Point> outline(const Body& body) {
  std::vector<cv::Point> all = body.left;
  all.insert(all.end(), body.right.rbegin(), body.right.rend());
  return all;
}

// Edges sampled down the height from share-of-width functions.
template <class L, class R>
void edges(Body& body, L left, R right) {
  const int steps = 24;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    const int y = static_cast<int>(t * body.size.height);
    body.left.emplace_back(static_cast<int>(left(t) * body.size.width), y);
    body.right.emplace_back(static_cast<int>(right(t) * body.size.width), y);
  }
}

Body arm_of(const DrawContext& context) {
  Body body{canvas_of(kTattoo1, context), {}, {}, {}};
  // A little wider at the shoulder, bending gently towards the elbow.
  edges(
      body, [](double t) { return 0.15 + 0.06 * t + 0.02 * std::sin(t * 3); },
      [](double t) { return 0.86 - 0.1 * t + 0.02 * std::sin(t * 3); });
  const cv::Size s = body.size;
  const int hem = s.height * 12 / 100;
  body.cover = {{0, 0}, {s.width, 0}, {s.width, hem}};
  for (int i = 8; i >= 0; --i) {
    const double t = i / 8.0;
    body.cover.emplace_back(static_cast<int>(s.width * t),
                            hem + static_cast<int>(s.height * 0.03 * std::sin(t * CV_PI)));
  }
  return body;
}

Body back_of(const DrawContext& context) {
  Body body{canvas_of(kTattoo2, context), {}, {}, {}, true};
  // Broad below the shoulder blades, narrowing to the waist, widening again to the hips.
  edges(
      body, [](double t) { return 0.1 + 0.08 * std::sin(t * 2.2) - 0.02 * t; },
      [](double t) { return 0.9 - 0.08 * std::sin(t * 2.2) + 0.02 * t; });
  // The waistband crosses below the tattoo's middle, so that its lower edge tucks in.
  const cv::Point anchor = kit::pixel(kTattoo2.anchor.at(context.preset));
  const int band = anchor.y + static_cast<int>(kTattoo2.base.at(context.preset).h * 0.42);
  const cv::Size s = body.size;
  body.cover = {{0, band + s.height / 50},
                {s.width / 2, band},
                {s.width, band + s.height / 50},
                {s.width, s.height},
                {0, s.height}};
  return body;
}

cv::Mat body_scene(const Body& body, cv::Scalar cover_colour) {
  const cv::Size size = body.size;
  cv::Mat out = kit::gradient(size, cv::Scalar(70, 62, 58), cv::Scalar(40, 36, 34));
  cv::Mat skin = kit::skin(size);
  // Round shading: full light a little left of the middle, falling off to the edges.
  cv::Mat light(size, CV_32FC3);
  for (int y = 0; y < size.height; ++y) {
    // The edges between their samples, so that the shading runs smoothly down.
    const double at = static_cast<double>(y) * (body.left.size() - 1) / size.height;
    const size_t i = std::min(body.left.size() - 2, static_cast<size_t>(at));
    const double k = at - static_cast<double>(i);
    const double l = body.left[i].x * (1 - k) + body.left[i + 1].x * k;
    const double r = body.right[i].x * (1 - k) + body.right[i + 1].x * k;
    auto* row = light.ptr<cv::Vec3f>(y);
    for (int x = 0; x < size.width; ++x) {
      const double t = std::clamp((x - l) / std::max(1.0, r - l), 0.0, 1.0);
      double v = 0.55 + 0.5 * std::pow(std::sin(CV_PI * std::clamp(t * 1.08, 0.0, 1.0)), 0.7);
      if (body.spine) {
        v -= 0.12 * std::exp(-std::pow((t - 0.5) / 0.025, 2));  // the groove of the spine
      }
      row[x] = cv::Vec3f::all(static_cast<float>(std::min(1.0, v)));
    }
  }
  cv::Mat f;
  skin.convertTo(f, CV_32FC3);
  cv::multiply(f, light, f);
  f.convertTo(skin, CV_8UC3);
  cv::Mat inside(size, CV_8UC1, cv::Scalar(0));
  kit::polygon(inside, outline(body), cv::Scalar(255));
  skin.copyTo(out, inside);
  cv::Mat cover(size, CV_8UC1, cv::Scalar(0));
  kit::polygon(cover, body.cover, cv::Scalar(255));
  kit::shadow(out, {size.width / 2, body.cover[1].y}, {size.width / 2, size.height / 60}, 0.35);
  kit::cloth(size, cover_colour, std::max(3, size.width / 250)).copyTo(out, cover);
  return out;
}

cv::Mat body_mask(const Body& body) {
  cv::Mat mask = kit::front(body.size);
  kit::open_polygon(mask, outline(body));
  kit::close_polygon(mask, body.cover);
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
  kit::open_rect(mask, kit::inset(ad, inset));
  return mask;
}

// The suit: a jacket whose collar sits just below the chin of a head-and-shoulders photo
// centred on the anchor, with a white shirt and a tie. Its shoulders are wider than the
// person's box, so that the person's own clothes stay behind it; only the head and the neck
// between the collar's points show. It follows the example's `zoom`.
struct Jacket {
  cv::Size size;
  cv::Point neck;  // the middle of the collar line
  double b;        // the person's box, pixels
};

Jacket jacket_of(const DrawContext& context) {
  const double box = kSuit.base.at(context.preset).w * context.number("zoom", 1);
  const cv::Point anchor = kit::pixel(kSuit.anchor.at(context.preset));
  return {canvas_of(kSuit, context), anchor - cv::Point(0, static_cast<int>(box * 0.15)), box};
}

cv::Point at(const Jacket& j, double x, double y) {
  return j.neck + cv::Point(static_cast<int>(x * j.b), static_cast<int>(y * j.b));
}

std::vector<cv::Point> jacket_outline(const Jacket& j) {
  const int h = j.size.height - j.neck.y;
  return {at(j, -0.15, 0),
          at(j, 0.15, 0),
          at(j, 0.5, 0.08),
          at(j, 0.66, 0.2),
          {at(j, 0.72, 0).x, j.neck.y + h},
          {at(j, -0.72, 0).x, j.neck.y + h},
          at(j, -0.66, 0.2),
          at(j, -0.5, 0.08)};
}

// The opening between the collar's points where the person's neck shows.
std::vector<cv::Point> neck_opening(const Jacket& j) {
  return {at(j, -0.1, -0.02), at(j, 0.1, -0.02), at(j, 0.03, 0.1), at(j, -0.03, 0.1)};
}

cv::Mat suit(const DrawContext& context) {
  const Jacket j = jacket_of(context);
  cv::Mat scene = kit::gradient(j.size, cv::Scalar(170, 160, 150), cv::Scalar(110, 100, 95));
  // A soft light on the wall behind the head.
  kit::shadow(scene, j.neck, {static_cast<int>(j.b * 1.3), static_cast<int>(j.b * 1.1)}, -0.3);
  kit::vignette(scene, 0.3);
  const int line = std::max(1, static_cast<int>(j.b / 120));
  const cv::Scalar cloth(62, 48, 42);
  const cv::Scalar seam(40, 30, 26);
  cv::Mat jacket_cloth = kit::cloth(j.size, cloth, std::max(3.0, j.b / 90));
  cv::Mat inside(j.size, CV_8UC1, cv::Scalar(0));
  kit::polygon(inside, jacket_outline(j), cv::Scalar(255));
  jacket_cloth.copyTo(scene, inside);
  // Shirt, then its collar points, the tie, and the lapels folded over the shirt.
  kit::polygon(scene, {at(j, -0.15, 0), at(j, 0.15, 0), at(j, 0, 0.55)}, cv::Scalar(240, 242, 244));
  kit::polygon(scene, {at(j, -0.15, -0.02), at(j, -0.03, 0.1), at(j, -0.1, 0.16)},
               cv::Scalar(225, 228, 230));
  kit::polygon(scene, {at(j, 0.15, -0.02), at(j, 0.03, 0.1), at(j, 0.1, 0.16)},
               cv::Scalar(225, 228, 230));
  kit::polygon(scene,
               {at(j, -0.035, 0.1), at(j, 0.035, 0.1), at(j, 0.025, 0.16), at(j, -0.025, 0.16)},
               cv::Scalar(40, 30, 150));
  kit::polygon(scene,
               {at(j, -0.025, 0.16), at(j, 0.025, 0.16), at(j, 0.055, 0.6), at(j, 0, 0.68),
                at(j, -0.055, 0.6)},
               cv::Scalar(50, 40, 170));
  for (int side : {-1, 1}) {
    kit::polygon(scene,
                 {at(j, side * 0.15, 0), at(j, side * 0.24, 0.06), at(j, side * 0.17, 0.16),
                  at(j, side * 0.2, 0.2), at(j, 0, 0.58)},
                 cloth * 0.85);
    cv::line(scene, at(j, side * 0.17, 0.16), at(j, side * 0.02, 0.6), seam, line, cv::LINE_AA);
  }
  // The sleeves' seams below the shoulders, and the breast pocket.
  for (int side : {-1, 1}) {
    cv::line(scene, at(j, side * 0.6, 0.2), at(j, side * 0.56, 1.5), seam, line, cv::LINE_AA);
  }
  cv::rectangle(scene, cv::Rect(at(j, 0.3, 0.45), at(j, 0.45, 0.47)), seam, -1);
  kit::polygon(scene, {at(j, 0.32, 0.45), at(j, 0.37, 0.4), at(j, 0.41, 0.45)},
               cv::Scalar(200, 210, 235));  // a pocket square
  for (double y : {0.66, 0.84}) {
    cv::circle(scene, at(j, 0.03, y), std::max(2, static_cast<int>(j.b / 60)), seam, -1,
               cv::LINE_AA);
  }
  return scene;
}

cv::Mat suit_mask(const DrawContext& context) {
  const Jacket j = jacket_of(context);
  cv::Mat mask(j.size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, jacket_outline(j));
  kit::open_polygon(mask, neck_opening(j));
  return mask;
}

}  // namespace

void add_page_and_skin_drawings(Drawings& drawings) {
  drawings.add("sketchbook", sketchbook);
  drawings.add("park", park);
  drawings.add("park_mask", park_mask);
  drawings.add("arm", [](const DrawContext& c) {
    return body_scene(arm_of(c), cv::Scalar(70, 70, 75));  // a grey t-shirt's sleeve
  });
  drawings.add("arm_mask", [](const DrawContext& c) { return body_mask(arm_of(c)); });
  drawings.add("back", [](const DrawContext& c) {
    return body_scene(back_of(c), cv::Scalar(120, 70, 40));  // denim
  });
  drawings.add("back_mask", [](const DrawContext& c) { return body_mask(back_of(c)); });
  drawings.add("ad_page", newspaper_page);
  drawings.add("ad_page_mask", newspaper_mask);
  drawings.add("suit", suit);
  drawings.add("suit_mask", suit_mask);
}

}  // namespace host
