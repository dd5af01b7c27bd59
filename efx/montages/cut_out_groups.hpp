// The groups of cut-out montages, each in a file of its own.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_lit_bubble_montages(EffectTable& table);
void add_ice_montages(EffectTable& table);
void add_lens_montage(EffectTable& table);
void add_label_and_water_montages(EffectTable& table);
void add_pencil_sketch_montages(EffectTable& table);
void add_print_montages(EffectTable& table);
void add_stencil_montages(EffectTable& table);
void add_sticker_montages(EffectTable& table);
void add_neon_montage(EffectTable& table);
void add_money_montages(EffectTable& table);
void add_press_montages(EffectTable& table);
void add_displaced_montages(EffectTable& table);

// All of them.
void add_cut_out_montages(EffectTable& table);

}  // namespace efx
