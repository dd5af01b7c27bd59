// Shapes and materials that the example scenes are built from: a few surfaces drawn at any
// size, shapes laid onto them, and the scene masks (white where the scene stays in front,
// black where the photo shows). Every drawing is deterministic: the same picture every time.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "efx/image_layer/types.hpp"

namespace host::kit {

// Library sizes and points in whole pixels; points may be scaled first.
cv::Size pixels(efx::Size size);
cv::Point pixel(efx::Point p, double scale = 1);
// `box` shrunk by `by` pixels on every side.
cv::Rect inset(cv::Rect box, int by);

// Gaussian noise, one float channel, of deviation `sigma` levels, blurred by `blur` pixels.
cv::Mat noise(cv::Size size, double sigma, double blur, unsigned seed);
// A flat colour with a grain of `strength` levels, blurred by `blur` pixels. 8-bit colour.
cv::Mat grained(cv::Size size, cv::Scalar colour, double strength, double blur, unsigned seed);

// Materials, 8-bit colour pictures of `size`.
// A ramp from `top` to `bottom`.
cv::Mat gradient(cv::Size size, cv::Scalar top, cv::Scalar bottom);
// Red bricks in courses of `course` pixels, with pale mortar.
cv::Mat bricks(cv::Size size, double course);
// Paper of `tint`, with ruled lines every `ruling` pixels (0: blank).
cv::Mat paper(cv::Size size, cv::Scalar tint, double ruling);
// Wood: long streaks of grain on a warm brown.
cv::Mat wood(cv::Size size);
// Water from `deep` (bottom) to `light` (top), with ripples of `ripple` pixels.
cv::Mat water(cv::Size size, cv::Scalar deep, cv::Scalar light, double ripple);
// Skin in warm light, with a faint pore grain.
cv::Mat skin(cv::Size size);
// Woven cloth of `colour`, threads of `thread` pixels.
cv::Mat cloth(cv::Size size, cv::Scalar colour, double thread);
// Clear ice: pale blue with frost clouds and cracks.
cv::Mat ice(cv::Size size);
// Cracks: `count` zigzags of `turns` straight runs, each up to 1 / `step` of the picture's size
// across, lines 1 / `thinness` of its width thick (at least a pixel).
struct Cracks {
  int count, turns, step, thinness;
};
// Draws `cracks` over `img` in `colour`, placed by `seed`.
void cracks(cv::Mat& img, Cracks cracks, cv::Scalar colour, unsigned seed);
// Rendered wall of `tint`: broad damp patches, fine grit and a few hairline cracks.
cv::Mat plaster(cv::Size size, cv::Scalar tint, unsigned seed);
// Concrete blocks `block` pixels high in a running bond, grey joints between them.
cv::Mat blocks(cv::Size size, double block, cv::Scalar tint);
// A roller shutter of `colour`: horizontal slats `slat` pixels high, each rounded by the light.
cv::Mat shutter(cv::Size size, double slat, cv::Scalar colour);
// A fence of upright planks `plank` pixels wide, weathered grey-brown wood.
cv::Mat planks(cv::Size size, double plank);
// Mixes `share` 0..1 of a flat `colour` into the scene: paint over bricks, haze, fading.
void wash(cv::Mat& scene, cv::Scalar colour, double share);

// Shapes laid onto a scene.
// A disc of `radius` shaded from `inner` at its centre to `outer` at its rim.
void radial(cv::Mat& scene, cv::Point centre, double radius, cv::Scalar inner, cv::Scalar outer);
// A glass ball: darker towards the rim, a rim light and a highlight at the top left.
void glass_ball(cv::Mat& scene, cv::Point centre, double radius);
// A soft elliptic shadow of `strength` 0..1 (the share of light taken).
void shadow(cv::Mat& scene, cv::Point centre, cv::Size axes, double strength);
// A filled polygon, anti-aliased.
void polygon(cv::Mat& scene, const std::vector<cv::Point>& corners, cv::Scalar colour);
// A rounded rectangle of corner `radius` pixels.
void panel(cv::Mat& scene, cv::Rect box, double radius, cv::Scalar colour);
// Darkens the corners by `strength` 0..1.
void vignette(cv::Mat& scene, double strength);

// Scene masks: colour, white where the scene stays in front.
cv::Mat front(cv::Size size);
// Opens (blackens) a region where the photo shows, or closes it again (white).
void open_disc(cv::Mat& mask, cv::Point centre, double radius);
void open_polygon(cv::Mat& mask, const std::vector<cv::Point>& corners);
void open_rect(cv::Mat& mask, cv::Rect box);
void open_panel(cv::Mat& mask, cv::Rect box, double radius);
void close_polygon(cv::Mat& mask, const std::vector<cv::Point>& corners);
void close_rect(cv::Mat& mask, cv::Rect box);

}  // namespace host::kit
