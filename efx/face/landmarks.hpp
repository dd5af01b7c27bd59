// The landmark texts of the face effects: `points_str` (per face the x and y of the 68 points,
// faces split by "|") and `warps_str` (warps split by "|", each anchor, mode, radius, direction,
// intensity split by ",").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "efx/frame/run.hpp"

namespace efx {

// One face: its numbers as given, in pixels of the photo (x times W, y times H). Landmark k has
// its x at position 2k + 1 and its y at 2k + 2, positions counted from 1.
struct Face {
  int number = 1;  // 1 for the first face of the text
  std::vector<double> points;

  Point landmark(int k) const { return {points[2 * k], points[2 * k + 1]}; }
  // The landmarks `from` to `to`, in that order (`to` may be below `from`).
  std::vector<Point> run_of(int from, int to) const;
  // The point whose x stands at `position` (from 1) and whose y at the next one; an error that
  // names the face and `what` when that lies outside its numbers or names a y.
  Point at_position(double position, std::string_view what) const;
};

// The faces of `text`, scaled by `size`; an `efx::Error` names the face and the position of a
// piece that is not a number, and a face of fewer than 136 numbers or of an odd count.
std::vector<Face> faces_of(std::string_view text, Size size);

struct WarpText {
  double anchor = 0;
  std::string mode, direction;
  double radius = 0, intensity = 0;  // as given, in percent of the picture's shorter side
};

// The warps of `text`; an error names the warp that is not five fields or whose anchor or
// numbers do not read.
std::vector<WarpText> warps_of(std::string_view text);

}  // namespace efx
