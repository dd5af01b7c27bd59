/*
 * Turns the texts that describe a warp into a `Warp` value, or throws an `Error` that lists the
 * accepted words. The mode decides how the direction is read: a move takes a word or a number of
 * degrees, a swirl takes a sign, and grow and shrink ignore it and leave the angle at 0. Centre,
 * radius and intensity pass through unchanged.
 */
#include "efx/image_layer/warp.hpp"

#include <charconv>
#include <string>

#include "efx/image_layer/error.hpp"

namespace efx {

namespace {

bool parse_degrees(std::string_view text, double& out) {
  while (!text.empty() && text.front() == ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must use up the whole text, so "45deg" fails although its first two characters
  // parse.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

Warp warp_of(std::string_view mode, std::string_view direction, Point centre, double radius,
             double intensity) {
  Warp warp{.centre = centre, .radius = radius, .intensity = intensity};
  if (mode == "move") {
    warp.mode = WarpMode::move;
    if (direction == "right") {
      warp.angle = 0;
    } else if (direction == "up") {
      warp.angle = 90;
    } else if (direction == "left") {
      warp.angle = 180;
    } else if (direction == "down") {
      warp.angle = 270;
    } else if (!parse_degrees(direction, warp.angle)) {
      // Matching is case-sensitive, so "Left" is tried as a number and ends up here.
      throw Error("the direction of a move is left, right, up, down or degrees, not '" +
                  std::string(direction) + "'");
    }
  } else if (mode == "grow") {
    warp.mode = WarpMode::grow;
  } else if (mode == "shrink") {
    warp.mode = WarpMode::shrink;
  } else if (mode == "swirl") {
    warp.mode = WarpMode::swirl;
    if (direction == "ccw") {
      warp.angle = 1;
    } else if (direction == "cw") {
      warp.angle = -1;
    } else {
      throw Error("the direction of a swirl is cw or ccw, not '" + std::string(direction) + "'");
    }
  } else {
    throw Error("a warp mode is move, grow, shrink or swirl, not '" + std::string(mode) + "'");
  }
  return warp;
}

}  // namespace efx
