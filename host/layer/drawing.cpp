/*
 * Draws gradients, discs and table bands and multiplies one channel by a mask, after checking the
 * numbers and bringing the pictures to a kind the drawing code takes.
 */
#include "host/layer/drawing.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/drawing.hpp"
#include "host/pixels/kinds.hpp"

namespace host {

using efx::Handle;

namespace {

// Ordered blue, green, red, alpha, as OpenCV pictures are; the default alpha of 255 is on the same
// scale as the colours.
cv::Scalar scalar_of(efx::Colour c, double alpha = 255) {
  return {finite(c.b, "a colour"), finite(c.g, "a colour"), finite(c.r, "a colour"), alpha};
}

}  // namespace

void CvDrawing::fill_gradient(Handle img, efx::Colour first, efx::Colour second, double angle) {
  put(img, pixels::linear_gradient(read(img), scalar_of(first), scalar_of(second),
                                   finite(angle, "an angle")));
}

void CvDrawing::draw_circle(Handle img, efx::Point centre, double radius, efx::Colour colour) {
  cv::Mat& target = write(img);
  // Where unit_of gives 1, a colour of 255 becomes 1; the factor scales the alpha as well.
  const double unit = pixels::unit_of(target) / 255;
  pixels::disc(target, {finite(centre.x, "a centre"), finite(centre.y, "a centre")},
               finite(radius, "a radius"), scalar_of(colour) * unit);
}

void CvDrawing::fill_lut(Handle lut, efx::Colour colour, double first, double last,
                         double feather) {
  cv::Mat table = read(lut);
  if (table.depth() != CV_8U || table.channels() != 3) {
    table = pixels::as_kind(table, 3, CV_8U);
  } else {
    // Copying a cv::Mat shares its pixels, so without the clone the band would be written straight
    // into the picture read from the layer and into others sharing it.
    table = table.clone();
  }
  pixels::set_table_band(
      table, scalar_of(colour), static_cast<int>(std::lround(finite(first, "an entry"))),
      static_cast<int>(std::lround(finite(last, "an entry"))), finite(feather, "a feather"));
  put(lut, table);
}

void CvDrawing::multiply_channel_char(Handle img, int channel, Handle factor, Handle dst) {
  const cv::Mat picture = pixels::as_kind(read(img), std::max(1, read(img).channels()), CV_8U);
  // Channels count from 0, so 3 is refused for a picture of three channels.
  if (channel < 0 || channel >= picture.channels()) {
    throw efx::Error("channel " + std::to_string(channel) + " is not in a picture of " +
                     std::to_string(picture.channels()) + " channels");
  }
  const cv::Mat weights = pixels::fitted(pixels::as_kind(read(factor), 1, CV_8U), picture.size());
  put(dst, pixels::channel_times(picture, channel, weights));
}

}  // namespace host
