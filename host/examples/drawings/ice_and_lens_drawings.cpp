// Ice cubes on snow with their ice texture, and a magnifying glass over a print on a desk.
#include <cmath>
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

// The scene of an ice cube montage, its cube's face `clear` 0..1 of the way to white: a scene
// multiplied over the photo tints it only as much as the face is coloured.
cv::Mat ice_scene(const CutOutScene& scene, const DrawContext& context, double clear) {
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
  kit::wash(face, cv::Scalar::all(255), clear);
  cv::Mat inside(size, CV_8UC1, cv::Scalar(0));
  kit::panel(inside, cube, cube.width / 20.0, cv::Scalar(255));
  face.copyTo(out, inside);
  return out;
}

// The ice texture, screened over the person and shown, tinted, around him: a middle grey, so
// that the person still shows through it and the ice around him stays light once multiplied
// into the cube, with pale frost and bright cracks that light both.
cv::Mat ice_texture(const DrawContext& context) {
  const cv::Size size = kit::pixels(efx::scenes::kIceCube.canvas.at(context.preset));
  cv::Mat texture = kit::ice(size);
  texture.convertTo(texture, CV_8UC3, 0.6, 0);
  kit::cracks(texture, {40, 5, 14, 700}, cv::Scalar(235, 230, 225), 71);
  return texture;
}

cv::Mat cube_mask(const CutOutScene& scene, const DrawContext& context) {
  cv::Mat mask = kit::front(kit::pixels(scene.canvas.at(context.preset)));
  const cv::Rect cube = cube_of(scene, context);
  kit::open_panel(mask, cube, cube.width / 20.0);
  return mask;
}

// The lens: a print of the photo on a desk, blurred, and a magnifying glass over it around the
// person's anchor, in which the sharp person shows. The glass is as large as the person's box,
// so that its rim hides the cut-out's straight bottom edge.
struct Lens {
  cv::Size size;
  cv::Point centre;
  double glass;      // radius of the clear glass
  double rim;        // outer radius of the rim
  cv::Rect print;    // the print on the desk: the backdrop's width, the canvas height
  cv::Rect picture;  // where the blurred photo shows on it, inside a white border
};

Lens lens_of(const DrawContext& context) {
  using efx::scenes::kLens;
  const cv::Size size = kit::pixels(kLens.canvas.at(context.preset));
  const double base = kLens.base.at(context.preset).w;
  // The backdrop is the photo at the canvas height, from the left edge, cut at the right one.
  const double aspect = context.photo.height > 0
                            ? static_cast<double>(context.photo.width) / context.photo.height
                            : 1;
  const int width = std::min(size.width, static_cast<int>(size.height * aspect));
  const cv::Rect print(0, 0, width, size.height);
  const int border = std::max(2, size.height / 28);
  return {size,       kit::pixel(kLens.anchor.at(context.preset)),
          base * 0.5, base * 0.62,
          print,      {border, border, width - 2 * border, size.height - 2 * border}};
}

// The rim and the handle, in `rim` and `handle`; with `light` a highlight along the rim.
void lens_frame(cv::Mat& img, const Lens& lens, cv::Scalar rim, cv::Scalar handle,
                cv::Scalar light) {
  const double mid = (lens.glass + lens.rim) / 2;
  const int band = std::max(2, static_cast<int>(lens.rim - lens.glass));
  const cv::Point2d along(std::cos(CV_PI / 4), std::sin(CV_PI / 4));
  const cv::Point neck = lens.centre + cv::Point(along * lens.rim * 0.95);
  const cv::Point end = lens.centre + cv::Point(along * lens.rim * 2.3);
  cv::line(img, neck, lens.centre + cv::Point(along * lens.rim * 1.25), rim, band, cv::LINE_AA);
  cv::line(img, lens.centre + cv::Point(along * lens.rim * 1.2), end, handle,
           static_cast<int>(band * 1.6), cv::LINE_AA);
  cv::circle(img, lens.centre, static_cast<int>(mid), rim, band, cv::LINE_AA);
  if (light != rim) {
    cv::ellipse(img, lens.centre, cv::Size(static_cast<int>(mid), static_cast<int>(mid)), 0, 200,
                260, light, std::max(1, band / 4), cv::LINE_AA);
  }
}

// On the desk beside the print: a cup seen from above and a pencil.
void desk_things(cv::Mat& scene, const Lens& lens) {
  const int free = lens.size.width - lens.print.width;
  if (free < lens.size.width / 8) {
    return;  // a wide photo's print covers the desk
  }
  const int h = lens.size.height;
  const cv::Point cup(lens.print.width + free / 2, h / 4);
  const int r = std::min(free * 2 / 5, h / 6);
  kit::shadow(scene, cup + cv::Point(r / 5, r / 5), {r, r}, 0.45);
  cv::circle(scene, cup, r, cv::Scalar(235, 238, 240), -1, cv::LINE_AA);
  kit::radial(scene, cup, r * 0.78, cv::Scalar(40, 70, 110), cv::Scalar(20, 35, 60));
  cv::ellipse(scene, cup + cv::Point(r, 0), cv::Size(r / 3, r / 5), 0, -90, 90,
              cv::Scalar(225, 228, 230), std::max(2, r / 10), cv::LINE_AA);
  const cv::Point tail(lens.print.width + free / 5, h * 85 / 100);
  const cv::Point tip(lens.print.width + free * 4 / 5, h * 55 / 100);
  const int thick = std::max(3, h / 45);
  cv::line(scene, tail, tip, cv::Scalar(40, 190, 240), thick, cv::LINE_AA);
  const cv::Point2d dir = cv::Point2d(tip - tail) / cv::norm(tip - tail);
  kit::polygon(
      scene,
      {tip + cv::Point(cv::Point2d(-dir.y, dir.x) * thick / 2), tip + cv::Point(dir * thick * 2.5),
       tip - cv::Point(cv::Point2d(-dir.y, dir.x) * thick / 2)},
      cv::Scalar(150, 190, 215));
}

cv::Mat lens_scene(const DrawContext& context) {
  const Lens lens = lens_of(context);
  cv::Mat scene = kit::wood(lens.size);
  kit::vignette(scene, 0.3);
  // The print: white paper, lifted a little off the desk by its shadow.
  const cv::Point shade = cv::Point(lens.size.height / 60, lens.size.height / 60);
  kit::shadow(scene, (lens.print.tl() + lens.print.br()) / 2 + shade, lens.print.size() / 2, 0.45);
  scene(lens.print).setTo(cv::Scalar(246, 248, 250));
  desk_things(scene, lens);
  // The glass's shadow falls on the print and the desk, down to the right.
  kit::shadow(scene, lens.centre + shade * 3,
              {static_cast<int>(lens.rim), static_cast<int>(lens.rim)}, 0.22);
  lens_frame(scene, lens, cv::Scalar(70, 78, 86), cv::Scalar(25, 35, 60),
             cv::Scalar(215, 220, 225));
  return scene;
}

// White where the scene stays: the desk, the print's border, the rim and the handle; black
// where the blurred photo shows on the print.
cv::Mat lens_backdrop_mask(const DrawContext& context) {
  const Lens lens = lens_of(context);
  cv::Mat mask = kit::front(lens.size);
  kit::open_rect(mask, lens.picture);
  lens_frame(mask, lens, cv::Scalar::all(255), cv::Scalar::all(255), cv::Scalar::all(255));
  return mask;
}

// White everywhere but inside the glass, where the sharp person shows.
cv::Mat lens_glass_mask(const DrawContext& context) {
  const Lens lens = lens_of(context);
  cv::Mat mask = kit::front(lens.size);
  kit::open_disc(mask, lens.centre, lens.glass + 1);
  return mask;
}

}  // namespace

void add_ice_and_lens_drawings(Drawings& drawings) {
  using namespace efx::scenes;
  drawings.add("ice_cube", [](const DrawContext& c) { return ice_scene(kIceCube, c, 0.6); });
  drawings.add("ice_cube_mask", [](const DrawContext& c) { return cube_mask(kIceCube, c); });
  drawings.add("ice_texture", ice_texture);
  drawings.add("ice_cube_2", [](const DrawContext& c) { return ice_scene(kIceCube2, c, 0); });
  drawings.add("ice_cube_2_mask", [](const DrawContext& c) { return cube_mask(kIceCube2, c); });
  drawings.add("lens", lens_scene);
  drawings.add("lens_backdrop_mask", lens_backdrop_mask);
  drawings.add("lens_glass_mask", lens_glass_mask);
}

}  // namespace host
