/*
 * Fills the caller's effect table by passing it to each group's registration function in turn.
 */
#include "efx/stylize/stylize.hpp"

namespace efx {

// Defined in other source files, so a signature that differs fails only at link time.
void add_before_after_effects(EffectTable& table);
void add_border_effects(EffectTable& table);
void add_check_effects(EffectTable& table);
void add_inkrun_effects(EffectTable& table);
void add_post_proc_effects(EffectTable& table);
void add_pre_proc_effects(EffectTable& table);
void add_split_join_effects(EffectTable& table);
void add_upscale_effects(EffectTable& table);

// A group not called here still builds, but its effects stay out of the table.
void add_stylize_effects(EffectTable& table) {
  add_before_after_effects(table);
  add_border_effects(table);
  add_check_effects(table);
  add_inkrun_effects(table);
  add_post_proc_effects(table);
  add_pre_proc_effects(table);
  add_split_join_effects(table);
  add_upscale_effects(table);
}

}  // namespace efx
