// The image layer: every pixel operation that the effects call, one interface per concern.
// A host implements all of them; an effect reaches them through `run.layer`.
#pragma once

#include "efx/image_layer/cells.hpp"
#include "efx/image_layer/colour.hpp"
#include "efx/image_layer/compositing.hpp"
#include "efx/image_layer/contours.hpp"
#include "efx/image_layer/core.hpp"
#include "efx/image_layer/diffusion.hpp"
#include "efx/image_layer/displacement.hpp"
#include "efx/image_layer/drawing.hpp"
#include "efx/image_layer/edge_preserving.hpp"
#include "efx/image_layer/edges.hpp"
#include "efx/image_layer/face.hpp"
#include "efx/image_layer/flat_regions.hpp"
#include "efx/image_layer/framing.hpp"
#include "efx/image_layer/geometry.hpp"
#include "efx/image_layer/ink.hpp"
#include "efx/image_layer/layout.hpp"
#include "efx/image_layer/levels.hpp"
#include "efx/image_layer/morphology.hpp"
#include "efx/image_layer/palette.hpp"
#include "efx/image_layer/patterns.hpp"
#include "efx/image_layer/pixelation.hpp"
#include "efx/image_layer/print.hpp"
#include "efx/image_layer/regions.hpp"
#include "efx/image_layer/relief.hpp"
#include "efx/image_layer/reshape.hpp"
#include "efx/image_layer/restoration.hpp"
#include "efx/image_layer/sketch.hpp"
#include "efx/image_layer/smoothing.hpp"
#include "efx/image_layer/stamping.hpp"
#include "efx/image_layer/strokes.hpp"
#include "efx/image_layer/stylize.hpp"
#include "efx/image_layer/tone.hpp"
#include "efx/image_layer/types.hpp"
#include "efx/image_layer/values.hpp"
#include "efx/image_layer/warp.hpp"

namespace efx {

// Joins the operation interfaces into one abstract type by inheritance alone, adding no members of
// its own. The bases are virtual so that a host can be built from parts: a class that implements,
// say, `EdgeOps` and also derives from it virtually shares a single `EdgeOps` subobject with this
// type, and its overrides then fill the pure virtuals here. With plain inheritance there would be
// two such subobjects, and the one in here would stay abstract. A reference converts implicitly to
// a single interface, but the way back needs `dynamic_cast`. Method names must stay distinct
// across the interfaces, since the same name in two of them makes an unqualified call through this
// type ambiguous, even with different parameters.
class ImageLayer : public virtual CoreOps,
                   public virtual CompositingOps,
                   public virtual GeometryOps,
                   public virtual ToneOps,
                   public virtual SmoothingOps,
                   public virtual SketchOps,
                   public virtual ReliefOps,
                   public virtual EdgePreservingOps,
                   public virtual ContourOps,
                   public virtual DrawingOps,
                   public virtual LevelOps,
                   public virtual EdgeOps,
                   public virtual MorphologyOps,
                   public virtual ValueOps,
                   public virtual StrokeOps,
                   public virtual LayoutOps,
                   public virtual PixelationOps,
                   public virtual CellOps,
                   public virtual PrintOps,
                   public virtual ReshapeOps,
                   public virtual RestorationOps,
                   public virtual ColourOps,
                   public virtual FramingOps,
                   public virtual WarpOps,
                   public virtual DiffusionOps,
                   public virtual InkOps,
                   public virtual PaletteOps,
                   public virtual RegionOps,
                   public virtual PatternOps,
                   public virtual FlatRegionOps,
                   public virtual DisplacementOps,
                   public virtual StylizeOps,
                   public virtual FaceOps,
                   public virtual StampOps {};

}  // namespace efx
