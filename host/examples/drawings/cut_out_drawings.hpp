// The example scenes of the cut-out montages, a file for each group, built from the scene kit
// with their geometry read from the library's scene tables.
#pragma once

#include "host/examples/drawings/drawings.hpp"

namespace host {

void add_bubble_drawings(Drawings& drawings);
void add_ice_and_lens_drawings(Drawings& drawings);
void add_water_drawings(Drawings& drawings);
void add_sketch_and_print_drawings(Drawings& drawings);
void add_stencil_drawings(Drawings& drawings);
void add_sticker_drawings(Drawings& drawings);
void add_page_and_skin_drawings(Drawings& drawings);
void add_displaced_drawings(Drawings& drawings);

}  // namespace host
