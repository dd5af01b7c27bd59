/*
 * Lays sprites on a canvas in three ways: grids of stamps from coarse to fine, a jittered grid
 * with sizes set by darkness, and detected corners. Each brings the photo to 8-bit colour at the
 * canvas's size, chooses place, size, turn and tint per sprite, and hands them to stamp, which
 * blends into the canvas at once. Later stamps cover earlier ones, so loop order shapes the
 * result. Variation is keyed by grid or corner numbers.
 */
#include "host/pixels/sprites/painting.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/contours/contours.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/sprites/sprites.hpp"

namespace host::pixels {

namespace {

constexpr double kDegrees = 180 / CV_PI;

// The direction of the picture's structure at every pixel (along its edges), radians, from
// the smoothed structure tensor.
cv::Mat structure_angle(const cv::Mat& grey, double scale) {
  const cv::Mat smooth = gaussian(grey, std::max(1.0, scale / 2));
  cv::Mat gx, gy;
  cv::Sobel(smooth, gx, CV_32F, 1, 0);
  cv::Sobel(smooth, gy, CV_32F, 0, 1);
  // The products are blurred rather than the gradients: opposite gradients on the two sides of a
  // thin line would cancel, while their squares add up.
  cv::Mat jxx = gx.mul(gx), jyy = gy.mul(gy), jxy = gx.mul(gy);
  const double sigma = std::max(1.5, scale);
  gaussian_in_place(jxx, sigma);
  gaussian_in_place(jyy, sigma);
  gaussian_in_place(jxy, sigma);
  cv::Mat angle(grey.size(), CV_32F);
  for (int y = 0; y < grey.rows; ++y) {
    for (int x = 0; x < grey.cols; ++x) {
      const float a = jxx.at<float>(y, x), b = jyy.at<float>(y, x), c = jxy.at<float>(y, x);
      // Half the double angle points across the edge, and the quarter turn makes it run along. A
      // vertical edge has only gx, so atan2 gives 0 and the result is pi/2; a flat area gives pi/2
      // too.
      angle.at<float>(y, x) = static_cast<float>(0.5 * std::atan2(2 * c, a - b) + CV_PI / 2);
    }
  }
  return angle;
}

cv::Point clamped(cv::Point2f p, const cv::Mat& m) {
  // Points outside take the nearest edge pixel: in a width of 100, 99.7 rounds to 100 and reads
  // 99. The picture must not be empty.
  return {std::clamp(cvRound(p.x), 0, m.cols - 1), std::clamp(cvRound(p.y), 0, m.rows - 1)};
}

cv::Scalar scalar_at(const cv::Mat& colour, cv::Point2f p) {
  const cv::Vec3b c = colour.at<cv::Vec3b>(clamped(p, colour));
  return {static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2])};
}

}  // namespace

void paint_with_stamps(const cv::Mat& picture, cv::Mat& canvas, const cv::Mat& stamp_picture,
                       const ShapePainting& s) {
  const cv::Mat colour = fitted(as_kind(picture, 3, CV_8U), canvas.size());
  const cv::Mat sprite = as_sprite(stamp_picture);
  if (sprite.empty()) {
    return;
  }
  const double smallest = std::max(2.0, s.smallest);
  const double largest = std::max(smallest, s.largest);
  const double density = std::clamp(s.density, 0.25, 8.0);
  cv::Mat grey;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  const cv::Mat angle = s.turn ? structure_angle(grey, smallest) : cv::Mat();
  const double sprite_side = std::max(sprite.cols, sprite.rows);
  const cv::Size whole = s.picture.empty() ? canvas.size() : s.picture;
  int layer = 0;
  // From the coarsest layer to the finest, halving the spacing.
  for (double gap = largest; gap >= smallest * 0.999; gap /= 2, ++layer) {
    const cv::Mat blurred = gaussian(colour, std::max(0.5, gap / 3));
    const double step = std::max(1.0, gap / density);
    // The stamp's longer side is 1.7 gaps before its random variation: 54.4 pixels for a gap of
    // 32.
    const double scale = gap * 1.7 / sprite_side;
    const auto l = static_cast<std::uint64_t>(layer);
    // The grid is the picture's; a canvas that is a piece of it takes the stamps that reach it.
    const double reach = scale * 1.15 * sprite_side + step;
    // Places count from the picture's start, so a stamp keeps its grid number, and with it its
    // hash keys, whichever piece is painted. The last may lie past the end: length 100 and step 32
    // give 16, 48, 80 and 112.
    const auto places = [&](int length, int from, int width) {
      std::vector<double> out;
      for (double p = step / 2; p < length + step / 2; p += step) {
        if (p >= from - reach && p < from + width + reach) {
          out.push_back(p);
        }
      }
      return out;
    };
    const std::vector<double> columns = places(whole.width, s.origin.x, canvas.cols);
    for (const double y : places(whole.height, s.origin.y, canvas.rows)) {
      for (const double x : columns) {
        const auto gx = static_cast<std::uint64_t>(x / step),
                   gy = static_cast<std::uint64_t>(y / step);
        // Placed in the picture, then moved to the canvas: whole pixels, which move exactly.
        const cv::Point2f at =
            cv::Point2f(static_cast<float>(x + (hashed(l, gx, gy * 3 + 1) - 0.5) * 0.8 * step),
                        static_cast<float>(y + (hashed(l, gx, gy * 3 + 2) - 0.5) * 0.8 * step)) -
            cv::Point2f(s.origin);
        const cv::Scalar want = scalar_at(blurred, at);
        if (s.refine && layer > 0) {
          // Only where the coarser stamps missed the picture.
          const cv::Scalar have = scalar_at(canvas, at);
          // The distance spans the three channels: 12 levels off in each is 20.8 and is skipped,
          // 13 in each is 22.5 and is stamped. The canvas is read as three-byte pixels, so
          // refining needs 8-bit with 3 channels.
          if (cv::norm(want - have) < 22) {
            continue;
          }
        }
        const double wobble = (hashed(l, gx, gy * 3 + 3) - 0.5);
        // The angle is measured with y downwards while stamp turns counter-clockwise, hence the
        // minus sign.
        const double turn =
            s.turn ? -angle.at<float>(clamped(at, angle)) * kDegrees + wobble * 20 : wobble * 30;
        stamp(canvas, sprite, {at, scale * (0.85 + 0.3 * hashed(l, gy, gx)), turn, 1, want});
      }
    }
  }
}

void scatter_sprites(const cv::Mat& photo, cv::Mat& canvas, const Sprites& sprites,
                     const Scatter& s) {
  const cv::Mat colour = fitted(as_kind(photo, 3, CV_8U), canvas.size());
  const double spacing = std::max(3.0, s.spacing);
  const cv::Mat smooth = gaussian(colour, spacing / 3);
  cv::Mat grey;
  cv::cvtColor(smooth, grey, cv::COLOR_BGR2GRAY);
  const int kinds = std::clamp(s.kinds, 1, 5);
  const double noise = std::clamp(s.noise, 0.0, 1.0);
  const double mix = std::clamp(s.mix, 0.0, 1.0);
  const double level = std::clamp(s.level, 1.0, 256.0);
  for (double y = spacing / 2; y < canvas.rows; y += spacing) {
    for (double x = spacing / 2; x < canvas.cols; x += spacing) {
      const auto gx = static_cast<std::uint64_t>(x / spacing),
                 gy = static_cast<std::uint64_t>(y / spacing);
      const cv::Point2f at(static_cast<float>(x + (hashed(gx, gy, 1) - 0.5) * noise * spacing),
                           static_cast<float>(y + (hashed(gx, gy, 2) - 0.5) * noise * spacing));
      const double g = grey.at<uchar>(clamped(at, grey));
      if (g >= level) {
        continue;
      }
      // Darker places take larger sprites.
      const double dark = 1 - g / level;
      // The index stays within the chosen kinds only while hashed returns less than 1. An empty
      // sprite leaves its place bare.
      const cv::Mat& sprite = sprites[static_cast<std::size_t>(hashed(gx, gy, 3) * kinds)];
      if (sprite.empty()) {
        continue;
      }
      // The root makes the area follow the darkness: at level 128 a grey of 96 has dark 0.25, so
      // spacing 24 and overlap 0.3 give 31.2 * 0.5 = 15.6 pixels.
      const double size = spacing * (1 + std::clamp(s.overlap, 0.0, 2.0)) * std::sqrt(dark);
      const cv::Scalar tint = cv::Scalar::all(255) * (1 - mix) + scalar_at(smooth, at) * mix;
      stamp(canvas, sprite,
            {at, size / std::max(sprite.cols, sprite.rows), (hashed(gx, gy, 4) - 0.5) * 360 * noise,
             1, tint});
    }
  }
}

void sprites_at_corners(const cv::Mat& photo, cv::Mat& canvas, const Sprites& sprites,
                        const CornerSprites& s) {
  const cv::Mat colour = fitted(as_kind(photo, 3, CV_8U), canvas.size());
  cv::Mat grey;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  std::vector<cv::Point2f> corners;
  const int most = std::clamp(s.points, 0, 5000);
  // goodFeaturesToTrack takes a limit of 0 as no limit, so zero points has to skip the call.
  if (most > 0) {
    cv::goodFeaturesToTrack(grey, corners, most, 0.01, std::max(1.0, s.min_distance));
  }
  // The sprites with their contrast set around mid grey; alpha stays.
  Sprites contrasted;
  // Done once per sprite, on copies, with empty ones keeping their slot. Contrast 2 turns 100 into
  // 72 and 160 into 192.
  for (std::size_t k = 0; k < sprites.size(); ++k) {
    if (sprites[k].empty()) {
      continue;
    }
    std::vector<cv::Mat> planes;
    cv::split(sprites[k], planes);
    for (int c = 0; c < 3; ++c) {
      planes[static_cast<std::size_t>(c)].convertTo(planes[static_cast<std::size_t>(c)], CV_8U,
                                                    s.contrast, 128 * (1 - s.contrast));
    }
    cv::merge(planes, contrasted[k]);
  }
  // Corners come strongest first, so where sprites overlap the weaker corner's lies on top.
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const cv::Mat& sprite = contrasted[static_cast<std::size_t>(hashed(i, 21) * 5)];
    if (sprite.empty()) {
      continue;
    }
    Stamp how{corners[i], 0.7 + 0.4 * hashed(i, 22), (hashed(i, 23) - 0.5) * 60, 1, std::nullopt};
    if (s.tint == 1) {
      how.tint = s.colour;
    } else if (s.tint == 2) {
      how.tint = scalar_at(colour, corners[i]);
    }
    stamp(canvas, sprite, how);
  }
}

}  // namespace host::pixels
