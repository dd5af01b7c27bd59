// The reference image layer: every operation of the library's layer, on OpenCV.
#pragma once

#include "efx/image_layer/image_layer.hpp"
#include "host/layer/cells.hpp"
#include "host/layer/colour.hpp"
#include "host/layer/compositing.hpp"
#include "host/layer/contours.hpp"
#include "host/layer/core.hpp"
#include "host/layer/diffusion.hpp"
#include "host/layer/drawing.hpp"
#include "host/layer/edge_preserving.hpp"
#include "host/layer/face.hpp"
#include "host/layer/flat_regions.hpp"
#include "host/layer/framing.hpp"
#include "host/layer/geometry.hpp"
#include "host/layer/ink.hpp"
#include "host/layer/layout.hpp"
#include "host/layer/palette.hpp"
#include "host/layer/pixelation.hpp"
#include "host/layer/print.hpp"
#include "host/layer/regions.hpp"
#include "host/layer/reshape.hpp"
#include "host/layer/restoration.hpp"
#include "host/layer/smoothing.hpp"
#include "host/layer/stamping.hpp"
#include "host/layer/strokes.hpp"
#include "host/layer/stylize.hpp"
#include "host/layer/tone.hpp"
#include "host/layer/warp.hpp"

namespace host {

// Joins the operation groups into one object that can be used as an efx::ImageLayer. The body
// defines no operation itself; the overrides come from the groups. Groups such as CvFace and CvInk
// derive virtually from LayerState, so they share one state, and a picture stored by one can be
// read by another under the same handle. A group that derived from it without virtual would bring
// a second state and make names such as read ambiguous. That base is protected in those groups, so
// the using declarations open the listed members to the layer's owner, while put and write are not
// among them.
class Layer : public efx::ImageLayer,
              public CvCore,
              public CvCompositing,
              public CvGeometry,
              public CvTone,
              public CvSmoothing,
              public CvSketch,
              public CvRelief,
              public CvEdgePreserving,
              public CvContours,
              public CvDrawing,
              public CvLevels,
              public CvEdges,
              public CvMorphology,
              public CvValues,
              public CvStrokes,
              public CvLayout,
              public CvPixelation,
              public CvCells,
              public CvPrint,
              public CvReshape,
              public CvRestoration,
              public CvColour,
              public CvFraming,
              public CvWarp,
              public CvInk,
              public CvDiffusion,
              public CvPalette,
              public CvRegions,
              public CvPatterns,
              public CvFlatRegions,
              public CvDisplacement,
              public CvStylize,
              public CvFace,
              public CvStamping {
 public:
  using LayerState::connect;
  using LayerState::held;
  using LayerState::owned_held;
  using LayerState::place_of;
  using LayerState::read;
  using LayerState::release_all;
  using LayerState::release_loaded_before;
  using LayerState::set_frame;
  using LayerState::through_whole;
};

}  // namespace host
