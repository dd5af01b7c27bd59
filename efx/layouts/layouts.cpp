#include "efx/layouts/layouts.hpp"

namespace efx {

void add_layout_effects(EffectTable& /*table*/) {}

}  // namespace efx
