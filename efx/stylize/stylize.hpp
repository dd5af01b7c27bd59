// The stylisation pipeline around the host's style network.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_stylize_effects(EffectTable& table);

}  // namespace efx
