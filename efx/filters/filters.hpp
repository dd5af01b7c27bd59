// Whole-photo filters.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_filter_effects(EffectTable& table);

}  // namespace efx
