// Drawings for the effects beside the frame's helpers: a gilded picture frame, a canvas texture,
// a person silhouette, and the wax seal, dice and arcade scenes with their masks.
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "efx/frame/scenes.hpp"
#include "host/examples/drawings/drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using kit::grained;
using kit::noise;
using kit::pixel;
using kit::pixels;

// A gilded frame 1200 x 1500 with a transparent window.
cv::Mat gold_frame(const DrawContext&) {
  const cv::Size size(1200, 1500);
  cv::Mat frame(size, CV_8UC4, cv::Scalar(0, 0, 0, 255));
  const int border = 150;
  // Bevelled bands from the outer edge inwards, light and dark gold in turn.
  for (int i = 0; i < border; ++i) {
    const double t = static_cast<double>(i) / border;
    const double light = 0.55 + 0.45 * std::sin(t * CV_PI * 3.0) * std::sin(t * CV_PI * 3.0);
    const cv::Scalar gold(40 * light, 165 * light, 225 * light, 255);
    cv::rectangle(frame, cv::Rect(i, i, size.width - 2 * i, size.height - 2 * i), gold, 1,
                  cv::LINE_AA);
  }
  // Beads along the middle band.
  for (int x = border / 2; x < size.width - border / 3; x += 40) {
    cv::circle(frame, {x, border / 2}, 9, cv::Scalar(90, 215, 250, 255), -1, cv::LINE_AA);
    cv::circle(frame, {x, size.height - border / 2}, 9, cv::Scalar(90, 215, 250, 255), -1,
               cv::LINE_AA);
  }
  for (int y = border / 2; y < size.height - border / 3; y += 40) {
    cv::circle(frame, {border / 2, y}, 9, cv::Scalar(90, 215, 250, 255), -1, cv::LINE_AA);
    cv::circle(frame, {size.width - border / 2, y}, 9, cv::Scalar(90, 215, 250, 255), -1,
               cv::LINE_AA);
  }
  // A dark lip, then the window.
  cv::rectangle(
      frame,
      cv::Rect(border - 6, border - 6, size.width - 2 * border + 12, size.height - 2 * border + 12),
      cv::Scalar(20, 60, 90, 255), 6, cv::LINE_AA);
  cv::rectangle(frame, cv::Rect(border, border, size.width - 2 * border, size.height - 2 * border),
                cv::Scalar(0, 0, 0, 0), -1);
  return frame;
}

// A woven canvas, 400 x 400, that tiles seamlessly.
cv::Mat canvas_texture(const DrawContext&) {
  const int n = 400;
  cv::Mat out(n, n, CV_8UC3);
  const cv::Mat grain = noise({n, n}, 10, 0.8, 7);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double warp = std::sin(x * 2 * CV_PI / 8);
      const double weft = std::sin(y * 2 * CV_PI / 8);
      const double v =
          200 + 18 * (warp * warp - 0.5) + 18 * (weft * weft - 0.5) + grain.at<float>(y, x);
      out.at<cv::Vec3b>(y, x) =
          cv::Vec3b(cv::saturate_cast<uchar>(v - 18), cv::saturate_cast<uchar>(v - 6),
                    cv::saturate_cast<uchar>(v));
    }
  }
  return out;
}

// A head and shoulders, white on black, for the photo's size: an oval head on a neck that
// widens into sloping shoulders, the bust cut by the lower edge.
cv::Mat silhouette(const DrawContext& context) {
  const cv::Size size = context.photo;
  cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
  const double s = std::min(size.width, size.height);
  const double mid = size.width / 2.0;
  const double head_y = size.height * 0.36;
  const cv::Size head(static_cast<int>(s * 0.17), static_cast<int>(s * 0.22));
  // The shoulders' top: a little below the chin, so that the neck stays short.
  const double shoulder_y = head_y + head.height + s * 0.12;
  const auto at = [](double x, double y) {
    return cv::Point(static_cast<int>(x), static_cast<int>(y));
  };
  const std::vector<cv::Point> bust{at(mid - s * 0.08, head_y + head.height * 0.6),
                                    at(mid + s * 0.08, head_y + head.height * 0.6),
                                    at(mid + s * 0.10, shoulder_y - s * 0.04),
                                    at(mid + s * 0.34, shoulder_y + s * 0.03),
                                    at(mid + s * 0.44, shoulder_y + s * 0.14),
                                    at(mid + s * 0.48, size.height),
                                    at(mid - s * 0.48, size.height),
                                    at(mid - s * 0.44, shoulder_y + s * 0.14),
                                    at(mid - s * 0.34, shoulder_y + s * 0.03),
                                    at(mid - s * 0.10, shoulder_y - s * 0.04)};
  cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{bust}, cv::Scalar(255), cv::LINE_AA);
  cv::ellipse(mask, at(mid, head_y), head, 0, 0, 360, cv::Scalar(255), -1, cv::LINE_AA);
  // Rounded where the outline turns, as a body is.
  cv::GaussianBlur(mask, mask, cv::Size(), std::max(1.5, s / 120));
  cv::threshold(mask, mask, 127, 255, cv::THRESH_BINARY);
  cv::GaussianBlur(mask, mask, cv::Size(), 1.0);
  return mask;
}

// The wax seal: a blob of wax with a squeezed, wavy edge on parchment, a raised rim lit from
// the top left and a flat middle where the person is pressed in. The wax is drawn grey: the
// effect's tint gives it its colour, the same as the pressed person's.
struct Seal {
  cv::Size size;
  cv::Point centre;
  double flat, outer;
};

Seal seal_of(const DrawContext& context) {
  const cv::Size size = pixels(efx::scenes::kWaxStampCanvas.at(context.preset));
  return {size, {size.width / 2, size.height / 2}, size.width * 0.36, size.width * 0.45};
}

// The radius of the wax's edge at angle `a`.
double seal_edge(const Seal& seal, double a) {
  return seal.outer * (1 + 0.035 * std::sin(7 * a) + 0.02 * std::sin(13 * a + 1));
}

std::vector<cv::Point> seal_outline(const Seal& seal) {
  std::vector<cv::Point> outline;
  for (int i = 0; i < 360; ++i) {
    const double a = i * CV_PI / 180;
    const double r = seal_edge(seal, a);
    outline.emplace_back(seal.centre.x + static_cast<int>(r * std::cos(a)),
                         seal.centre.y + static_cast<int>(r * std::sin(a)));
  }
  return outline;
}

cv::Mat wax_seal(const DrawContext& context) {
  const Seal seal = seal_of(context);
  cv::Mat scene = grained(seal.size, cv::Scalar(170, 215, 235), 6, 2, 11);
  kit::shadow(scene, seal.centre + cv::Point(seal.size.width / 80, seal.size.width / 60),
              {static_cast<int>(seal.outer), static_cast<int>(seal.outer)}, 0.25);
  // The wax's height: flat in the middle, a rounded rim rising between the flat part and the
  // edge; its slope towards the light (from the top left) brightens it, away darkens it.
  cv::Mat wax(seal.size, CV_32F, cv::Scalar(0));
  const cv::Point2d light(-std::sqrt(0.5), -std::sqrt(0.5));
  for (int y = 0; y < seal.size.height; ++y) {
    float* row = wax.ptr<float>(y);
    for (int x = 0; x < seal.size.width; ++x) {
      const cv::Point2d d(x - seal.centre.x, y - seal.centre.y);
      const double rho = std::hypot(d.x, d.y);
      const double edge = seal_edge(seal, std::atan2(d.y, d.x));
      if (rho > edge + 1) {
        continue;
      }
      double tone = 118;
      if (rho > seal.flat) {
        const double u = std::clamp((rho - seal.flat) / (edge - seal.flat), 0.0, 1.0);
        const double slope = std::cos(CV_PI * u);  // rising, then falling to the edge
        const double facing = (d.x * light.x + d.y * light.y) / std::max(1.0, rho);
        tone = 132 - 70 * slope * facing + 18 * std::sin(CV_PI * u);
      } else if (rho > seal.flat * 0.97) {
        tone = 80;  // the stamp's sharp groove
      }
      row[x] = static_cast<float>(tone);
    }
  }
  cv::GaussianBlur(wax, wax, cv::Size(), std::max(0.8, seal.size.width / 700.0));
  cv::Mat inside(seal.size, CV_8UC1, cv::Scalar(0));
  const std::vector<std::vector<cv::Point>> outline{seal_outline(seal)};
  cv::fillPoly(inside, outline, cv::Scalar(255), cv::LINE_AA);
  wax += noise(seal.size, 3, 1, 13);
  cv::Mat grey;
  wax.convertTo(grey, CV_8U);
  cv::cvtColor(grey, grey, cv::COLOR_GRAY2BGR);
  grey.copyTo(scene, inside);
  return scene;
}

// White where the scene stays in front: everything but the flat middle.
cv::Mat wax_seal_mask(const DrawContext& context) {
  const Seal seal = seal_of(context);
  cv::Mat mask(seal.size, CV_8UC3, cv::Scalar::all(255));
  cv::circle(mask, seal.centre, static_cast<int>(seal.flat), cv::Scalar::all(0), -1, cv::LINE_AA);
  return mask;
}

// White where the scene comes back after the tint: the parchment around the seal.
cv::Mat wax_seal_mask2(const DrawContext& context) {
  const Seal seal = seal_of(context);
  cv::Mat mask(seal.size, CV_8UC3, cv::Scalar::all(255));
  const std::vector<std::vector<cv::Point>> outline{seal_outline(seal)};
  cv::fillPoly(mask, outline, cv::Scalar::all(0), cv::LINE_AA);
  return mask;
}

// Two dice on a wooden table; the photo lands on the big die's face, its piece on the small one.
struct DiceFaces {
  cv::Size size;
  cv::Rect big, small;
};

DiceFaces dice_of(const DrawContext& context) {
  using namespace efx::scenes;
  const cv::Size size = pixels(kDicesCanvas.at(context.preset));
  const double s = size.width / kDicesCanvas.hd.w;
  const double side = kDicesBase * s;
  const Piece piece = kDicesPiece.at(context.preset);
  const cv::Point anchor = pixel(kDicesAnchor, s);
  return {size, cv::Rect(anchor.x, anchor.y, static_cast<int>(side), static_cast<int>(side)),
          cv::Rect(static_cast<int>(piece.to.x), static_cast<int>(piece.to.y),
                   static_cast<int>(piece.from.w), static_cast<int>(piece.from.h))};
}

// A die seen from the front and a little from above and the right. The photo is printed on the
// front face, so its pips are on the top (five) and the side (three), where they cover nothing
// of the person.
void die(cv::Mat& scene, cv::Rect face) {
  const int depth = face.width / 6;
  const cv::Point2d back(depth, -depth);
  const std::vector<std::vector<cv::Point>> top{{face.tl(),
                                                 {face.x + depth, face.y - depth},
                                                 {face.br().x + depth, face.y - depth},
                                                 {face.br().x, face.y}}};
  const std::vector<std::vector<cv::Point>> side{{{face.br().x, face.y},
                                                  {face.br().x + depth, face.y - depth},
                                                  {face.br().x + depth, face.br().y - depth},
                                                  face.br()}};
  cv::fillPoly(scene, top, cv::Scalar(215, 220, 225), cv::LINE_AA);
  cv::fillPoly(scene, side, cv::Scalar(160, 165, 170), cv::LINE_AA);
  cv::rectangle(scene, face, cv::Scalar(245, 245, 245), -1, cv::LINE_AA);
  const double r = std::max(1.0, depth / 9.0);
  const cv::Scalar ink(60, 60, 60);
  // The top: across the width and back into the depth.
  for (const cv::Point2d uv :
       {cv::Point2d{0.2, 0.25}, {0.8, 0.25}, {0.5, 0.5}, {0.2, 0.75}, {0.8, 0.75}}) {
    const cv::Point2d at = cv::Point2d(face.tl()) + cv::Point2d(uv.x * face.width, 0) + back * uv.y;
    cv::ellipse(scene, at, cv::Size2d(r * 2.2, r * 0.9), -20, 0, 360, ink, -1, cv::LINE_AA);
  }
  // The side: back into the depth and down its height.
  for (const cv::Point2d uv : {cv::Point2d{0.25, 0.2}, {0.5, 0.5}, {0.75, 0.8}}) {
    const cv::Point2d at =
        cv::Point2d(face.br().x, face.y) + back * uv.x + cv::Point2d(0, uv.y * face.height);
    cv::ellipse(scene, at, cv::Size2d(r * 0.9, r * 2.2), -20, 0, 360, ink * 0.8, -1, cv::LINE_AA);
  }
}

cv::Mat dice(const DrawContext& context) {
  const DiceFaces faces = dice_of(context);
  cv::Mat scene = kit::wood(faces.size);
  die(scene, faces.small);
  die(scene, faces.big);
  return scene;
}

cv::Mat dice_mask(const DrawContext& context) {
  const DiceFaces faces = dice_of(context);
  cv::Mat mask(faces.size, CV_8UC3, cv::Scalar::all(255));
  cv::rectangle(mask, faces.big, cv::Scalar::all(0), -1);
  cv::rectangle(mask, faces.small, cv::Scalar::all(0), -1);
  return mask;
}

// An arcade cabinet whose screen is a pale scanned glass.
std::vector<cv::Point> screen_of(const DrawContext& context, cv::Size& size) {
  using namespace efx::scenes;
  size = pixels(kArcadeCanvas.at(context.preset));
  const double s = size.width / kArcadeCanvas.hd.w;
  return {pixel(kArcadeScreen.tl, s), pixel(kArcadeScreen.tr, s), pixel(kArcadeScreen.br, s),
          pixel(kArcadeScreen.bl, s)};
}

cv::Mat arcade(const DrawContext& context) {
  cv::Size size;
  const std::vector<cv::Point> screen = screen_of(context, size);
  cv::Mat scene(size, CV_8UC3, cv::Scalar(40, 20, 25));
  const int w = size.width;
  const int h = size.height;
  // The cabinet: a body with neon edges and a control deck below the screen.
  const std::vector<std::vector<cv::Point>> body{
      {{w * 15 / 100, h * 8 / 100}, {w * 85 / 100, h * 8 / 100}, {w * 90 / 100, h}, {w / 10, h}}};
  cv::fillPoly(scene, body, cv::Scalar(90, 30, 60), cv::LINE_AA);
  cv::polylines(scene, body, true, cv::Scalar(255, 120, 255), std::max(2, w / 160), cv::LINE_AA);
  cv::rectangle(scene, cv::Rect(w * 18 / 100, h * 11 / 100, w * 64 / 100, h * 12 / 100),
                cv::Scalar(30, 200, 250), -1, cv::LINE_AA);
  const std::vector<std::vector<cv::Point>> deck{{{w * 14 / 100, h * 73 / 100},
                                                  {w * 86 / 100, h * 73 / 100},
                                                  {w * 92 / 100, h * 86 / 100},
                                                  {w * 8 / 100, h * 86 / 100}}};
  cv::fillPoly(scene, deck, cv::Scalar(60, 20, 40), cv::LINE_AA);
  for (int i = 0; i < 4; ++i) {
    cv::circle(scene, {w * (55 + i * 8) / 100, h * 79 / 100}, w / 60,
               cv::Scalar(60 + 60 * i, 80, 255 - 50 * i), -1, cv::LINE_AA);
  }
  cv::line(scene, {w * 30 / 100, h * 80 / 100}, {w * 30 / 100, h * 76 / 100},
           cv::Scalar(200, 200, 200), std::max(2, w / 120), cv::LINE_AA);
  cv::circle(scene, {w * 30 / 100, h * 76 / 100}, w / 70, cv::Scalar(60, 60, 230), -1, cv::LINE_AA);
  // The marquee's title.
  const double scale = h / 400.0;
  const int stroke = std::max(1, h / 170);
  int base = 0;
  const cv::Size title = cv::getTextSize("ARCADE", cv::FONT_HERSHEY_DUPLEX, scale, stroke, &base);
  cv::putText(scene, "ARCADE", {w / 2 - title.width / 2, h * 17 / 100 + title.height / 2},
              cv::FONT_HERSHEY_DUPLEX, scale, cv::Scalar(90, 20, 120), stroke, cv::LINE_AA);
  // The glass: pale, with scan lines.
  cv::Mat glass(size, CV_8UC3, cv::Scalar(235, 245, 240));
  for (int y = 0; y < h; y += std::max(3, h / 300)) {
    cv::line(glass, {0, y}, {w, y}, cv::Scalar(190, 200, 195), 1);
  }
  cv::Mat window(size, CV_8UC1, cv::Scalar(0));
  cv::fillConvexPoly(window, screen, cv::Scalar(255), cv::LINE_AA);
  glass.copyTo(scene, window);
  cv::polylines(scene, std::vector<std::vector<cv::Point>>{screen}, true, cv::Scalar(20, 10, 10),
                std::max(3, w / 90), cv::LINE_AA);
  return scene;
}

cv::Mat arcade_mask(const DrawContext& context) {
  cv::Size size;
  const std::vector<cv::Point> screen = screen_of(context, size);
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(255));
  cv::fillConvexPoly(mask, screen, cv::Scalar::all(0), cv::LINE_AA);
  return mask;
}

}  // namespace

void add_frame_drawings(Drawings& drawings) {
  drawings.add("gold_frame", gold_frame);
  drawings.add("canvas_texture", canvas_texture);
  drawings.add("silhouette", silhouette);
  drawings.add("wax_seal", wax_seal);
  drawings.add("wax_seal_mask", wax_seal_mask);
  drawings.add("wax_seal_mask2", wax_seal_mask2);
  drawings.add("dice", dice);
  drawings.add("dice_mask", dice_mask);
  drawings.add("arcade", arcade);
  drawings.add("arcade_mask", arcade_mask);
}

}  // namespace host
