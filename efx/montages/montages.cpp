/*
 * Fills the effect table with the montage groups: one entry point hands the same table to one
 * registration function per group, and those add their effects by name. The group functions are
 * declared here, not in a header, so a definition whose name, signature or namespace differs from
 * its declaration shows up only when linking.
 */
#include "efx/montages/montages.hpp"

namespace efx {

void add_lit_bubble_montages(EffectTable& table);
void add_ice_montages(EffectTable& table);
void add_lens_montages(EffectTable& table);
void add_label_and_water_montages(EffectTable& table);
void add_pencil_sketch_montages(EffectTable& table);
void add_print_montages(EffectTable& table);
void add_stencil_montages(EffectTable& table);
void add_sticker_montages(EffectTable& table);
void add_neon_montages(EffectTable& table);
void add_money_montages(EffectTable& table);
void add_press_montages(EffectTable& table);
void add_displaced_montages(EffectTable& table);
void add_screen_montages(EffectTable& table);
void add_puzzle_montages(EffectTable& table);
void add_wall_montages(EffectTable& table);
void add_geometry_montages(EffectTable& table);
void add_sunglasses_montages(EffectTable& table);
void add_device_montages(EffectTable& table);
void add_page_and_board_montages(EffectTable& table);
void add_montage_filters(EffectTable& table);

// A new group needs both a declaration above and a call here. With the declaration alone the
// program still builds, but the group's effects are absent from the table.
void add_montage_effects(EffectTable& table) {
  add_lit_bubble_montages(table);
  add_ice_montages(table);
  add_lens_montages(table);
  add_label_and_water_montages(table);
  add_pencil_sketch_montages(table);
  add_print_montages(table);
  add_stencil_montages(table);
  add_sticker_montages(table);
  add_neon_montages(table);
  add_money_montages(table);
  add_press_montages(table);
  add_displaced_montages(table);
  add_screen_montages(table);
  add_puzzle_montages(table);
  add_wall_montages(table);
  add_geometry_montages(table);
  add_sunglasses_montages(table);
  add_device_montages(table);
  add_page_and_board_montages(table);
  add_montage_filters(table);
}

}  // namespace efx
