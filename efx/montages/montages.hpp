// Scene montages.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_montage_effects(EffectTable& table);

}  // namespace efx
