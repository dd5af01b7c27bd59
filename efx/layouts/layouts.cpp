/*
 * Registers the layout effects by handing one table to eight functions in turn, one for each
 * group.
 */
#include "efx/layouts/layouts.hpp"

namespace efx {

// These are declared here and not in a header, so each signature must match its definition in
// namespace efx or linking fails.
void add_perspective_effects(EffectTable& table);
void add_tiling_effects(EffectTable& table);
void add_combo_effects(EffectTable& table);
void add_old_photo_effects(EffectTable& table);
void add_popquad_effects(EffectTable& table);
void add_polar_effects(EffectTable& table);
void add_pixel_filter_effects(EffectTable& table);
void add_recursion_effects(EffectTable& table);

void add_layout_effects(EffectTable& table) {
  add_perspective_effects(table);
  add_tiling_effects(table);
  add_combo_effects(table);
  add_old_photo_effects(table);
  add_popquad_effects(table);
  add_polar_effects(table);
  add_pixel_filter_effects(table);
  add_recursion_effects(table);
}

}  // namespace efx
