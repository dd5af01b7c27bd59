// Face stickers and warps.
#pragma once

#include "efx/frame/table.hpp"

namespace efx {

void add_face_effects(EffectTable& table);

}  // namespace efx
