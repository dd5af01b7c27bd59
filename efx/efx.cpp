/*
 * Gathers the effects of six groups into one table, built anew on each call and handed to the
 * caller by value.
 */
#include "efx/efx.hpp"

#include "efx/face/face.hpp"
#include "efx/filters/filters.hpp"
#include "efx/layouts/layouts.hpp"
#include "efx/montages/montages.hpp"
#include "efx/stylize/stylize.hpp"

namespace efx {

EffectTable effect_table() {
  EffectTable table;
  add_frame_effects(table);
  add_stylize_effects(table);
  add_face_effects(table);
  add_filter_effects(table);
  add_layout_effects(table);
  add_montage_effects(table);
  return table;
}

}  // namespace efx
