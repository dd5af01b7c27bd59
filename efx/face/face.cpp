#include "efx/face/face.hpp"

namespace efx {

void add_face_effects(EffectTable& /*table*/) {}

}  // namespace efx
