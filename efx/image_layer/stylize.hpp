// Stylisation: video frames steadied along the motion, a tile mosaic, and a line drawing that
// draws itself stroke by stroke.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

class StylizeOps {
 public:
  virtual ~StylizeOps() = default;

  // Steadies `curr` in place against the previous stylised frame. The dense optical flow
  // (Farneback) from the grey current frame `curr_grey` to the grey previous input frame
  // `prev_grey` carries `prev_styled` onto the current frame; where the flow is consistent
  // forwards and backwards, differences between `curr` and the carried frame smaller than about
  // `flicker_reduction` of the full range (0..1; 0.05 is about 13 levels) are taken out, while
  // larger ones (new content, occlusions) stay, so moving edges don't smear. `curr` keeps its
  // size; the other frames are brought to it.
  virtual void apply_flow(Handle prev_grey, Handle curr_grey, Handle prev_styled, Handle curr,
                          double flicker_reduction) = 0;
  // A mosaic of square tiles `tile_size` pixels wide (1 or more), laid from the top-left corner,
  // each in the mean colour of the picture beneath it, shaded a little from its top-left to its
  // bottom-right edge like a glazed tile; grout `padtile` pixels wide (0..tile_size/2) of the
  // grey level `fillv` (0..255) between them. `dst` takes `src`'s size.
  virtual void mosaic3(Handle src, Handle dst, double tile_size, double fillv, double padtile) = 0;
  // Draws `image` as a line drawing over `background`, `steps` steps a call, and returns the
  // steps still to come (0 when the drawing is complete). The whole drawing takes 1000 steps,
  // each laying about a thousandth of the lines' length, longest lines first, so it ends after
  // at most 1000 / `steps` calls. The state lives in the images passed, made by the caller from
  // `image` before the first call: `untouched` (a copy, the colours the ink takes), `lines` and
  // `grey` (grey copies; `lines` then holds the lines still to draw), `draft` (a copy; from the
  // first call on the drawing so far, on `background` covering its size), `externo` (a copy;
  // the finished drawing, which the last call leaves in `draft`).
  virtual double inkrun(Handle image, Handle background, Handle untouched, Handle draft,
                        Handle externo, Handle lines, Handle grey, double steps) = 0;
};

}  // namespace efx
