// Geometric layouts and the numbered combos.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_layout_effects(EffectTable& table);

}  // namespace efx
