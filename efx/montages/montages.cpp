#include "efx/montages/montages.hpp"

#include "efx/montages/cut_out_groups.hpp"
#include "efx/montages/window_montages.hpp"

namespace efx {

void add_montage_effects(EffectTable& table) {
  add_cut_out_montages(table);
  add_screen_montages(table);
  add_puzzle_montages(table);
  add_wall_montages(table);
  add_geometry_montages(table);
  add_sunglasses_montage(table);
  add_device_montages(table);
  add_page_and_board_montages(table);
  add_montage_filters(table);
}

}  // namespace efx
