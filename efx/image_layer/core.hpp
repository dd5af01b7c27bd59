// The core of the image layer: progress, slots, image lifetime, copies, blends, fills and
// conversions. Every effect uses these.
//
// Contract of every operation of the layer:
// - Any image argument may be the same image as any other.
// - A destination takes the output's size and kind, unless an operation says it keeps its own.
// - Images are 8-bit or float with 1 (grey, mask), 3 (colour, blue first) or 4 channels (alpha in
//   channel 3). Conversions accept any kind; an added alpha is opaque.
// - Sizes round to the nearest pixel and are at least 1; rectangles are clipped, and an empty one
//   does nothing. A number that is not finite, or an image beyond 2^28 pixels, is an `efx::Error`.
// - The same input gives the same bytes, on any number of threads.
#pragma once

#include <string_view>

#include "efx/image_layer/types.hpp"

namespace efx {

class CoreOps {
 public:
  virtual ~CoreOps() = default;

  // Whether this layer has an optional operation.
  virtual bool provides(Optional op) const = 0;

  // Opens a progress scope worth `fraction` of the enclosing one; `end_progress` closes the
  // innermost and is ignored when none is open.
  virtual void begin_progress(double fraction) = 0;
  virtual void end_progress() = 0;

  // Tiles. A tiled runner cuts a picture into overlapping tiles and runs a worker on one at a
  // time; around each worker it calls `begin_tile` with where that tile lies, and `end_tile`.
  // In between, an image of `place.tile`'s size is that tile, and an operation given one gives
  // there what it gives on the whole picture:
  // - lengths relative to the picture (a fraction of its side, a count of cells or strokes
  //   across it, a bounded working size) are taken relative to `place.picture_size`;
  // - grids, hashed randomness and positions (a lamp, a centre) are laid in the picture's
  //   coordinates: the tile's pixel (u, v) is the picture's (origin.x + u, origin.y + v);
  // - what depends on the whole picture (a threshold, a palette, a segmentation) is taken from
  //   the whole of `place.picture`, once a run, and cut to the tile, where the operation is given
  //   the tile as it was cut, or as earlier such operations or smoothings of a few pixels' reach
  //   left it (the smoothings then repeated on the whole picture);
  // - an image of the whole picture's size met with the tile (a fitted texture) meets it with
  //   the piece that lies under the tile.
  // Images of any other size are pictures of their own. A tile never reaches past the
  // picture's edge: one that would is handed over clipped, so that an operation meets the edge
  // where it meets it on the whole picture. A layer that ignores these calls still runs every
  // effect, each tile then taken as a small photo of its own.
  virtual void begin_tile(const TilePlace& place) = 0;
  virtual void end_tile() = 0;

  // The image of a slot, as a new handle: colour (3 channels), with alpha (4), or grey (1), 8-bit.
  // A missing slot is an `efx::Error` that names it. Changing or releasing the handle never
  // harms the slot.
  virtual Handle load_image(std::string_view slot) = 0;
  virtual Handle load_image_alpha(std::string_view slot) = 0;
  virtual Handle load_image_bw(std::string_view slot) = 0;
  // Hands a copy of `img` to the host under `slot`; float images are rounded to 8 bits.
  virtual void save_image(Handle img, std::string_view slot) = 0;

  // A new black image of 3 channels, 8-bit.
  virtual Handle create_image(Size size) = 0;
  virtual Handle clone_image(Handle img) = 0;
  // Releases an image; a handle that is not held is ignored.
  virtual void del_image(Handle img) = 0;
  virtual double get_w(Handle img) = 0;
  virtual double get_h(Handle img) = 0;

  // `src` scaled to `size`; shrinking averages. A loaded picture (a texture) scaled to the open
  // tile's size is scaled to the whole picture's, and the tile's part of it taken.
  virtual void resize(Handle src, Handle dst, Size size) = 0;
  // The rectangle `area` of `src`, always of the size asked for: black beyond the source.
  virtual void trim(Handle src, Handle dst, Rect area) = 0;
  // The rectangle `from` of `src` pasted into `dst` at `to`; `dst` keeps its size and kind.
  virtual void copyTo(Handle src, Handle dst, Rect from, Point to) = 0;

  // `top` over `base` in `mode`, into `dst`. The output has the size of the operand that is also
  // the destination, else the base's; a larger operand is read from its top-left corner, a
  // smaller one repeats. Under a tile, both are read where the tile lies in the picture: a
  // texture of the picture's size is cut there, a smaller one repeats from the picture's corner.
  virtual void blend(Handle top, Handle base, Handle dst, BlendMode mode) = 0;
  // `b` where `m` is white, `a` where it is black, mixed in between. The other operands are
  // scaled to the output's size; a colour mask weighs channel by channel.
  virtual void blend_mask(Handle a, Handle b, Handle m, Handle dst) = 0;
  // Every pixel set to `colour` (on grey images its blue channel; alpha stays).
  virtual void fill(Handle img, Colour colour) = 0;

  // To float or 8-bit, each value times `scale` (1/255 and 255, or 1); 8-bit saturates.
  virtual void convert_to_float(Handle src, Handle dst, double scale) = 0;
  virtual void convert_to_char(Handle src, Handle dst, double scale) = 0;
  virtual void convert_rgb_to_bw(Handle src, Handle dst) = 0;
  virtual void convert_bw_to_rgb(Handle src, Handle dst) = 0;
  virtual void convert_rgb_to_rgba(Handle src, Handle dst) = 0;
  virtual void convert_rgba_to_rgb(Handle src, Handle dst) = 0;
  // Channel `src_ch` of `src` into channel `dst_ch` of `dst` (0-based, 3 is alpha), scaled to
  // `dst`'s size where the two differ.
  virtual void setTo_channel(Handle dst, Handle src, int dst_ch, int src_ch) = 0;
  // |img - value| per channel; 255 (8-bit) or 1 (float 0..1) inverts.
  virtual void absdiff(Handle img, double value, Handle dst) = 0;
};

}  // namespace efx
