// Scenes with a strong light and dark structure for the photo to bend through: rippled water
// with a shore in front, a balloon in the sky, a spiral of glass shards, paint splashes, the
// faces of a cube, and a field of triangles.
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

using efx::scenes::DisplacedScene;
using namespace efx::scenes;

cv::Size canvas_of(const DisplacedScene& scene, const DrawContext& context) {
  return kit::pixels(scene.scene.canvas.at(context.preset));
}

// The shore along the bottom, in front of the water.
std::vector<cv::Point> shore_of(cv::Size size) {
  return {{0, size.height * 90 / 100},
          {size.width / 3, size.height * 94 / 100},
          {size.width, size.height * 88 / 100},
          {size.width, size.height},
          {0, size.height}};
}

cv::Mat rippled_water(const DrawContext& context) {
  const cv::Size size = canvas_of(kReflection, context);
  cv::Mat scene =
      kit::water(size, cv::Scalar(110, 70, 20), cv::Scalar(210, 180, 120), size.width / 14.0);
  kit::polygon(scene, shore_of(size), cv::Scalar(60, 110, 90));
  return scene;
}

cv::Mat rippled_water_mask(const DrawContext& context) {
  const cv::Size size = canvas_of(kReflection, context);
  cv::Mat mask(size, CV_8UC3, cv::Scalar::all(0));
  kit::close_polygon(mask, shore_of(size));
  return mask;
}

// The balloon floats high to the left, clear of where the person stands: the person is lit by
// the scene, and a balloon behind the face would colour it red.
cv::Mat balloon(const DrawContext& context) {
  const cv::Size size = canvas_of(kBallon, context);
  cv::Mat scene = kit::gradient(size, cv::Scalar(235, 190, 130), cv::Scalar(240, 230, 215));
  const cv::Point centre(size.width * 17 / 100, size.height / 5);
  const double r = size.width * 0.12;
  // The string hangs from the knot and sways as it falls.
  std::vector<cv::Point> string;
  for (int i = 0; i <= 24; ++i) {
    const double t = i / 24.0;
    string.emplace_back(centre.x + static_cast<int>(r * 0.25 * std::sin(t * 2 * CV_PI)),
                        centre.y + static_cast<int>(r * (1.2 + 1.6 * t)));
  }
  cv::polylines(scene, string, false, cv::Scalar(90, 90, 90), std::max(1, size.width / 400),
                cv::LINE_AA);
  kit::radial(scene, centre - cv::Point(static_cast<int>(r / 3), static_cast<int>(r / 3)), r * 1.8,
              cv::Scalar(140, 140, 255), cv::Scalar(20, 20, 120));
  cv::Mat outside(size, CV_8UC1, cv::Scalar(255));
  cv::ellipse(outside, centre, {static_cast<int>(r), static_cast<int>(r * 1.15)}, 0, 0, 360,
              cv::Scalar(0), -1, cv::LINE_AA);
  // The knot: a small triangle under the envelope.
  const int knot = std::max(2, static_cast<int>(r / 10));
  const cv::Point tip = centre + cv::Point(0, static_cast<int>(r * 1.15));
  cv::fillConvexPoly(outside,
                     std::vector<cv::Point>{tip + cv::Point(-knot, knot),
                                            tip + cv::Point(knot, knot), tip - cv::Point(0, knot)},
                     cv::Scalar(0), cv::LINE_AA);
  cv::Mat sky = kit::gradient(size, cv::Scalar(235, 190, 130), cv::Scalar(240, 230, 215));
  cv::polylines(sky, string, false, cv::Scalar(90, 90, 90), std::max(1, size.width / 400),
                cv::LINE_AA);
  // Through the mask's soft edge, so that the envelope's outline is smooth at the small presets.
  cv::Mat weight;
  outside.convertTo(weight, CV_32F, 1.0 / 255);
  const cv::Mat inside = 1 - weight;
  cv::blendLinear(sky, scene, weight, inside, scene);
  return scene;
}

// Shattered glass: the whole pane in shards of light and mid grey between the turns of a
// spiral crack and the cracks that run out from its centre, each corner shaken a little so
// that no two shards match; the photo bent through it stays lit between the dark cracks.
cv::Mat shatter(const DrawContext& context) {
  const cv::Size size = canvas_of(kShatterSpiral, context);
  cv::Mat scene(size, CV_8UC3, cv::Scalar(175, 170, 165));
  const cv::Point2d centre(size.width / 2.0, size.height / 2.0);
  const double reach = std::hypot(size.width, size.height) / 2;
  constexpr int kSpokes = 19;
  constexpr int kTurns = 8;
  // The corner where the spiral's turn `ring` crosses crack `spoke`.
  const auto corner = [&](int ring, int spoke) {
    const double a = 2 * CV_PI * (spoke + 0.3 * std::sin(spoke * 2.7)) / kSpokes;
    const double turn = ring + a / (2 * CV_PI);
    const double shake = 1 + 0.09 * std::sin(ring * 5.1 + spoke * 2.3) * (ring > 0);
    const double r = reach * 1.15 * std::pow(turn / kTurns, 1.25) * shake;
    return cv::Point(static_cast<int>(centre.x + r * std::cos(a)),
                     static_cast<int>(centre.y + r * std::sin(a)));
  };
  const int crack = std::max(1, size.height / 350);
  const cv::Scalar dark(45, 40, 40);
  for (int ring = 0; ring < kTurns; ++ring) {
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
      // The last crack of a turn meets the first of the next one.
      const int next_ring = spoke + 1 == kSpokes ? ring + 1 : ring;
      const int next_spoke = (spoke + 1) % kSpokes;
      const std::vector<cv::Point> shard{corner(ring, spoke), corner(next_ring, next_spoke),
                                         corner(next_ring + 1, next_spoke),
                                         corner(ring + 1, spoke)};
      const double v = 120 + 130 * ((ring * 7 + spoke * 5) % 13) / 12.0;
      kit::polygon(scene, shard, cv::Scalar(v, v, v * 0.95));
      cv::polylines(scene, shard, true, dark, crack, cv::LINE_AA);
    }
  }
  return scene;
}

cv::Mat paint_splash(const DrawContext& context) {
  const cv::Size size = canvas_of(kPaintSplash, context);
  cv::Mat scene = kit::paper(size, cv::Scalar(120, 125, 130), 0);
  cv::RNG rng(83);
  const cv::Scalar colours[] = {{40, 60, 220}, {220, 120, 30}, {40, 200, 240}, {160, 60, 160}};
  for (int i = 0; i < 40; ++i) {
    const cv::Point c(rng.uniform(0, size.width), rng.uniform(0, size.height));
    const int r = rng.uniform(size.height / 40, size.height / 8);
    cv::circle(scene, c, r, colours[i % 4], -1, cv::LINE_AA);
    for (int j = 0; j < 6; ++j) {
      const double a = rng.uniform(0.0, 2 * CV_PI);
      cv::circle(scene,
                 c + cv::Point(static_cast<int>(1.6 * r * std::cos(a)),
                               static_cast<int>(1.6 * r * std::sin(a))),
                 std::max(1, r / 6), colours[i % 4], -1, cv::LINE_AA);
    }
  }
  cv::GaussianBlur(scene, scene, cv::Size(), size.height / 300.0 + 0.5);
  return scene;
}

// Three faces of a big cube, lit from the top left. The photo is laid over the scene by
// "Overlay", which keeps it best over middle tones: the faces run from a light middle grey to a
// dark one, and the room behind is not much darker, so that the person shows on every face.
cv::Mat cube(const DisplacedScene& displaced, const DrawContext& context) {
  const cv::Size size = canvas_of(displaced, context);
  const int w = size.width;
  const int h = size.height;
  cv::Mat scene = kit::gradient(size, cv::Scalar(125, 112, 108), cv::Scalar(85, 75, 72));
  const cv::Point mid(w / 2, h * 45 / 100);
  const cv::Point top(w / 2, h * 8 / 100);
  const cv::Point bottom(w / 2, h * 95 / 100);
  const cv::Point left(w * 8 / 100, h * 28 / 100);
  const cv::Point right(w * 92 / 100, h * 28 / 100);
  const cv::Point left_low(w * 8 / 100, h * 75 / 100);
  const cv::Point right_low(w * 92 / 100, h * 75 / 100);
  kit::polygon(scene, {top, right, mid, left}, cv::Scalar(185, 178, 172));
  kit::polygon(scene, {left, mid, bottom, left_low}, cv::Scalar(150, 140, 130));
  kit::polygon(scene, {mid, right, right_low, bottom}, cv::Scalar(118, 108, 98));
  return scene;
}

cv::Mat triangles(const DrawContext& context) {
  const cv::Size size = canvas_of(kAbstractTriangles, context);
  cv::Mat scene(size, CV_8UC3);
  cv::RNG rng(89);
  const int n = 8;
  const double cw = size.width / static_cast<double>(n);
  const double ch = size.height / static_cast<double>(n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const cv::Point a(static_cast<int>(x * cw), static_cast<int>(y * ch));
      const cv::Point b(static_cast<int>((x + 1) * cw), static_cast<int>(y * ch));
      const cv::Point c(static_cast<int>(x * cw), static_cast<int>((y + 1) * ch));
      const cv::Point d(static_cast<int>((x + 1) * cw), static_cast<int>((y + 1) * ch));
      const auto colour = [&] {
        return cv::Scalar(rng.uniform(60, 250), rng.uniform(60, 220), rng.uniform(40, 200));
      };
      kit::polygon(scene, {a, b, c}, colour());
      kit::polygon(scene, {b, d, c}, colour());
    }
  }
  return scene;
}

}  // namespace

void add_displaced_drawings(Drawings& drawings) {
  drawings.add("rippled_water", rippled_water);
  drawings.add("rippled_water_mask", rippled_water_mask);
  drawings.add("balloon", balloon);
  drawings.add("shatter", shatter);
  drawings.add("paint_splash", paint_splash);
  drawings.add("cube_faces", [](const DrawContext& c) { return cube(kCubeReflection, c); });
  drawings.add("cube_faces_2", [](const DrawContext& c) { return cube(kCubeReflection2, c); });
  drawings.add("triangles", triangles);
}

}  // namespace host
