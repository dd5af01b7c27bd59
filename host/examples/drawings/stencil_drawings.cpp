// Pale walls of brick, render, blocks, a shutter and planks; a sunset over hills; a road sign.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using efx::CutOutScene;
using namespace efx::scenes;

// The walls the stencils are sprayed on: pale, so that a multiplied stencil reads on them,
// each of its own material, with what stands before it (a drainpipe, the pavement, a shutter's
// box and rails) drawn again, white, in the scene mask.
enum class Material { painted_bricks, plaster, blocks, ochre_plaster, shutter, planks };

struct WallLook {
  Material material;
  double pavement;  // share of the height where the pavement begins; 1: none
  double pipe;      // share of the width where the drainpipe stands; 0: none
};

cv::Mat material(Material kind, cv::Size size) {
  const double h = size.height;
  switch (kind) {
    case Material::painted_bricks: {
      cv::Mat out = kit::bricks(size, h / 26);
      kit::wash(out, cv::Scalar(215, 228, 236), 0.72);
      return out;
    }
    case Material::plaster:
      return kit::plaster(size, cv::Scalar(222, 230, 234), 71);
    case Material::blocks:
      return kit::blocks(size, h / 11, cv::Scalar(196, 200, 202));
    case Material::ochre_plaster:
      return kit::plaster(size, cv::Scalar(150, 205, 232), 73);
    case Material::shutter:
      return kit::shutter(size, h / 36, cv::Scalar(190, 200, 196));
    case Material::planks: {
      cv::Mat out = kit::planks(size, size.width / 14.0);
      kit::wash(out, cv::Scalar(200, 215, 225), 0.35);  // bleached by the sun
      return out;
    }
  }
  return {};
}

// Whatever stands before the wall, in `colour` per part (the mask draws it all white).
struct Fronts {
  cv::Scalar pipe, pipe_shade, pavement, kerb, housing;
};

void before_wall(cv::Mat& img, const WallLook& look, const Fronts& c) {
  const int w = img.cols;
  const int h = img.rows;
  if (look.material == Material::shutter) {
    // The shutter's box along the top and its rails down both sides.
    const int rail = std::max(2, w / 45);
    cv::rectangle(img, cv::Rect(0, 0, w, h / 12), c.housing, -1);
    cv::rectangle(img, cv::Rect(0, 0, rail, h), c.housing, -1);
    cv::rectangle(img, cv::Rect(w - rail, 0, rail, h), c.housing, -1);
  }
  if (look.pipe > 0) {
    const int x = static_cast<int>(w * look.pipe);
    const int pipe = std::max(3, w / 45);
    cv::rectangle(img, cv::Rect(x, 0, pipe, h), c.pipe, -1);
    cv::rectangle(img, cv::Rect(x + pipe * 2 / 3, 0, pipe - pipe * 2 / 3, h), c.pipe_shade, -1);
    for (int y = h / 7; y < h; y += h / 4) {
      cv::rectangle(img, cv::Rect(x - pipe / 5, y, pipe + 2 * (pipe / 5), std::max(2, h / 90)),
                    c.pipe_shade, -1);
    }
  }
  if (look.pavement < 1) {
    const int top = static_cast<int>(h * look.pavement);
    cv::rectangle(img, cv::Rect(0, top, w, h - top), c.pavement, -1);
    cv::rectangle(img, cv::Rect(0, top, w, std::max(2, (h - top) / 8)), c.kerb, -1);
  }
}

cv::Mat wall(const CutOutScene& scene, const WallLook& look, const DrawContext& context) {
  const cv::Size size = kit::pixels(scene.canvas.at(context.preset));
  cv::Mat out = material(look.material, size);
  kit::vignette(out, 0.18);
  if (look.pavement < 1) {
    // The wall's foot darkened by splashes from the pavement.
    const int top = static_cast<int>(size.height * look.pavement);
    kit::shadow(out, {size.width / 2, top}, {size.width, size.height / 14}, 0.25);
  }
  before_wall(out, look,
              {cv::Scalar(120, 124, 128), cv::Scalar(80, 84, 88), cv::Scalar(128, 132, 134),
               cv::Scalar(165, 170, 172), cv::Scalar(95, 100, 98)});
  if (look.pavement < 1) {
    const int top = static_cast<int>(size.height * look.pavement);
    const cv::Rect ground(0, top, size.width, size.height - top);
    // The ground lit from the wall, darker towards the viewer, with a grit.
    cv::Mat stones =
        kit::gradient(ground.size(), cv::Scalar(150, 154, 156), cv::Scalar(105, 108, 110));
    cv::addWeighted(stones, 1, kit::grained(ground.size(), cv::Scalar::all(128), 10, 0.8, 75), 1,
                    -128, stones);
    // Paving slabs: joints across the ground, and joints running towards the wall.
    const int joint = std::max(1, size.width / 700);
    const cv::Scalar seam(95, 98, 100);
    for (double t = 0.25; t < 1; t *= 1.6) {
      const int y = static_cast<int>(ground.height * t);
      cv::line(stones, {0, y}, {ground.width, y}, seam, joint, cv::LINE_AA);
    }
    for (int i = -6; i <= 6; ++i) {
      const int x = ground.width / 2 + i * ground.width / 10;
      cv::line(stones, {x, 0}, {ground.width / 2 + i * ground.width / 4, ground.height}, seam,
               joint, cv::LINE_AA);
    }
    stones.copyTo(out(ground));
    cv::rectangle(out, cv::Rect(0, top, size.width, std::max(2, ground.height / 10)),
                  cv::Scalar(170, 175, 177), -1);
  }
  return out;
}

cv::Mat wall_mask(const CutOutScene& scene, const WallLook& look, const DrawContext& context) {
  const cv::Size size = kit::pixels(scene.canvas.at(context.preset));
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  const cv::Scalar white = cv::Scalar::all(255);
  before_wall(mask, look, {white, white, white, white, white});
  return mask;
}

// Hills along the bottom of the sunset, their crest just above the lower edge of the person's
// box, so that the silhouette stands behind them as on a ridge.
std::vector<cv::Point> hills_of(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHoldingSilhouette.canvas.at(context.preset));
  const double crest = kit::pixel(kHoldingSilhouette.anchor.at(context.preset)).y +
                       kHoldingSilhouette.base.at(context.preset).h * 0.38;
  std::vector<cv::Point> hills{{0, size.height}};
  for (int i = 0; i <= 48; ++i) {
    const double x = i / 48.0;
    // Lowest under the person, rising gently to either side.
    const double y = crest + size.height * (0.06 * std::pow(2 * x - 1, 2) -
                                            0.025 * std::sin(x * 11) - 0.012 * std::sin(x * 29));
    hills.emplace_back(static_cast<int>(x * size.width), static_cast<int>(y));
  }
  hills.emplace_back(size.width, size.height);
  return hills;
}

cv::Mat sunset(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHoldingSilhouette.canvas.at(context.preset));
  const std::vector<cv::Point> hills = hills_of(context);
  const int crest = hills[hills.size() / 2].y;
  cv::Mat out(size, CV_8UC3);
  // Sky: deep violet at the top to a hot orange at the horizon.
  const cv::Mat upper =
      kit::gradient({size.width, crest}, cv::Scalar(110, 50, 70), cv::Scalar(70, 150, 250));
  upper.copyTo(out(cv::Rect(0, 0, size.width, crest)));
  out(cv::Rect(0, crest, size.width, size.height - crest)).setTo(cv::Scalar(70, 150, 250));
  // The sun low behind the ridge, a little right of the person, with its glow.
  const cv::Point sun(size.width * 60 / 100, crest - size.height / 40);
  kit::shadow(out, sun, {size.width / 3, size.width / 4}, -0.35);
  kit::radial(out, sun, size.width / 7.0, cv::Scalar(200, 248, 255), cv::Scalar(110, 210, 255));
  // The ridge: dusky at its crest, darker towards the viewer, with a grain of scrub.
  cv::Mat ground = kit::gradient(size, cv::Scalar(60, 45, 70), cv::Scalar(20, 14, 24));
  cv::addWeighted(ground, 1, kit::grained(size, cv::Scalar::all(128), 6, 1, 83), 1, -128, ground);
  cv::Mat ridge(size, CV_8UC1, cv::Scalar(0));
  kit::polygon(ridge, hills, cv::Scalar(255));
  ground.copyTo(out, ridge);
  return out;
}

cv::Mat sunset_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHoldingSilhouette.canvas.at(context.preset));
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, hills_of(context));
  return mask;
}

// The sign's board: a rounded square around the photo's anchor, a little larger than its box.
cv::Rect board_of(const DrawContext& context, cv::Size& size) {
  size = kit::pixels(kRoadSign.canvas.at(context.preset));
  const cv::Point centre = kit::pixel(kRoadSign.anchor.at(context.preset));
  const int side = static_cast<int>(kRoadSign.base.at(context.preset).w * 1.3);
  return {centre.x - side / 2, centre.y - side / 2, side, side};
}

cv::Mat road_sign(const DrawContext& context) {
  cv::Size size;
  const cv::Rect board = board_of(context, size);
  cv::Mat out = kit::gradient(size, cv::Scalar(235, 190, 140), cv::Scalar(230, 225, 215));
  // A few soft clouds, the fields and a road running to the horizon.
  for (int i = 0; i < 4; ++i) {
    const cv::Point c(size.width * (15 + i * 27) / 100, size.height * (12 + (i % 2) * 14) / 100);
    kit::shadow(out, c, {size.width / 7, size.height / 40}, -0.12);
  }
  const int ground = size.height * 85 / 100;
  kit::grained({size.width, size.height - ground}, cv::Scalar(80, 120, 110), 10, 1, 67)
      .copyTo(out(cv::Rect(0, ground, size.width, size.height - ground)));
  const int mid = size.width * 35 / 100;
  kit::polygon(out,
               {{mid - size.width / 100, ground},
                {mid + size.width / 100, ground},
                {mid + size.width * 3 / 10, size.height},
                {mid - size.width * 3 / 10, size.height}},
               cv::Scalar(95, 95, 100));
  for (int k = 0; k < 5; ++k) {
    const double t0 = std::pow((k + 0.3) / 5.0, 2);
    const double t1 = std::pow((k + 0.6) / 5.0, 2);
    const int y0 = ground + static_cast<int>((size.height - ground) * t0);
    const int y1 = ground + static_cast<int>((size.height - ground) * t1);
    kit::polygon(out,
                 {{mid - 1, y0},
                  {mid + 1, y0},
                  {mid + static_cast<int>(1 + t1 * size.width / 100), y1},
                  {mid - static_cast<int>(1 + t1 * size.width / 100), y1}},
                 cv::Scalar(220, 225, 230));
  }
  const int pole = std::max(3, board.width / 12);
  cv::rectangle(out,
                cv::Rect(board.x + board.width / 2 - pole / 2, board.y, pole,
                         size.height * 92 / 100 - board.y),
                cv::Scalar(150, 150, 155), -1);
  kit::panel(out, board, board.width / 10.0, cv::Scalar(30, 30, 30));
  const int edge = std::max(2, board.width / 30);
  kit::panel(out, kit::inset(board, edge), board.width / 12.0, cv::Scalar(40, 200, 250));
  return out;
}

cv::Mat road_sign_mask(const DrawContext& context) {
  cv::Size size;
  const cv::Rect board = board_of(context, size);
  cv::Mat mask = kit::front(size);
  const int edge = std::max(3, board.width / 15);
  kit::open_panel(mask, kit::inset(board, edge), board.width / 14.0);
  return mask;
}

template <const CutOutScene& kScene>
void add_wall(Drawings& drawings, const std::string& name, WallLook look) {
  drawings.add(name, [look](const DrawContext& c) { return wall(kScene, look, c); });
  drawings.add(name + "_mask", [look](const DrawContext& c) { return wall_mask(kScene, look, c); });
}

}  // namespace

void add_stencil_drawings(Drawings& drawings) {
  // The first wall meets the pavement on the line the masked stencil stands on.
  const double murlo_1_line = kMurlo1Line / kMurlo1.canvas.hd.h;
  add_wall<kMurlo1>(drawings, "wall_1", {Material::painted_bricks, murlo_1_line, 0.86});
  add_wall<kMurlo2>(drawings, "wall_2", {Material::plaster, 0.93, 0.08});
  add_wall<kMurlo3>(drawings, "wall_3", {Material::blocks, 0.92, 0.9});
  add_wall<kMurlo4>(drawings, "wall_4", {Material::ochre_plaster, 0.94, 0.12});
  add_wall<kMurlo5>(drawings, "wall_5", {Material::shutter, 0.95, 0});
  add_wall<kMurlo6>(drawings, "wall_6", {Material::planks, 1, 0});
  drawings.add("sunset", sunset);
  drawings.add("sunset_mask", sunset_mask);
  drawings.add("road_sign", road_sign);
  drawings.add("road_sign_mask", road_sign_mask);
}

}  // namespace host
