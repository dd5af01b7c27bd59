/*
 * Fills the caller's effect table with the cut-out montages by handing it to one registration
 * function per group, in turn; it adds no effect itself.
 */
#include "efx/montages/cut_out_groups.hpp"

namespace efx {

void add_cut_out_montages(EffectTable& table) {
  add_lit_bubble_montages(table);
  add_ice_montages(table);
  add_lens_montage(table);
  add_label_and_water_montages(table);
  add_pencil_sketch_montages(table);
  add_print_montages(table);
  add_stencil_montages(table);
  add_sticker_montages(table);
  add_neon_montage(table);
  add_money_montages(table);
  add_press_montages(table);
  add_displaced_montages(table);
}

}  // namespace efx
