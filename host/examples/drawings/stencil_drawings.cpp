// Brick walls with a drainpipe and a pavement, a sunset over hills, and a road sign on its pole.
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using efx::CutOutScene;
using namespace efx::scenes;

// What stands before the wall: a drainpipe at the right and the pavement along the bottom.
void before_wall(cv::Mat& img, cv::Size size, cv::Scalar pipe, cv::Scalar pavement) {
  const int w = size.width;
  const int h = size.height;
  cv::rectangle(img, cv::Rect(w * 88 / 100, 0, std::max(2, w / 40), h), pipe, -1);
  cv::rectangle(img, cv::Rect(0, h * 93 / 100, w, h - h * 93 / 100), pavement, -1);
}

cv::Mat wall(const CutOutScene& scene, const DrawContext& context) {
  const cv::Size size = kit::pixels(scene.canvas.at(context.preset));
  cv::Mat out = kit::bricks(size, size.height / 22.0);
  kit::vignette(out, 0.3);
  before_wall(out, size, cv::Scalar(90, 95, 100), cv::Scalar(120, 125, 130));
  return out;
}

cv::Mat wall_mask(const CutOutScene& scene, const DrawContext& context) {
  const cv::Size size = kit::pixels(scene.canvas.at(context.preset));
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  before_wall(mask, size, cv::Scalar::all(255), cv::Scalar::all(255));
  return mask;
}

// Hills along the bottom of the sunset.
std::vector<cv::Point> hills_of(cv::Size size) {
  std::vector<cv::Point> hills{{0, size.height}};
  for (int i = 0; i <= 32; ++i) {
    const double x = i / 32.0;
    const double y = 0.86 - 0.05 * std::sin(x * 7) - 0.03 * std::sin(x * 17 + 1);
    hills.emplace_back(static_cast<int>(x * size.width), static_cast<int>(y * size.height));
  }
  hills.emplace_back(size.width, size.height);
  return hills;
}

cv::Mat sunset(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHoldingSilhouette.canvas.at(context.preset));
  cv::Mat out = kit::gradient(size, cv::Scalar(120, 60, 90), cv::Scalar(60, 160, 250));
  kit::radial(out, {size.width / 2, size.height * 3 / 4}, size.width / 6.0,
              cv::Scalar(190, 245, 255), cv::Scalar(80, 190, 255));
  kit::polygon(out, hills_of(size), cv::Scalar(40, 30, 45));
  return out;
}

cv::Mat sunset_mask(const DrawContext& context) {
  const cv::Size size = kit::pixels(kHoldingSilhouette.canvas.at(context.preset));
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, hills_of(size));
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
  const int ground = size.height * 85 / 100;
  kit::grained({size.width, size.height - ground}, cv::Scalar(80, 120, 110), 10, 1, 67)
      .copyTo(out(cv::Rect(0, ground, size.width, size.height - ground)));
  const int pole = std::max(3, board.width / 12);
  cv::rectangle(out,
                cv::Rect(board.x + board.width / 2 - pole / 2, board.y, pole,
                         size.height * 92 / 100 - board.y),
                cv::Scalar(150, 150, 155), -1);
  kit::panel(out, board, board.width / 10.0, cv::Scalar(30, 30, 30));
  const int edge = std::max(2, board.width / 30);
  kit::panel(out, {board.x + edge, board.y + edge, board.width - 2 * edge, board.height - 2 * edge},
             board.width / 12.0, cv::Scalar(40, 200, 250));
  return out;
}

cv::Mat road_sign_mask(const DrawContext& context) {
  cv::Size size;
  const cv::Rect board = board_of(context, size);
  cv::Mat mask = kit::front(size);
  const int edge = std::max(3, board.width / 15);
  kit::panel(mask,
             {board.x + edge, board.y + edge, board.width - 2 * edge, board.height - 2 * edge},
             board.width / 14.0, cv::Scalar::all(0));
  return mask;
}

template <const CutOutScene& kScene>
void add_wall(Drawings& drawings, const std::string& name) {
  drawings.add(name, [](const DrawContext& c) { return wall(kScene, c); });
  drawings.add(name + "_mask", [](const DrawContext& c) { return wall_mask(kScene, c); });
}

}  // namespace

void add_stencil_drawings(Drawings& drawings) {
  add_wall<kMurlo1>(drawings, "wall_1");
  add_wall<kMurlo2>(drawings, "wall_2");
  add_wall<kMurlo3>(drawings, "wall_3");
  add_wall<kMurlo4>(drawings, "wall_4");
  add_wall<kMurlo5>(drawings, "wall_5");
  add_wall<kMurlo6>(drawings, "wall_6");
  drawings.add("sunset", sunset);
  drawings.add("sunset_mask", sunset_mask);
  drawings.add("road_sign", road_sign);
  drawings.add("road_sign_mask", road_sign_mask);
}

}  // namespace host
