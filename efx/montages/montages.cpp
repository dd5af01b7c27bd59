#include "efx/montages/montages.hpp"

#include "efx/montages/cut_out_groups.hpp"

namespace efx {

void add_montage_effects(EffectTable& table) {
  add_cut_out_montages(table);
}

}  // namespace efx
