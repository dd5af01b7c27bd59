// Print: halftone screens, engraved lines, dot-matrix printing and error-diffusion dithering.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

// Dot shapes of `newsprint`.
enum class DotShape { round = 0, square = 1 };

// A screen of `cells` at an `angle` in degrees (counter-clockwise from the rows).
struct Screen {
  Size cell;
  double angle = 0;
};

class PrintOps {
 public:
  virtual ~PrintOps() = default;

  // An engraving of `src` into `dst` (colour, 8-bit, `src`'s size): the picture `colour` cut by
  // parallel black lines that swell where the picture is dark and bend with its tone. `spacing`:
  // distance between the lines, pixels (2..100); `smoothing`: how much further than the spacing
  // the tone is smoothed before
  // it steers the lines, pixels (0..50; small keeps fine detail, large gives calm sweeps);
  // `angle`: direction of the lines, degrees; `bend`: how far the lines are pushed across from
  // black to white, pixels (0..100; 0 keeps them straight).
  virtual void color_stomp(Handle src, Handle dst, Colour colour, double spacing, double smoothing,
                           double angle, double bend) = 0;
  // A halftone print of `src` into `dst` (colour, 8-bit): dots of `ink` on `paper` in a rotated
  // screen, each dot's area the darkness of the picture under it, with smooth edges. Round dots
  // grow until they merge into a chequer at 79 percent and close at black; square dots close
  // at black. `screen.cell`: the screen's cells, pixels (2..200 each).
  virtual void newsprint(Handle src, Handle dst, DotShape shape, Screen screen, Colour ink,
                         Colour paper) = 0;
  // A dot-matrix printout of `src` into `dst` (colour, 8-bit): one round dot of `ink` per cell
  // of `cell` pixels on `paper`, the cell's mean darkness setting the dot's area, up to a
  // diameter of `max_thickness` pixels (1..100; above the cell's width dots smear into their
  // neighbours). `spacing`: bare paper between the printer's rows, pixels (0..100).
  virtual void matrixprinter(Handle src, Handle dst, double max_thickness, Size cell,
                             double spacing, Colour ink, Colour paper) = 0;
  // Optional. Atkinson error diffusion of a one-channel picture into black and white: each
  // pixel goes white above `level` (0..255) and passes three quarters of its error on to six
  // neighbours, so highlights and shadows keep their texture and open areas stay clean.
  virtual void dither_atkinson(Handle src, Handle dst, double level) = 0;
};

}  // namespace efx
