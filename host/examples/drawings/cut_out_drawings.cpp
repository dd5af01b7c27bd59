/*
 * Registers the cut-out drawing families in one table, one after another; a name added twice keeps
 * the later drawing.
 */
#include "host/examples/drawings/cut_out_drawings.hpp"

namespace host {

void add_cut_out_drawings(Drawings& drawings) {
  add_bubble_drawings(drawings);
  add_ice_and_lens_drawings(drawings);
  add_water_drawings(drawings);
  add_sketch_and_print_drawings(drawings);
  add_stencil_drawings(drawings);
  add_sticker_drawings(drawings);
  add_page_and_skin_drawings(drawings);
  add_displaced_drawings(drawings);
}

}  // namespace host
