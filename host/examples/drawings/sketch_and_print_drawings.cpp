// A drawing sheet on a desk with a hand and pencil, a dark t-shirt, and a leather label on denim.
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using namespace efx::scenes;

// The sheet: centred on the canvas, where the sketch is pasted.
cv::Rect sheet_of(cv::Size size) {
  // Multiplying before dividing keeps integer precision. A 1200 by 1200 canvas gives a 720 by 1000
  // sheet at (240, 100), with equal margins on opposite sides.
  return {size.width / 5, size.height / 12, size.width * 3 / 5, size.height * 10 / 12};
}

// A hand drawing with a pencil, coming in from the bottom right on a shirt-sleeved arm: the
// pencil's point on the sheet beside the sketch, its end rising past the knuckles.
struct HandColours {
  // One colour per part lets desk paint the hand naturally and desk_mask paint the same shapes all
  // white.
  cv::Scalar skin, crease, sleeve, pencil, wood, lead;
};

// All parts are placed from the pencil's tip in units of a twentieth of the height, so the hand
// scales with the canvas. Picture and mask match only while both callers pass the same size.
void hand(cv::Mat& img, cv::Size size, const HandColours& c) {
  const int u = std::max(2, size.height / 20);
  const cv::Point tip(size.width * 68 / 100, size.height * 64 / 100);
  auto at = [&](double x, double y) {
    // Casting truncates towards zero: with u = 50, at(1.1, -0.35) is 55 right of the tip and 17
    // above it.
    return tip + cv::Point(static_cast<int>(x * u), static_cast<int>(y * u));
  };
  const int edge = std::max(1, u / 8);
  // The arm in its sleeve, then the pencil, the palm and the fingers over it.
  cv::line(img, at(7, 5.5), {size.width + 3 * u, size.height + 2 * u}, c.sleeve, 6 * u,
           cv::LINE_AA);
  cv::line(img, at(5.5, 4.2), at(8, 6.2), c.skin, 4 * u, cv::LINE_AA);
  cv::line(img, at(1.1, -0.35), at(6.5, -2.2), c.pencil, u * 3 / 5, cv::LINE_AA);
  // Wood covers the pencil's near end, then the shorter lead triangle covers the wood's point.
  kit::polygon(img, {tip, at(1.2, -0.7), at(1.2, 0)}, c.wood);
  kit::polygon(img, {tip, at(0.45, -0.3), at(0.45, 0)}, c.lead);
  cv::ellipse(img, at(4.6, 3.2), cv::Size(3 * u, 2 * u + u / 2), 35, 0, 360, c.crease, -1,
              cv::LINE_AA);
  // A smaller ellipse over the crease-coloured one leaves an outline `edge` wide. With u = 50,
  // edge is 6 and the axes shrink from 150 by 125 to 144 by 119.
  cv::ellipse(img, at(4.6, 3.2), cv::Size(3 * u - edge, 2 * u + u / 2 - edge), 35, 0, 360, c.skin,
              -1, cv::LINE_AA);
  const std::vector<std::pair<cv::Point, cv::Point>> digits{
      {at(3.6, 1.4), at(1.3, 0.2)},  // the index finger along the pencil
      {at(2.8, 3.6), at(1.6, 0.9)},  // the thumb
      {at(5.2, 4.4), at(3.2, 3.4)},  // the fingers curled under
      {at(6.0, 4.9), at(4.2, 4.4)},
  };
  for (const auto& [from, to] : digits) {
    // Each finger gets its outline and then its skin before the next begins, so a later finger's
    // outline stays visible over an earlier one. With u = 50 the strokes are 62 and 50 wide.
    cv::line(img, from, to, c.crease, u + 2 * edge, cv::LINE_AA);
    cv::line(img, from, to, c.skin, u, cv::LINE_AA);
  }
}

cv::Mat desk(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHandsDraw.canvas.at(context.preset));
  cv::Mat scene = kit::wood(size);
  const cv::Rect sheet = sheet_of(size);
  // The shadow goes down before the paper and is shifted right and down, so the sheet hides most
  // of it.
  kit::shadow(scene, (sheet.tl() + sheet.br()) / 2 + cv::Point(size.width / 80, size.width / 80),
              sheet.size() / 2, 0.4);
  // This writes into the scene through a region, so the paper must have the sheet's size and the
  // scene's type.
  kit::paper(sheet.size(), cv::Scalar(235, 245, 250), 0).copyTo(scene(sheet));
  kit::shadow(scene, {size.width * 80 / 100, size.height * 82 / 100},
              {size.width / 10, size.height / 8}, 0.3);
  hand(scene, size,
       {cv::Scalar(140, 170, 220), cv::Scalar(100, 128, 175), cv::Scalar(150, 95, 60),
        cv::Scalar(40, 170, 230), cv::Scalar(150, 200, 230), cv::Scalar(50, 50, 55)});
  return scene;
}

cv::Mat desk_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHandsDraw.canvas.at(context.preset));
  cv::Mat mask = kit::front(size);
  kit::open_rect(mask, sheet_of(size));
  const cv::Scalar white = cv::Scalar::all(255);
  // The hand follows the sheet here as in desk, because the pencil and fingers lie over the sheet.
  hand(mask, size, {white, white, white, white, white, white});
  return mask;
}

// The shirt's body and sleeves, around the print's anchor.
std::vector<cv::Point> shirt_of(const DrawContext& context, cv::Size& size) {
  // Besides returning the outline, this sets the caller's `size`, so picture and mask share both.
  size = kit::pixels(kTShirt.canvas.at(context.preset));
  const int w = size.width;
  const int h = size.height;
  // Points run clockwise from the left of the neck. Left and right mirror each other, their
  // percentages adding up to 100, so move them in pairs.
  return {{w * 36 / 100, h * 4 / 100},
          {w * 64 / 100, h * 4 / 100},
          {w * 92 / 100, h * 22 / 100},
          {w * 84 / 100, h * 42 / 100},
          {w * 76 / 100, h * 36 / 100},
          {w * 77 / 100, h},
          {w * 23 / 100, h},
          {w * 24 / 100, h * 36 / 100},
          {w * 16 / 100, h * 42 / 100},
          {w * 8 / 100, h * 22 / 100}};
}

cv::Mat t_shirt(const DrawContext& context) {
  cv::Size size;
  const std::vector<cv::Point> shirt = shirt_of(context, size);
  cv::Mat scene = kit::gradient(size, cv::Scalar(215, 220, 225), cv::Scalar(180, 185, 190));
  cv::Mat body = kit::cloth(size, cv::Scalar(45, 35, 30), std::max(3, size.width / 300));
  cv::Mat inside(size, CV_8UC1, cv::Scalar(0));
  kit::polygon(inside, shirt, cv::Scalar(255));
  // The cloth fills a whole canvas and is copied only where `inside` is not zero, which cuts it to
  // the shirt.
  body.copyTo(scene, inside);
  // Angles 0 to 180 trace the lower half of the ellipse, as y points down, so the collar hangs
  // from the neck line.
  cv::ellipse(scene, {size.width / 2, size.height * 4 / 100},
              {size.width * 9 / 100, size.height * 7 / 100}, 0, 0, 180, cv::Scalar(25, 20, 18),
              std::max(2, size.width / 120), cv::LINE_AA);
  return scene;
}

cv::Mat t_shirt_mask(const DrawContext& context) {
  cv::Size size;
  const std::vector<cv::Point> shirt = shirt_of(context, size);
  cv::Mat mask = kit::front(size);
  kit::open_polygon(mask, shirt);
  return mask;
}

// The patch: a rounded leather label around the photo's anchor.
cv::Rect patch_of(const DrawContext& context, cv::Size& size) {
  size = kit::pixels(kPantsLabel.canvas.at(context.preset));
  const cv::Point centre = kit::pixel(kPantsLabel.anchor.at(context.preset));
  const int w = size.width * 72 / 100;
  const int h = size.height * 62 / 100;
  // The patch follows the anchor, not the canvas centre. A 1000 by 500 canvas gives a patch of 720
  // by 310.
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

cv::Mat label(const DrawContext& context) {
  cv::Size size;
  const cv::Rect patch = patch_of(context, size);
  cv::Mat scene = kit::cloth(size, cv::Scalar(140, 90, 50), std::max(3, size.width / 200));
  cv::Mat leather = kit::grained(size, cv::Scalar(105, 155, 200), 10, 1, 61);
  cv::Mat inside(size, CV_8UC1, cv::Scalar(0));
  kit::panel(inside, patch, patch.width / 14.0, cv::Scalar(255));
  leather.copyTo(scene, inside);
  const int stitch = std::max(2, size.width / 60);
  // Dashes and gaps are equally long: at width 1200, 20 pixels each. Stopping one stitch early
  // keeps the last dash within the patch.
  for (int x = patch.x + stitch; x < patch.br().x - stitch; x += 2 * stitch) {
    for (const int y : {patch.y + stitch, patch.br().y - stitch}) {
      cv::line(scene, {x, y}, {x + stitch, y}, cv::Scalar(170, 220, 240), std::max(1, stitch / 3),
               cv::LINE_AA);
    }
  }
  return scene;
}

cv::Mat label_mask(const DrawContext& context) {
  cv::Size size;
  const cv::Rect patch = patch_of(context, size);
  cv::Mat mask = kit::front(size);
  // The opening starts further in than the stitches, 30 pixels against 20 at width 1200, so the
  // stitched rim stays outside it.
  const int inset = std::max(3, size.width / 40);
  kit::open_panel(mask, kit::inset(patch, inset), patch.width / 16.0);
  return mask;
}

}  // namespace

// Each picture and its mask take their outline from the same helper; change the geometry there so
// that the two stay aligned.
void add_sketch_and_print_drawings(Drawings& drawings) {
  drawings.add("desk", desk);
  drawings.add("desk_mask", desk_mask);
  drawings.add("t_shirt", t_shirt);
  drawings.add("t_shirt_mask", t_shirt_mask);
  drawings.add("label", label);
  drawings.add("label_mask", label_mask);
}

}  // namespace host
