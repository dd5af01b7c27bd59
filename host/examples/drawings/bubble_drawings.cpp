// Crystal balls on stands in a dark room, and soap bubbles over a meadow.
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using efx::scenes::LitBubble;

// Where the glass stands: around the photo's anchor, as large as the box the photo fills.
struct Glass {
  cv::Size size;
  cv::Point centre;
  double radius;
};

// The radius is 0.56 of the photo box's width, a little over half, so the glass reaches past the
// box's sides: a box 500 wide gives a radius of 280, or 30 pixels more on each side.
Glass glass_of(const LitBubble& bubble, const DrawContext& context) {
  const efx::CutOutScene& scene = bubble.scene;
  return {kit::pixels(scene.canvas.at(context.preset)), kit::pixel(scene.anchor.at(context.preset)),
          scene.base.at(context.preset).w * 0.56};
}

cv::Mat crystal_ball(const LitBubble& bubble, const DrawContext& context) {
  const Glass glass = glass_of(bubble, context);
  cv::Mat scene = kit::gradient(glass.size, cv::Scalar(70, 40, 50), cv::Scalar(20, 15, 20));
  const int h = glass.size.height;
  // The table's edge lies just above the ball's lowest point: centre 500 and radius 200 give 690
  // against 700. Capping it at the canvas height keeps the strip's height from going negative.
  const int table = std::min(h, glass.centre.y + static_cast<int>(glass.radius * 0.95));
  // copyTo paints into the scene only while strip and view agree in size and type; otherwise it
  // would allocate a new matrix and leave the scene unchanged.
  kit::wood(glass.size)(cv::Rect(0, table, glass.size.width, h - table))
      .copyTo(scene(cv::Rect(0, table, glass.size.width, h - table)));
  kit::shadow(scene, {glass.centre.x, table + 4},
              {static_cast<int>(glass.radius), static_cast<int>(glass.radius / 6) + 1}, 0.6);
  // The stand: a dark trapezoid under the ball.
  const int r = static_cast<int>(glass.radius);
  kit::polygon(scene,
               {{glass.centre.x - r / 2, glass.centre.y + r * 3 / 4},
                {glass.centre.x + r / 2, glass.centre.y + r * 3 / 4},
                {glass.centre.x + r * 3 / 4, table + r / 10},
                {glass.centre.x - r * 3 / 4, table + r / 10}},
               cv::Scalar(30, 55, 90));
  // Drawn after the stand, whose top edge at three quarters of the radius lies within the ball's
  // outline.
  kit::glass_ball(scene, glass.centre, glass.radius);
  return scene;
}

cv::Mat bubble(const LitBubble& bubble, const DrawContext& context) {
  const Glass glass = glass_of(bubble, context);
  cv::Mat scene = kit::gradient(glass.size, cv::Scalar(240, 200, 150), cv::Scalar(230, 225, 215));
  const int meadow = glass.size.height * 4 / 5;
  kit::gradient({glass.size.width, glass.size.height - meadow}, cv::Scalar(60, 170, 110),
                cv::Scalar(30, 110, 60))
      .copyTo(scene(cv::Rect(0, meadow, glass.size.width, glass.size.height - meadow)));
  // The film: a pale disc with an iridescent rim.
  kit::radial(scene, glass.centre, glass.radius, cv::Scalar(235, 225, 220),
              cv::Scalar(210, 190, 230));
  // A radius of 300 gives a rim of 10, then a second ring at radius 290, 6 thick. The minimum of 2
  // keeps the rim visible on small canvases.
  const int rim = std::max(2, static_cast<int>(glass.radius / 30));
  cv::circle(scene, glass.centre, static_cast<int>(glass.radius), cv::Scalar(250, 170, 230), rim,
             cv::LINE_AA);
  cv::circle(scene, glass.centre, static_cast<int>(glass.radius) - rim, cv::Scalar(170, 240, 250),
             rim / 2 + 1, cv::LINE_AA);
  // The glint sits up and to the left, about 0.67 of the radius from the centre, so it stays
  // inside the film.
  const cv::Point spot = glass.centre + cv::Point(static_cast<int>(-glass.radius * 0.45),
                                                  static_cast<int>(-glass.radius * 0.5));
  cv::circle(scene, spot, std::max(2, static_cast<int>(glass.radius / 12)), cv::Scalar::all(255),
             -1, cv::LINE_AA);
  return scene;
}

// White around the glass, where the scene stays in front.
cv::Mat glass_mask(const LitBubble& bubble, const DrawContext& context) {
  const Glass glass = glass_of(bubble, context);
  cv::Mat mask = kit::front(glass.size);
  // The opening is slightly smaller than the glass, so a thin edge of it stays over the photo: 12
  // pixels at radius 300.
  kit::open_disc(mask, glass.centre, glass.radius * 0.96);
  return mask;
}

// The scene is a template argument, so the stored lambdas need no captured reference to it.
template <const LitBubble& kBubble>
void add_ball(Drawings& drawings, const std::string& name, bool crystal) {
  drawings.add(name, [crystal](const DrawContext& c) {
    return crystal ? crystal_ball(kBubble, c) : bubble(kBubble, c);
  });
  // Scene and mask both take their geometry from glass_of, which keeps them aligned at every
  // preset.
  drawings.add(name + "_mask", [](const DrawContext& c) { return glass_mask(kBubble, c); });
}

}  // namespace

void add_bubble_drawings(Drawings& drawings) {
  using namespace efx::scenes;
  add_ball<kCrystalBall1>(drawings, "crystal_ball_1", true);
  add_ball<kCrystalBall2>(drawings, "crystal_ball_2", true);
  add_ball<kCrystalBall3>(drawings, "crystal_ball_3", true);
  add_ball<kInsideBubble1>(drawings, "inside_bubble_1", false);
  add_ball<kInsideBubble2>(drawings, "inside_bubble_2", false);
}

}  // namespace host
