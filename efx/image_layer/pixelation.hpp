// Pixelation: pictures rebuilt from blocks, gradient tiles, texture cells and colour maps.
#pragma once

#include <string_view>

#include "efx/image_layer/types.hpp"

namespace efx {

// What `pixelate_prim` draws at the edges of its patches.
enum class PatchEdges { bevel = 0, grid = 1 };

struct PixelateSettings {
  double block = 10;        // side of a block, pixels (1 or more; fractions allowed)
  double thickness_h = 2;   // thickness of the horizontal edges (top and bottom), pixels, 0..
  double thickness_v = 2;   // thickness of the vertical edges (left and right), pixels, 0..
  double brightness = 0.4;  // strength of the edges, 0 (none) .. 1 (full)
  PatchEdges edges = PatchEdges::bevel;
  Colour colour = kWhite;        // the bevel's light (the shaded edges darken towards black), or
                                 // the colour of the grid lines
  int direction = 0;             // 0: patches run from top to bottom; 1: from left to right
  bool patchwork = false;        // neighbouring blocks of like colour merge into one patch
  double patchwork_thresh = 24;  // largest channel difference (0..255) that still merges
};

// Where `fill_mask` draws its cells.
struct CellSettings {
  bool inpaint = false;  // the gaps between cells take the nearest cell's colour
  double zoom = 1;       // the scale the mask is drawn at; `dilate` and `blur` scale with it
  double vertices = 0;   // 3 or more: each cell drawn as a regular polygon of that many
                         // corners, of its area and at its centre; below 3 its own shape
  double dilate = 0;     // grows (above 0) or shrinks (below 0) each cell, pixels at zoom 1
  double blur = 0;       // softness of the cells' outlines, a Gaussian sigma, pixels at zoom 1
};

class PixelationOps {
 public:
  virtual ~PixelationOps() = default;

  // Gradient tiles: the picture cut into squares of `n` pixels (1..; 1 keeps every pixel), each
  // square replaced by the plane that fits it best per channel, its mean plus its gradient
  // across the square, so that each tile is a flat ramp in the picture's own direction.
  virtual void direction_difference(Handle src, Handle dst, double n) = 0;
  // Draws `photo` pixelated through the cells of `texmask` (one channel, white cells on black,
  // repeated from the top-left to the photo's size): each cell takes the photo's mean colour
  // over it. `dst`, of the photo's size, shows through the gaps.
  virtual void fill_mask(Handle photo, Handle dst, Handle texmask, const CellSettings& cells) = 0;
  // `src` rebuilt from blocks of its mean colours into `dst`, with lit bevels or a grid at the
  // edges of the patches.
  virtual void pixelate_prim(Handle src, Handle dst, const PixelateSettings& settings) = 0;
  // `src` made grey by its luminance and mapped through the colour map called `name` (one of
  // "autumn", "bone", "jet", "winter", "rainbow", "ocean", "summer", "spring", "cool", "hsv",
  // "pink", "hot", "parula", "magma", "inferno", "plasma", "viridis", "cividis", "twilight",
  // "twilight_shifted", "turbo", "deepgreen", in any case); any other name is an `efx::Error`
  // that lists them.
  virtual void colorMap(Handle src, Handle dst, std::string_view name) = 0;
};

}  // namespace efx
