// What a host includes: the effect table with every effect, and the types to run one.
#pragma once

#include "efx/frame/run.hpp"
#include "efx/frame/table.hpp"
#include "efx/version.hpp"

namespace efx {

// Every effect of the library, by name. Building it runs no effect and calls no operation.
EffectTable effect_table();

}  // namespace efx
