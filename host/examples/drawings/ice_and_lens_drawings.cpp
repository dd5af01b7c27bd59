// Ice cubes on snow with their ice texture, and a magnifying lens before a pale wall.
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using efx::CutOutScene;

// The cube's face: a square around the photo's anchor, a little smaller than its box.
cv::Rect cube_of(const CutOutScene& scene, const DrawContext& context) {
  const cv::Point centre = kit::pixel(scene.anchor.at(context.preset));
  const int side = static_cast<int>(scene.base.at(context.preset).w * 0.9);
  return {centre.x - side / 2, centre.y - side / 2, side, side};
}

cv::Mat ice_scene(const CutOutScene& scene, const DrawContext& context) {
  const cv::Size size = kit::pixels(scene.canvas.at(context.preset));
  cv::Mat out = kit::gradient(size, cv::Scalar(235, 215, 200), cv::Scalar(250, 245, 240));
  const cv::Rect cube = cube_of(scene, context);
  kit::shadow(out, {cube.x + cube.width / 2, cube.br().y},
              {cube.width / 2, std::max(1, cube.height / 12)}, 0.5);
  const int depth = cube.width / 8;
  kit::polygon(out,
               {cube.tl(),
                {cube.x + depth, cube.y - depth},
                {cube.br().x + depth, cube.y - depth},
                {cube.br().x, cube.y}},
               cv::Scalar(250, 240, 225));
  kit::polygon(out,
               {{cube.br().x, cube.y},
                {cube.br().x + depth, cube.y - depth},
                {cube.br().x + depth, cube.br().y - depth},
                cube.br()},
               cv::Scalar(215, 190, 160));
  cv::Mat face = kit::ice(size);
  cv::Mat inside(size, CV_8UC1, cv::Scalar(0));
  kit::panel(inside, cube, cube.width / 20.0, cv::Scalar(255));
  face.copyTo(out, inside);
  return out;
}

cv::Mat cube_mask(const CutOutScene& scene, const DrawContext& context) {
  cv::Mat mask = kit::front(kit::pixels(scene.canvas.at(context.preset)));
  const cv::Rect cube = cube_of(scene, context);
  kit::panel(mask, cube, cube.width / 20.0, cv::Scalar::all(0));
  return mask;
}

// The lens: a round glass at the person's anchor, its rim and handle.
struct Lens {
  cv::Size size;
  cv::Point centre;
  double radius;
};

Lens lens_of(const DrawContext& context) {
  using efx::scenes::kLens;
  return {kit::pixels(kLens.canvas.at(context.preset)), kit::pixel(kLens.anchor.at(context.preset)),
          kLens.base.at(context.preset).w * 0.8};
}

void lens_frame(cv::Mat& img, const Lens& lens, cv::Scalar rim, cv::Scalar handle) {
  const int r = static_cast<int>(lens.radius);
  const cv::Point grip = lens.centre + cv::Point(r * 7 / 10, r * 7 / 10);
  cv::line(img, grip, grip + cv::Point(r, r), handle, std::max(3, r / 4), cv::LINE_AA);
  cv::circle(img, lens.centre, r, rim, std::max(3, r / 9), cv::LINE_AA);
}

cv::Mat lens_scene(const DrawContext& context) {
  const Lens lens = lens_of(context);
  cv::Mat scene = kit::paper(lens.size, cv::Scalar(225, 230, 232), 0);
  kit::vignette(scene, 0.35);
  kit::shadow(scene, lens.centre + cv::Point(lens.size.width / 40, lens.size.width / 40),
              {static_cast<int>(lens.radius), static_cast<int>(lens.radius)}, 0.25);
  lens_frame(scene, lens, cv::Scalar(60, 70, 80), cv::Scalar(30, 45, 110));
  return scene;
}

// White where the scene stays: the lens's rim and handle; the backdrop shows elsewhere.
cv::Mat lens_backdrop_mask(const DrawContext& context) {
  const Lens lens = lens_of(context);
  cv::Mat mask(lens.size, CV_8UC3, cv::Scalar::all(0));
  lens_frame(mask, lens, cv::Scalar::all(255), cv::Scalar::all(255));
  return mask;
}

// White everywhere but inside the glass, where the sharp person shows.
cv::Mat lens_glass_mask(const DrawContext& context) {
  const Lens lens = lens_of(context);
  cv::Mat mask = kit::front(lens.size);
  kit::open_disc(mask, lens.centre, lens.radius * 0.95);
  return mask;
}

}  // namespace

void add_ice_and_lens_drawings(Drawings& drawings) {
  using namespace efx::scenes;
  drawings.add("ice_cube", [](const DrawContext& c) { return ice_scene(kIceCube, c); });
  drawings.add("ice_cube_mask", [](const DrawContext& c) { return cube_mask(kIceCube, c); });
  // The texture is screened over the person: dark, so that only its frost and cracks show.
  drawings.add("ice_texture", [](const DrawContext& c) {
    cv::Mat texture = kit::ice(kit::pixels(kIceCube.canvas.at(c.preset)));
    texture.convertTo(texture, CV_8UC3, 0.9, -120);
    return texture;
  });
  drawings.add("ice_cube_2", [](const DrawContext& c) { return ice_scene(kIceCube2, c); });
  drawings.add("ice_cube_2_mask", [](const DrawContext& c) { return cube_mask(kIceCube2, c); });
  drawings.add("lens", lens_scene);
  drawings.add("lens_backdrop_mask", lens_backdrop_mask);
  drawings.add("lens_glass_mask", lens_glass_mask);
}

}  // namespace host
