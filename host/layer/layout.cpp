/*
 * Rearranges pictures and their channels: polar unrolling, sliding, turning, filling or scaling a
 * channel, and drawing triangles. Most operations build a new picture from what they read and
 * store it with put. Plain fills, triangles and the scaling of float channels write into the
 * target's pixels instead. Colours are given as 0 to 255 and scaled to the picture's own range,
 * whereas fill values are used as they are.
 */
#include "host/layer/layout.hpp"

#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/layouts/channels.hpp"
#include "host/pixels/layouts/polar.hpp"
#include "host/pixels/layouts/turn.hpp"

namespace host {

using efx::Handle;

namespace {

// The scale follows the picture that will receive the colour. At a unit of 1, a component of 51
// becomes 0.2 and the alpha becomes 1.
cv::Scalar scalar_of(efx::Colour colour, const cv::Mat& like) {
  const double scale = pixels::unit_of(like) / 255;
  return {finite(colour.b, "a colour") * scale, finite(colour.g, "a colour") * scale,
          finite(colour.r, "a colour") * scale, 255 * scale};
}

}  // namespace

void CvLayout::linear_polar(Handle src, Handle dst, int inverse) {
  const cv::Mat source = read(src);
  if (inverse != 1) {
    // The existing dst supplies the size of the polar picture, so it must hold an image before the
    // call.
    put(dst, pixels::to_polar(source, read(dst).size()));
    return;
  }
  // With one handle for both, dst holds the polar picture itself and is no background to draw on.
  // The result starts as a new picture whose pixels are not initialised; otherwise it starts as a
  // copy of dst.
  if (src == dst) {
    cv::Mat out(source.size(), source.type());
    pixels::from_polar(source, out, false);
    put(dst, out);
    return;
  }
  cv::Mat out = read(dst).clone();
  pixels::from_polar(pixels::like(source, out), out, true);
  put(dst, out);
}

void CvLayout::slide(Handle src, Handle dst, double amount, int horizontal) {
  // Halves round away from zero, so 2.5 slides by 3 and -2.5 by -3.
  const auto shift = static_cast<int>(std::lround(finite(amount, "a slide")));
  put(dst, pixels::rolled(read(src), shift, horizontal == 1));
}

void CvLayout::rotate_in_place(Handle src, Handle dst, double angle, efx::TurnFilter filter,
                               efx::TurnOutput output, efx::Colour outside) {
  const cv::Mat source = read(src);
  const double a = finite(angle, "an angle");
  const bool cubic = filter == efx::TurnFilter::cubic;
  switch (output) {
    case efx::TurnOutput::layer:
      put(dst, pixels::turned_layer(source, a, cubic));
      return;
    case efx::TurnOutput::bounding_box:
      // The result takes the size that turned_box derives from the angle, and the outside colour
      // is scaled for the source, whose kind is the one being turned.
      put(dst, pixels::turned(source, a, cubic, pixels::turned_box(source.size(), a),
                              scalar_of(outside, source)));
      return;
    case efx::TurnOutput::kept: {
      const cv::Mat& target = read(dst);
      // The source takes on the kind of dst before the turn, so the outside colour is scaled for
      // dst. The result keeps the size and kind that dst had.
      put(dst, pixels::like(pixels::turned(pixels::like(source, target), a, cubic, target.size(),
                                           scalar_of(outside, target)),
                            target));
      return;
    }
  }
  // Reached when output holds a number outside the three enumerators, since each case returns.
  throw efx::Error("a turn writes a kept picture, a bounding box or a layer");
}

void CvLayout::mask_square(Handle img, Handle dst, double fade) {
  const cv::Mat& source = read(img);
  // Index 3 is the fourth channel, alpha, so the window fades the picture's opacity and not its
  // colours.
  put(dst, pixels::with_channel(source, 3,
                                pixels::square_window(source.size(), finite(fade, "a fade"))));
}

void CvLayout::setTo(Handle img, double value) {
  // The value goes unscaled into each channel, alpha included: 1 is full in a float picture of
  // range 0 to 1, but nearly black in an 8-bit one.
  write(img).setTo(cv::Scalar::all(finite(value, "a value")));
}

void CvLayout::fill_channel(Handle img, int channel, double value) {
  const cv::Mat& source = read(img);
  put(img,
      pixels::with_channel(source, channel,
                           cv::Mat(source.size(), CV_32F, cv::Scalar(finite(value, "a value")))));
}

void CvLayout::fill_channel_gradient(Handle img, int channel, double first, double last) {
  const cv::Mat& source = read(img);
  put(img, pixels::with_channel(
               source, channel,
               pixels::row_ramp(source.size(), finite(first, "a value"), finite(last, "a value"))));
}

void CvLayout::multiply_channel_float(Handle img, int channel, Handle factor, Handle dst) {
  const cv::Mat& source = read(img);
  cv::Mat f = pixels::fitted(pixels::as_kind(read(factor), 1, CV_32F), source.size());
  // An 8-bit factor stands for 0 to 1, so 128 multiplies by about 0.5; other depths keep their
  // values. The division works in place but cannot alter the factor image, because turning 8-bit
  // values into floats needed new memory.
  if (read(factor).depth() == CV_8U) {
    f /= 255;
  }
  // Pictures that are not float, or that lack the channel, such as index 3 of a three-channel
  // picture, are rebuilt by with_channel.
  if (source.depth() != CV_32F || channel < 0 || channel >= source.channels()) {
    put(dst, pixels::with_channel(source, channel, pixels::channel_of(source, channel).mul(f)));
    return;
  }
  // A float picture that has the channel is scaled in place: a copy of a 4000 x 3000 picture
  // of four float channels is 192 MB.
  pixels::multiply_channel(write_from(img, dst), channel, f);
}

void CvLayout::draw_triangle(Handle img, efx::Point a, efx::Point b, efx::Point c,
                             efx::Colour colour) {
  cv::Mat& target = write(img);
  // Corners in sixteenths of a pixel, for a smooth outline at fractional positions.
  constexpr int kShift = 4;
  // A coordinate of 10.25 becomes 164, which is 10.25 * 16. The same shift has to go to
  // fillConvexPoly, or the triangle would be drawn 16 times too large.
  auto at = [](efx::Point p) {
    return cv::Point(static_cast<int>(std::lround(finite(p.x, "a corner") * (1 << kShift))),
                     static_cast<int>(std::lround(finite(p.y, "a corner") * (1 << kShift))));
  };
  const cv::Point corners[3] = {at(a), at(b), at(c)};
  // A triangle is convex whichever way its corners run, so their order does not matter to this
  // call.
  cv::fillConvexPoly(target, corners, 3, scalar_of(colour, target), cv::LINE_AA, kShift);
}

}  // namespace host
