#include "efx/layouts/layouts.hpp"

namespace efx {

void add_perspective_effects(EffectTable& table);
void add_tiling_effects(EffectTable& table);
void add_combo_effects(EffectTable& table);

void add_layout_effects(EffectTable& table) {
  add_perspective_effects(table);
  add_tiling_effects(table);
  add_combo_effects(table);
}

}  // namespace efx
