// Stamping: pictures made of sprites laid by the sprite stamper (scaled, turned, tinted, with
// alpha): shape painting, sprites scattered as a halftone, sprites on a photo's corners.
#pragma once

#include <array>

#include "efx/image_layer/types.hpp"

namespace efx {

// How `corners` colours its sprites.
enum class SpriteTint {
  own = 0,     // the sprites' own colours
  colour = 1,  // multiplied by the given colour
  photo = 2,   // multiplied by the photo's colour under each sprite
};

class StampOps {
 public:
  virtual ~StampOps() = default;

  // Sprites (4 channels each, the five may repeat) set on up to `points` (0..5000) of the
  // strongest corners of `src`, at least `mindist` pixels apart (from 1), each sprite chosen,
  // scaled (0.7..1.1) and turned (within 30 degrees) by its corner; `contrast` scales the
  // sprites' colours around mid grey (1 keeps them, 0 flat grey, 2 twice). Drawn over `dst`.
  virtual void corners(Handle src, Handle dst, double points, double mindist,
                       const std::array<Handle, 5>& sprites, Colour colour, SpriteTint tint,
                       double contrast) = 0;
  // The picture painted with stamps of the grey `sprite` (its grey is their alpha), coloured
  // from `src`: layers from stamps `maxgap` pixels apart down to `mingap` (each half the last;
  // from 2), `dens` stamps per gap along each axis (0.25..8), each stamp 1.7 gaps wide.
  // `turn` 1 turns the stamps along the picture's structure (0 upright, a little wobble);
  // `refine` 1 lays each finer layer only where the coarser missed the picture by more than 22
  // levels (0 everywhere). Drawn over `dst`, which keeps its size.
  virtual void shapeism(Handle src, Handle dst, double mingap, double maxgap, int turn,
                        Handle sprite, double dens, int refine) = 0;
  // A halftone of sprites over the background `canvas`: on a grid `spacing` pixels apart
  // (from 3) a sprite goes wherever `photo` is darker than `level` (0..256), the darker the
  // larger, up to (1 + `overlap`) spacings (`overlap` 0..2). `noise` 0..1 jitters places and
  // turns; `mix` 0..1 is how much a sprite takes the photo's colour; `sprites` 1..5 how many of
  // the five are used.
  virtual void shapeism_bg(Handle photo, Handle canvas, const std::array<Handle, 5>& sprites,
                           double spacing, double level, double noise, double mix, double kinds,
                           double overlap) = 0;
};

}  // namespace efx
