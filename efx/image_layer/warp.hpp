// Warps: the picture pushed, grown, shrunk or swirled around a point.
#pragma once

#include <string_view>

#include "efx/image_layer/types.hpp"

namespace efx {

enum class WarpMode { move, grow, shrink, swirl };

// One warp, all lengths in pixels of the picture.
struct Warp {
  WarpMode mode = WarpMode::move;
  Point centre;
  double radius = 0;     // reach of the warp; nothing moves beyond it
  double intensity = 0;  // move: the push at the centre; grow and shrink: the change of the
                         // radius at the centre; swirl: the arc turned at half the radius
  double angle = 0;      // move: direction of the push, degrees, 0 to the right, 90 upwards;
                         // swirl: 1 counter-clockwise, -1 clockwise; grow, shrink: not read
};

// A warp from the texts of a host: `mode` "move", "grow", "shrink" or "swirl"; `direction` for
// a move "left", "right", "up", "down" or an angle in degrees, for a swirl "cw" or "ccw" (the
// others take any text). An `efx::Error` lists the names for any other text.
Warp warp_of(std::string_view mode, std::string_view direction, Point centre, double radius,
             double intensity);

class WarpOps {
 public:
  virtual ~WarpOps() = default;

  // `dst` becomes all of `src` with `warp` applied: inside the radius each pixel is moved by
  // the warp times a smooth falloff (1 at the centre, 0 at the radius), edges repeat. Grow
  // magnifies the middle, shrink reduces it; the move is capped at the radius.
  virtual void liquify(Handle src, Handle dst, const Warp& warp) = 0;
};

}  // namespace efx
