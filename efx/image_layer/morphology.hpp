// Morphology: the picture eroded or dilated by a small tool.
#pragma once

#include "efx/image_layer/smoothing.hpp"
#include "efx/image_layer/types.hpp"

namespace efx {

class MorphologyOps {
 public:
  virtual ~MorphologyOps() = default;

  // Each value the largest (dilation) or smallest (erosion) under the tool: `shape` of
  // 2 `size` + 1 pixels across (`size` a radius in pixels, 0..50; 0 changes nothing).
  // Dilation spreads light areas, erosion dark ones. Any kind; the kind is kept.
  virtual void dilation(Handle src, Handle dst, Tool shape, double size) = 0;
  virtual void erosion(Handle src, Handle dst, Tool shape, double size) = 0;
};

}  // namespace efx
