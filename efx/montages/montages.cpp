#include "efx/montages/montages.hpp"

namespace efx {

void add_montage_effects(EffectTable& /*table*/) {}

}  // namespace efx
