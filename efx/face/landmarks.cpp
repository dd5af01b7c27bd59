/*
 * Turns the two text parameters of the face effects into numbers and looks points up among them.
 * Both parsers split on "|" and then on ",", share one strict number reader and throw at the first
 * piece that does not fit, so a caller gets the complete list or none. Coordinates are scaled
 * while parsing; warp sizes and anchors stay as given.
 */
#include "efx/face/landmarks.hpp"

#include <charconv>
#include <cmath>

#include "efx/frame/text.hpp"

namespace efx {

namespace {

// Trims blanks, drops one leading plus, which from_chars refuses, and needs the rest to be one
// finite number up to its last character: " +0.5" reads as 0.5, while "0.5x", "nan" and an empty
// piece fail.
bool read_number(std::string_view text, double& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r')) {
    text.remove_suffix(1);
  }
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
         std::isfinite(out);
}

}  // namespace

std::vector<Point> Face::run_of(int from, int to) const {
  std::vector<Point> out;
  // Both ends are included: 16 to 9 gives eight points in falling order, and equal ends give one.
  const int step = to >= from ? 1 : -1;
  for (int k = from;; k += step) {
    out.push_back(landmark(k));
    if (k == to) {
      break;
    }
  }
  return out;
}

Point Face::at_position(double position, std::string_view what) const {
  const double last = static_cast<double>(points.size()) - 1;
  // The range test is negated so that NaN fails too. With 136 numbers `last` is 135: 135 passes,
  // 136 and the y at 2 do not.
  if (!(position >= 1 && position <= last) || position != std::floor(position) ||
      static_cast<long>(position) % 2 == 0) {
    throw Error("face " + std::to_string(number) + ": " + std::string(what) + " is position " +
                std::to_string(position) + ", not the x of a point (an odd position from 1 to " +
                std::to_string(static_cast<long>(last)) + ")");
  }
  // Position 37 becomes index 36, the x of landmark 18, with its y at index 37.
  const auto i = static_cast<std::size_t>(position) - 1;
  return {points[i], points[i + 1]};
}

std::vector<Face> faces_of(std::string_view text, Size size) {
  std::vector<Face> faces;
  for (const std::string& group : split(text, '|')) {
    Face face;
    face.number = static_cast<int>(faces.size()) + 1;
    const std::vector<std::string> pieces = split(group, ',');
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      double v = 0;
      if (!read_number(pieces[p], v)) {
        throw Error("points_str: face " + std::to_string(face.number) + ", position " +
                    std::to_string(p + 1) + ": '" + pieces[p] + "' is not a number");
      }
      face.points.push_back(v * (p % 2 == 0 ? size.w : size.h));
    }
    // Extra points beyond the 68 are kept if they come in pairs, and at_position can reach them.
    if (face.points.size() < 136 || face.points.size() % 2 != 0) {
      throw Error("points_str: face " + std::to_string(face.number) + " has " +
                  std::to_string(face.points.size()) +
                  " numbers, not the x and y of 68 landmarks (136)");
    }
    faces.push_back(std::move(face));
  }
  return faces;
}

std::vector<WarpText> warps_of(std::string_view text) {
  std::vector<WarpText> warps;
  for (const std::string& piece : split(text, '|')) {
    const std::string where = "warps_str: warp " + std::to_string(warps.size() + 1);
    const std::vector<std::string> fields = split(piece, ',');
    WarpText warp;
    // The count is tested first, which keeps the field indices after it in range.
    if (fields.size() != 5 || !read_number(fields[0], warp.anchor) ||
        !read_number(fields[2], warp.radius) || !read_number(fields[4], warp.intensity)) {
      throw Error(where + " is '" + piece +
                  "', not anchor, mode, radius, direction, intensity (the anchor and the two "
                  "sizes numbers)");
    }
    warp.mode = fields[1];
    warp.direction = fields[3];
    warps.push_back(std::move(warp));
  }
  return warps;
}

}  // namespace efx
