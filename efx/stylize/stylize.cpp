#include "efx/stylize/stylize.hpp"

namespace efx {

void add_stylize_effects(EffectTable& /*table*/) {}

}  // namespace efx
