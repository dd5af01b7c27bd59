/*
 * Gathers the filter families into one effect table. The caller's table goes by reference to one
 * registration function after another, and the families shown here add their effects to it under
 * text names.
 */
#include "efx/filters/filters.hpp"

namespace efx {

// These declarations stand in for headers, so each must match its definition in this namespace; a
// different parameter type would surface only at link time.
void add_contour_drawing_effects(EffectTable& table);
void add_diffusion_effects(EffectTable& table);
void add_edge_preserving_effects(EffectTable& table);
void add_geometry_filter_effects(EffectTable& table);
void add_morphology_effects(EffectTable& table);
void add_painterly_effects(EffectTable& table);
void add_glass_effects(EffectTable& table);
void add_print_effects(EffectTable& table);
void add_simple_tone_effects(EffectTable& table);
void add_gradient_map_effects(EffectTable& table);
void add_ink_print_effects(EffectTable& table);
void add_sketch_family_effects(EffectTable& table);
void add_palette_effects(EffectTable& table);
void add_texture_frame_effects(EffectTable& table);
void add_polygon_effects(EffectTable& table);
void add_texture_effects(EffectTable& table);
void add_contour_circle_effects(EffectTable& table);
void add_stroke_effects(EffectTable& table);
void add_stroke_rendering_effects(EffectTable& table);
void add_tape_and_region_effects(EffectTable& table);
void add_shape_painting_effects(EffectTable& table);

// Families register in the order written. A new one needs both a declaration above and a call
// here: with the declaration alone the code still compiles, but this function adds none of its
// effects.
void add_filter_effects(EffectTable& table) {
  add_contour_drawing_effects(table);
  add_diffusion_effects(table);
  add_edge_preserving_effects(table);
  add_geometry_filter_effects(table);
  add_morphology_effects(table);
  add_painterly_effects(table);
  add_glass_effects(table);
  add_print_effects(table);
  add_simple_tone_effects(table);
  add_gradient_map_effects(table);
  add_ink_print_effects(table);
  add_sketch_family_effects(table);
  add_palette_effects(table);
  add_texture_frame_effects(table);
  add_polygon_effects(table);
  add_texture_effects(table);
  add_contour_circle_effects(table);
  add_stroke_effects(table);
  add_stroke_rendering_effects(table);
  add_tape_and_region_effects(table);
  add_shape_painting_effects(table);
}

}  // namespace efx
