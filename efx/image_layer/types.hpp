// Small value types that the image layer's operations take in place of long runs of numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace efx {

// Names an image that the layer holds. Handles are never reused.
struct Handle {
  std::int64_t id = 0;
  friend bool operator==(Handle, Handle) = default;
};

// Sizes, points and rectangles are in pixels and may be fractional: the layer rounds them
// (sizes to the nearest pixel and at least 1).
struct Size {
  double w = 0;
  double h = 0;
};

struct Point {
  double x = 0;
  double y = 0;
};

struct Rect {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};

// Where a tile lies in the picture it was cut from, while a tiled runner works on it.
struct TilePlace {
  Handle picture;  // the picture being tiled; it stays as it is while the tiles run
  Size picture_size;
  Point origin;  // the tile's top-left corner in the picture, whole pixels
  Size tile;     // the size of the tile images, clipped to the picture's edge
};

// Corners in the order the effects list them: top-left, top-right, bottom-left, bottom-right.
struct Quad {
  Point tl, tr, bl, br;
};

// A colour with named channels, 0..255, so that red and blue can't be swapped.
struct Colour {
  double b = 0;
  double g = 0;
  double r = 0;
  static constexpr Colour bgr(double b, double g, double r) { return {b, g, r}; }
  static constexpr Colour rgb(double r, double g, double b) { return {b, g, r}; }
  static constexpr Colour grey(double v) { return {v, v, v}; }
};

inline constexpr Colour kBlack = Colour::grey(0);
inline constexpr Colour kWhite = Colour::grey(255);

// The layer's blend modes, as the legacy layer modes of common image editors.
enum class BlendMode {
  Multiply,
  Overlay,
  Addition,
  GrainMerge,
  Hardlight,
  Screen,
  Difference,
  Darken,
  Burn,
  Lighten,
  Dodge,
  Softlight,
  Color,
  Value,
};

// The mode of that name; an `efx::Error` that lists the names for any other text.
BlendMode blend_mode(std::string_view name);
std::string_view name_of(BlendMode mode);

// Operations that only newer layers provide; an effect asks `provides` before it uses one.
enum class Optional {
  normalize_local_painting,
  bright_contr_gamma,
  cimg_sharpen,
  add_f_channel,
  polygonal,
  dither_atkinson,
  median,
};

}  // namespace efx
