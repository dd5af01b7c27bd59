// Drawing: gradients, discs, colour tables and channel products painted into pictures.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class DrawingOps {
 public:
  virtual ~DrawingOps() = default;

  // Fills the whole of `img` with a linear ramp from `first` to `second`: angle 90 runs from the
  // left edge to the right edge, 0 from the top edge to the bottom edge; other angles (degrees)
  // turn the ramp between them. `img` keeps its size and kind.
  virtual void fill_gradient(Handle img, Colour first, Colour second, double angle) = 0;
  // A filled disc of `radius` pixels (from 0) around `centre`, anti-aliased, in `colour`.
  virtual void draw_circle(Handle img, Point centre, double radius, Colour colour) = 0;
  // Sets the entries `first` to `last` (0..255, both included, rounded) of the colour table
  // `lut` (a 1 x 256 or 256 x 1 picture, made colour if it is not) to `colour`. With `feather`
  // above 0 the entries below `first` ramp towards the colour over that many entries, so that
  // neighbouring bands blend; 0 sets a hard band.
  virtual void fill_lut(Handle lut, Colour colour, double first, double last, double feather) = 0;
  // Channel `channel` (0-based, 3 the alpha) of the 8-bit `img` times the one-channel 8-bit
  // `factor` (scaled to `img`'s size), with no scaling: 1 keeps a value, 0 clears it, 2 doubles
  // it up to 255. Into `dst`.
  virtual void multiply_channel_char(Handle img, int channel, Handle factor, Handle dst) = 0;
};

}  // namespace efx
