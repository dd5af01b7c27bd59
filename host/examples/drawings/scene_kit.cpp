/*
 * Paints surfaces, shapes and masks into OpenCV pictures for the example scenes. A typical
 * material starts as a flat colour or a ramp, gets its pattern, and then takes on one-channel
 * float layers of noise or sine waves that are summed onto all three channels. Shapes are laid
 * straight onto the caller's picture, and shading multiplies it by a one-channel light map. Masks
 * reuse the same polygon and panel painters with black or white as the colour. Each random layer
 * has its own generator with a fixed or passed seed, so no state is shared between calls.
 */
#include "host/examples/drawings/scene_kit.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace host::kit {

namespace {

// Rounds to nearest with halves away from zero (2.5 gives 3, -2.5 gives -3), where a plain cast
// would cut towards zero.
int round(double v) {
  return static_cast<int>(std::lround(v));
}

// Adds a one-channel float picture to every channel of an 8-bit colour one.
void add_grey(cv::Mat& scene, const cv::Mat& grey) {
  cv::Mat grey3;
  cv::merge(std::vector<cv::Mat>{grey, grey, grey}, grey3);
  // The sum is made in floats because `grey` may be negative. Converting back rounds and clamps to
  // 0..255, so 250 + 14 ends at 255 instead of wrapping round.
  cv::Mat f;
  scene.convertTo(f, CV_32FC3);
  f += grey3;
  f.convertTo(scene, CV_8UC3);
}

}  // namespace

// At least one pixel each way, so that a tiny library size still gives a picture that can be drawn
// on.
cv::Size pixels(efx::Size size) {
  return {std::max(1, round(size.w)), std::max(1, round(size.h))};
}

cv::Point pixel(efx::Point p, double scale) {
  return {round(p.x * scale), round(p.y * scale)};
}

// The size shrinks by twice `by`, so `by` must stay under half the shorter side for anything to be
// left. Nothing is clamped here.
cv::Rect inset(cv::Rect box, int by) {
  return {box.x + by, box.y + by, box.width - 2 * by, box.height - 2 * by};
}

// `sigma` is the deviation before blurring. The blur averages neighbours and flattens the noise,
// so a wide blur needs a much larger `sigma` to stay visible.
cv::Mat noise(cv::Size size, double sigma, double blur, unsigned seed) {
  cv::Mat n(size, CV_32F);
  cv::RNG rng(seed);
  rng.fill(n, cv::RNG::NORMAL, 0, sigma);
  // With an automatic kernel size GaussianBlur needs a positive deviation, so 0 has to skip the
  // call.
  if (blur > 0) {
    cv::GaussianBlur(n, n, cv::Size(), blur);
  }
  return n;
}

cv::Mat grained(cv::Size size, cv::Scalar colour, double strength, double blur, unsigned seed) {
  cv::Mat out(size, CV_8UC3, colour);
  add_grey(out, noise(size, strength, blur, seed));
  return out;
}

cv::Mat gradient(cv::Size size, cv::Scalar top, cv::Scalar bottom) {
  cv::Mat out(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    // Dividing by height - 1 lets the last row reach `bottom` exactly: five rows give 0, 0.25,
    // 0.5, 0.75 and 1. A single row takes `top`.
    const double t = size.height > 1 ? static_cast<double>(y) / (size.height - 1) : 0;
    out.row(y).setTo(top * (1 - t) + bottom * t);
  }
  return out;
}

cv::Mat bricks(cv::Size size, double course) {
  const int h = std::max(4, round(course));
  // The pitch from brick to brick is two and a half courses. A course of 20 gives a pitch of 50
  // and a joint of 2 on every side, so a brick face of 46 x 16 with 4 pixels of mortar between
  // neighbours. Odd rows start 25 pixels further left.
  const int w = h * 2 + h / 2;
  const int joint = std::max(1, h / 8);
  cv::Mat wall = grained(size, cv::Scalar(190, 195, 200), 6, 1, 3);
  cv::RNG rng(17);
  for (int row = 0, y = 0; y < size.height; ++row, y += h) {
    const int shift = (row % 2) * w / 2;
    for (int x = -shift; x < size.width; x += w) {
      // One draw per brick, added to all three channels, varies its brightness. Adding or skipping
      // a draw would change every brick after it.
      const double v = rng.uniform(-22.0, 22.0);
      const cv::Rect brick(x + joint, y + joint, w - 2 * joint, h - 2 * joint);
      cv::rectangle(wall, brick, cv::Scalar(60 + v, 80 + v, 160 + v), -1);
    }
  }
  add_grey(wall, noise(size, 9, 0.8, 5));
  return wall;
}

cv::Mat paper(cv::Size size, cv::Scalar tint, double ruling) {
  cv::Mat page = grained(size, tint, 4, 1.5, 29);
  if (ruling > 0) {
    const int thick = std::max(1, round(ruling / 25));
    // `y` stays fractional and is rounded only when drawn, so errors do not add up: a ruling of
    // 10.4 puts lines at 21, 31 and 42. Starting at two rulings leaves a blank head.
    for (double y = ruling * 2; y < size.height; y += ruling) {
      cv::line(page, {0, round(y)}, {size.width, round(y)}, cv::Scalar(220, 190, 160), thick,
               cv::LINE_AA);
    }
  }
  return page;
}

cv::Mat wood(cv::Size size) {
  cv::Mat out = grained(size, cv::Scalar(40, 80, 130), 14, 1, 23);
  // One sample for about 16 pixels across but one for each row: stretching it to full width draws
  // the noise out into horizontal grain. The + 1 keeps narrow pictures from asking for an empty
  // one.
  cv::Mat streaks = noise({size.width / 16 + 1, size.height}, 18, 0, 5);
  cv::resize(streaks, streaks, size, 0, 0, cv::INTER_LINEAR);
  add_grey(out, streaks);
  return out;
}

cv::Mat water(cv::Size size, cv::Scalar deep, cv::Scalar light, double ripple) {
  cv::Mat out = gradient(size, light, deep);
  const double k = 2 * CV_PI / std::max(2.0, ripple);
  cv::Mat waves(size, CV_32F);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Each wave's phase is bent by a sine of the other axis, so the crests wander instead of
      // forming a grid. The product stays within 14 levels either way.
      const double a = std::sin(x * k + 1.7 * std::sin(y * k * 0.5));
      const double b = std::sin(y * k * 1.3 - 1.1 * std::sin(x * k * 0.7));
      waves.at<float>(y, x) = static_cast<float>(14 * a * b);
    }
  }
  add_grey(out, waves);
  return out;
}

cv::Mat skin(cv::Size size) {
  cv::Mat out = gradient(size, cv::Scalar(150, 180, 225), cv::Scalar(120, 150, 200));
  add_grey(out, noise(size, 5, 1.2, 41));
  return out;
}

cv::Mat cloth(cv::Size size, cv::Scalar colour, double thread) {
  cv::Mat out(size, CV_8UC3, colour);
  const double k = 2 * CV_PI / std::max(2.0, thread);
  cv::Mat weave(size, CV_32F);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // The product of the two sines makes a chequer of raised and sunken spots, repeating every
      // `thread` pixels and reaching 7 levels.
      weave.at<float>(y, x) = static_cast<float>(7 * std::sin(x * k) * std::sin(y * k));
    }
  }
  add_grey(out, weave + noise(size, 4, 0.7, 43));
  return out;
}

cv::Mat ice(cv::Size size) {
  cv::Mat out = gradient(size, cv::Scalar(250, 235, 215), cv::Scalar(225, 200, 170));
  add_grey(out, noise(size, 60, std::max(size.width, size.height) / 30.0, 47));
  // On a picture 1000 pixels wide this gives 24 cracks of six runs, each moving at most 83 pixels
  // sideways, drawn 2 pixels thick.
  cracks(out, {24, 6, 12, 500}, cv::Scalar(255, 250, 245), 53);
  return out;
}

void cracks(cv::Mat& img, Cracks c, cv::Scalar colour, unsigned seed) {
  const cv::Size size = img.size();
  cv::RNG rng(seed);
  const int thick = std::max(1, size.width / c.thinness);
  for (int i = 0; i < c.count; ++i) {
    cv::Point p(rng.uniform(0, size.width), rng.uniform(0, size.height));
    for (int j = 0; j < c.turns; ++j) {
      // Each run starts where the last one ended. The divisions are whole-number ones, so a
      // picture smaller than `step` gives moves of 0; `step` and `thinness` must not be 0.
      const cv::Point q = p + cv::Point(rng.uniform(-size.width / c.step, size.width / c.step),
                                        rng.uniform(-size.height / c.step, size.height / c.step));
      cv::line(img, p, q, colour, thick, cv::LINE_AA);
      p = q;
    }
  }
}

cv::Mat plaster(cv::Size size, cv::Scalar tint, unsigned seed) {
  const double reach = std::max(size.width, size.height);
  cv::Mat out = grained(size, tint, 5, 0.7, seed);
  // Damp patches: broad, soft and darker; grit: fine and sharp.
  cv::Mat patches = noise({size.width / 8 + 1, size.height / 8 + 1}, 70, reach / 80, seed + 1);
  // The patches were blurred at an eighth of the size, so enlarging them widens the blur
  // eightfold, to about a tenth of the longer side, at little cost.
  cv::resize(patches, patches, size, 0, 0, cv::INTER_LINEAR);
  // Only the negative half is kept, so patches can darken the wall but never lighten it.
  cv::min(patches, 0, patches);
  add_grey(out, patches + noise(size, 7, 0.6, seed + 2));
  cv::RNG rng(seed + 3);
  const int thick = std::max(1, size.width / 900);
  for (int i = 0; i < 3; ++i) {
    cv::Point p(rng.uniform(0, size.width), rng.uniform(0, size.height));
    for (int j = 0; j < 6; ++j) {
      // The vertical move is never negative, so these cracks wander sideways but do not climb.
      const cv::Point q = p + cv::Point(rng.uniform(-size.width / 80, size.width / 80),
                                        rng.uniform(0, size.height / 40));
      cv::line(out, p, q, tint * 0.8, thick, cv::LINE_AA);
      p = q;
    }
  }
  return out;
}

cv::Mat blocks(cv::Size size, double block, cv::Scalar tint) {
  const int h = std::max(4, round(block));
  const int w = h * 2;
  const int joint = std::max(1, h / 14);
  // The whole wall starts in the darker joint colour, and the blocks painted over it leave the
  // joints showing.
  cv::Mat wall(size, CV_8UC3, tint * 0.72);
  cv::RNG rng(19);
  for (int row = 0, y = 0; y < size.height; ++row, y += h) {
    const int shift = (row % 2) * w / 2;
    for (int x = -shift; x < size.width; x += w) {
      const double v = rng.uniform(-12.0, 12.0);
      cv::rectangle(wall, cv::Rect(x + joint, y + joint, w - 2 * joint, h - 2 * joint),
                    tint + cv::Scalar::all(v), -1);
    }
  }
  add_grey(wall, noise(size, 8, 0.7, 7) + noise(size, 10, block / 3, 8));
  return wall;
}

cv::Mat shutter(cv::Size size, double slat, cv::Scalar colour) {
  const double k = 2 * CV_PI / std::max(3.0, slat);
  cv::Mat ridges(size, CV_32F);
  for (int y = 0; y < size.height; ++y) {
    // Lit from above: the top of each slat bright, its lower lip in shade.
    const double phase = y * k;
    // For a slat of 20 pixels, row 5 gains 14 levels, row 10 loses 12 and row 15 loses 14, with
    // the darkest row near 13.
    ridges.row(y).setTo(14 * std::sin(phase) - 12 * std::max(0.0, -std::cos(phase)));
  }
  cv::Mat out(size, CV_8UC3, colour);
  add_grey(out, ridges + noise(size, 5, 0.8, 59));
  return out;
}

cv::Mat planks(cv::Size size, double plank) {
  const int w = std::max(4, round(plank));
  cv::Mat out = grained(size, cv::Scalar(105, 125, 140), 8, 0.8, 61);
  // Grain: streaks stretched along the planks.
  cv::Mat streaks = noise({size.width, size.height / 24 + 1}, 16, 0, 62);
  cv::resize(streaks, streaks, size, 0, 0, cv::INTER_LINEAR);
  add_grey(out, streaks);
  cv::RNG rng(63);
  for (int x = 0; x < size.width; x += w) {
    // The last board is cut at the right edge because taking a region outside the picture throws,
    // whereas cv::rectangle clips by itself. `out(board)` is a view, so the tint lands in `out`.
    const cv::Rect board(x, 0, std::min(w, size.width - x), size.height);
    out(board) += cv::Scalar::all(rng.uniform(-14.0, 14.0));
    cv::line(out, {x, 0}, {x, size.height}, cv::Scalar(40, 50, 60), std::max(1, w / 14));
  }
  return out;
}

void wash(cv::Mat& scene, cv::Scalar colour, double share) {
  cv::addWeighted(scene, 1 - share, cv::Mat(scene.size(), scene.type(), colour), share, 0, scene);
}

void radial(cv::Mat& scene, cv::Point centre, double radius, cv::Scalar inner, cv::Scalar outer) {
  // Discs are painted from the largest to the smallest, each covering the middle of the one
  // before; the reverse order would leave only `outer`. At least two steps keep steps - 1 from
  // being zero. A radius of 200 uses 64 discs.
  const int steps = std::max(2, std::min(64, round(radius)));
  for (int i = 0; i < steps; ++i) {
    const double t = static_cast<double>(i) / (steps - 1);
    cv::circle(scene, centre, std::max(1, round(radius * (1 - t))), outer * (1 - t) + inner * t, -1,
               cv::LINE_AA);
  }
}

void glass_ball(cv::Mat& scene, cv::Point centre, double radius) {
  // The ball is shaded on a canvas of its own and copied through a disc, so the scene outside
  // stays untouched. The rim light and highlight go on afterwards, or the copy would cover them.
  cv::Mat ball(scene.size(), CV_8UC3, cv::Scalar::all(0));
  radial(ball, centre, radius, cv::Scalar(235, 225, 215), cv::Scalar(120, 95, 80));
  cv::Mat inside(scene.size(), CV_8UC1, cv::Scalar(0));
  cv::circle(inside, centre, round(radius), cv::Scalar(255), -1, cv::LINE_AA);
  ball.copyTo(scene, inside);
  cv::circle(scene, centre, round(radius * 0.97), cv::Scalar(250, 245, 240),
             std::max(1, round(radius / 40)), cv::LINE_AA);
  const cv::Point spot = centre + cv::Point(round(-radius * 0.42), round(-radius * 0.45));
  cv::ellipse(scene, spot, cv::Size(round(radius * 0.16), round(radius * 0.09)), -40, 0, 360,
              cv::Scalar::all(255), -1, cv::LINE_AA);
}

namespace {

// Every channel of the 8-bit colour `scene` times `light`, one channel of floats.
void lit(cv::Mat& scene, const cv::Mat& light) {
  cv::Mat light3;
  cv::merge(std::vector<cv::Mat>{light, light, light}, light3);
  cv::Mat f;
  scene.convertTo(f, CV_32FC3);
  cv::multiply(f, light3, f);
  f.convertTo(scene, CV_8UC3);
}

}  // namespace

void shadow(cv::Mat& scene, cv::Point centre, cv::Size axes, double strength) {
  // Drawn and blurred at an eighth of the size: a soft shadow needs no more.
  const double k = 8;
  const cv::Size small(std::max(1, round(scene.cols / k)), std::max(1, round(scene.rows / k)));
  cv::Mat shade(small, CV_32F, cv::Scalar(0));
  cv::ellipse(shade, cv::Point(round(centre.x / k), round(centre.y / k)),
              cv::Size(std::max(1, round(axes.width / k)), std::max(1, round(axes.height / k))), 0,
              0, 360, cv::Scalar(strength), -1, cv::LINE_AA);
  // The blur is half the vertical half-axis: 160 pixels become 20 here and are blurred by 10, or
  // 80 at full size.
  cv::GaussianBlur(shade, shade, cv::Size(), std::max(1.0, axes.height / (2 * k)));
  cv::resize(shade, shade, scene.size(), 0, 0, cv::INTER_LINEAR);
  // A strength of 0.35 leaves 65% of the light at full shade. A negative one brightens: -0.3
  // multiplies by up to 1.3, which the suit scene uses for its wall light.
  lit(scene, 1 - shade);
}

void polygon(cv::Mat& scene, const std::vector<cv::Point>& corners, cv::Scalar colour) {
  cv::fillPoly(scene, std::vector<std::vector<cv::Point>>{corners}, colour, cv::LINE_AA);
}

void panel(cv::Mat& scene, cv::Rect box, double radius, cv::Scalar colour) {
  // The radius is held to half the shorter side, so a 100 x 40 box asked for 30 gets 20 and
  // becomes a pill. Two crossing bars then fill all but the corners, which the discs round off.
  const int r = std::max(0, std::min(round(radius), std::min(box.width, box.height) / 2));
  cv::rectangle(scene, cv::Rect(box.x + r, box.y, box.width - 2 * r, box.height), colour, -1);
  cv::rectangle(scene, cv::Rect(box.x, box.y + r, box.width, box.height - 2 * r), colour, -1);
  for (const cv::Point c :
       {cv::Point(box.x + r, box.y + r), cv::Point(box.br().x - r, box.y + r),
        cv::Point(box.x + r, box.br().y - r), cv::Point(box.br().x - r, box.br().y - r)}) {
    cv::circle(scene, c, r, colour, -1, cv::LINE_AA);
  }
}

void vignette(cv::Mat& scene, double strength) {
  const cv::Point centre(scene.cols / 2, scene.rows / 2);
  cv::Mat light(scene.size(), CV_32F);
  // Distance is measured in units of centre to corner and squared, so a strength of 0.3 leaves 0.7
  // of the light in the corners but still 0.925 halfway there.
  const double reach = std::hypot(scene.cols / 2.0, scene.rows / 2.0);
  for (int y = 0; y < scene.rows; ++y) {
    for (int x = 0; x < scene.cols; ++x) {
      const double d = std::hypot(x - centre.x, y - centre.y) / reach;
      light.at<float>(y, x) = static_cast<float>(1 - strength * d * d);
    }
  }
  lit(scene, light);
}

// Masks are painted in order and the later call wins where regions overlap: the body masks open
// the skin and then close the sleeve or waistband over it.
cv::Mat front(cv::Size size) {
  return {size, CV_8UC3, cv::Scalar::all(255)};
}

void open_disc(cv::Mat& mask, cv::Point centre, double radius) {
  cv::circle(mask, centre, round(radius), cv::Scalar::all(0), -1, cv::LINE_AA);
}

void open_polygon(cv::Mat& mask, const std::vector<cv::Point>& corners) {
  polygon(mask, corners, cv::Scalar::all(0));
}

void open_rect(cv::Mat& mask, cv::Rect box) {
  // Drawn without anti-aliasing, so the edge is hard, while discs and polygons get grey edge
  // pixels that lie between open and closed.
  cv::rectangle(mask, box, cv::Scalar::all(0), -1);
}

void open_panel(cv::Mat& mask, cv::Rect box, double radius) {
  panel(mask, box, radius, cv::Scalar::all(0));
}

void close_polygon(cv::Mat& mask, const std::vector<cv::Point>& corners) {
  polygon(mask, corners, cv::Scalar::all(255));
}

void close_rect(cv::Mat& mask, cv::Rect box) {
  cv::rectangle(mask, box, cv::Scalar::all(255), -1);
}

}  // namespace host::kit
