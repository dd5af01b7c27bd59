/*
 * Clones and resizes each sprite by `zoom`, then points its handle at the clone, which `scaled_`
 * owns; zoom 1 keeps the loaded handles.
 */
#include "efx/filters/sprites.hpp"

namespace efx {

ZoomedSprites::ZoomedSprites(Run& run, const SpriteSet& loaded) : handles_(loaded) {
  const double zoom = run.number("zoom");
  if (zoom == 1) {
    return;
  }
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    const Size size = run.size_of(handles_[i]);
    scaled_[i] = run.clone(handles_[i]);
    run.layer.resize(handles_[i], scaled_[i], {size.w * zoom, size.h * zoom});
    // Replaced last, because the resize above still reads the loaded sprite through this handle.
    handles_[i] = scaled_[i];
  }
}

}  // namespace efx
