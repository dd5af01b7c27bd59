// Regions: the picture cut into regions by graph segmentation (Felzenszwalb and Huttenlocher),
// found at a working size of at most 640 pixels a side, then redrawn at full size as polygons,
// curves, contours or paper cut-outs, anti-aliased and without cracks between them.
#pragma once

#include "efx/image_layer/types.hpp"

namespace efx {

struct Segmentation {
  double sigma_value = 0.5;  // smoothing before segmenting, pixels of the working size (0..5)
  double k = 300;            // merge scale: larger gives larger regions (1..100000)
  double min_size = 100;     // smallest region, pixels of the working size (1..100000)
};

// How an outline is drawn: straight segments between its simplified corners, Bezier curves
// through them, or the traced outline itself, lightly smoothed.
enum class CurveKind { polygon = 0, bezier = 1, traced = 2 };

// The settings of the contour-circle drawings. Their lengths are pixels of the working size, as
// the segmentation's are, so that a look holds at any size of photo.
struct ContourCircles {
  double min_height = 5, max_height = 300;  // regions whose box is within these get circles;
  double min_width = 5, max_width = 300;    // the others keep their flat colour
  double min_distance = 0;   // least gap between two circles, and to a region's border (0..50)
  double max_distance = 18;  // the largest radius a circle may have (1..200)
  double max_overlap = 0.7;  // 0..1: how far a circle may reach over its neighbours
  double dilate_tile = 6;    // widening of the texture's mask, in pixels of a 128-pixel texture
  double max_depth = 100;    // most circles in one region (1..1000)
  Segmentation segmentation;
  double border_poly = 4;        // tolerance of the regions' borders, pixels (0..20)
  double border_thickness = -1;  // border line width, pixels; -1 fills the region instead
  double border_blur = 2;        // softening of the border, pixels (0..20)
  double fill = 30;              // 0..255: how much of the region's colour tints the texture
  double min_tile_size = 0.1;    // the smallest circle, a share of the largest (0..1)
};

class RegionOps {
 public:
  virtual ~RegionOps() = default;

  // A drawing: every region filled flat with its mean colour, its simplified outline
  // (`polydist`, tolerance in working pixels, 0..20) inked in a darker shade of it.
  virtual void txt_draw(Handle src, Handle dst, const Segmentation& segmentation,
                        double polydist) = 0;
  // The texture `txt` (with alpha; any size, repeated) worked into every region: each region
  // its mean colour, the texture's relief shading it and flowing along the region's long axis.
  virtual void txt_liquify(Handle src, Handle dst, Handle txt, const Segmentation& segmentation,
                           double polydist) = 0;
  // Circles packed into the regions, each filled with the texture `txt` through its mask
  // `txt_mask` (both any size, repeated), tinted by the region's colour, over the regions'
  // flat colours. `dst` keeps its size.
  virtual void cont_circ(Handle src, Handle dst, Handle txt, Handle txt_mask,
                         const ContourCircles& settings) = 0;
  // The quick version: as `cont_circ`, drawn over what `dst` holds (the photo), and with
  // `outline_only` 1 only the circles' rims.
  virtual void cont_circ2_prev(Handle src, Handle dst, Handle txt, Handle txt_mask,
                               const ContourCircles& settings, int outline_only) = 0;

  // `detail` 0..20 sets the outline tolerance (21 - detail) x 0.4 working pixels: 20 follows
  // every turn, 0 is the coarsest.
  // Flat regions as polygons or curves; `just_polys` 1 draws only their outlines on white;
  // `padding` pixels (0..20) of paper left between neighbours.
  virtual void fitpoly(Handle src, Handle dst, double detail, const Segmentation& segmentation,
                       int just_polys, CurveKind kind, double padding) = 0;
  // The regions' outlines drawn on white paper in a dark shade of each region's colour, lines of
  // `thickness` pixels (0.5..20), over a pale wash of the regions' colours.
  virtual void curvecont(Handle src, Handle dst, double detail, const Segmentation& segmentation,
                         double thickness, CurveKind kind) = 0;
  // Contour lines for a texture: white lines of `thickness` pixels on black, each region's
  // outline and rings inside it, as an engraving to be mixed with paper.
  virtual void txtcont(Handle src, Handle dst, double detail, const Segmentation& segmentation,
                       double thickness, CurveKind kind) = 0;
  // Cut paper in two colours: regions darker than the picture's middle tone in `first`, the
  // others in `second`, each piece scaled by `zoom` (0.5..1.5) about its centre and casting a
  // shadow `shadow` pixels (0..30) down and to the right.
  virtual void cutpoly(Handle src, Handle dst, double detail, const Segmentation& segmentation,
                       CurveKind kind, double shadow, double zoom, Colour first, Colour second) = 0;
};

}  // namespace efx
