// The window montages, a function for each group of scenes, and the filters beside them.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_screen_montages(EffectTable& table);
void add_puzzle_montages(EffectTable& table);
void add_wall_montages(EffectTable& table);
void add_geometry_montages(EffectTable& table);
void add_sunglasses_montage(EffectTable& table);
void add_device_montages(EffectTable& table);
void add_page_and_board_montages(EffectTable& table);
void add_montage_filters(EffectTable& table);

}  // namespace efx
