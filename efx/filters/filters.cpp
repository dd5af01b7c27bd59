#include "efx/filters/filters.hpp"

namespace efx {

void add_filter_effects(EffectTable& /*table*/) {}

}  // namespace efx
