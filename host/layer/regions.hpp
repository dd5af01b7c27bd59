/*
 * Declares two groups of operations: looks built on a picture's segmented regions, and patterns
 * that fill a picture. Both work through LayerState, which also supplies the means to make a look
 * once from the whole picture and cut it to a tile. The private helpers keep the drawing and the
 * key of related looks in step.
 */
#pragma once

#include "efx/image_layer/patterns.hpp"
#include "efx/image_layer/regions.hpp"
#include "host/layer/state.hpp"

namespace host {

// The public methods differ mainly in the drawing function they pass on. Whatever changes a look
// must also reach its key, so a new parameter has to be added in both places.
class CvRegions : public virtual efx::RegionOps, protected virtual LayerState {
 public:
  void txt_draw(efx::Handle src, efx::Handle dst, const efx::Segmentation& segmentation,
                double polydist) override;
  void txt_liquify(efx::Handle src, efx::Handle dst, efx::Handle txt,
                   const efx::Segmentation& segmentation, double polydist) override;
  // `dst` gives the size of the result; its content is not drawn on.
  void cont_circ(efx::Handle src, efx::Handle dst, efx::Handle txt, efx::Handle txt_mask,
                 const efx::ContourCircles& settings) override;
  // Here `dst` gives both the size and the ground that is drawn over. `outline_only` counts as set
  // only when it is 1.
  void cont_circ2_prev(efx::Handle src, efx::Handle dst, efx::Handle txt, efx::Handle txt_mask,
                       const efx::ContourCircles& settings, int outline_only) override;
  // `just_polys` counts as set only when it is 1.
  void fitpoly(efx::Handle src, efx::Handle dst, double detail,
               const efx::Segmentation& segmentation, int just_polys, efx::CurveKind kind,
               double padding) override;
  void curvecont(efx::Handle src, efx::Handle dst, double detail,
                 const efx::Segmentation& segmentation, double thickness,
                 efx::CurveKind kind) override;
  void txtcont(efx::Handle src, efx::Handle dst, double detail,
               const efx::Segmentation& segmentation, double thickness,
               efx::CurveKind kind) override;
  void cutpoly(efx::Handle src, efx::Handle dst, double detail,
               const efx::Segmentation& segmentation, efx::CurveKind kind, double shadow,
               double zoom, efx::Colour first, efx::Colour second) override;

 private:
  // A look drawn along the regions' outlines, `thickness` wide, made from the whole picture.
  using LinedLook = cv::Mat (*)(const cv::Mat&, double, const efx::Segmentation&, double,
                                efx::CurveKind);
  // `operation` names the look in its key and must differ for each `look` passed.
  void lined(std::string_view operation, efx::Handle src, efx::Handle dst, double detail,
             const efx::Segmentation& segmentation, double thickness, efx::CurveKind kind,
             LinedLook look);
  // The key of a circle look under which `through_whole` keeps it.
  std::string circles_key(std::string_view operation, const efx::ContourCircles& s, efx::Handle txt,
                          efx::Handle txt_mask) const;
};

// Both methods draw on the present content of `dst` and leave it with the channels and depth it
// had.
class CvPatterns : public virtual efx::PatternOps, protected virtual LayerState {
 public:
  void cont_circ2(efx::Handle src, efx::Handle dst, efx::PackedShape shape, double fill,
                  double maxsize, double minsize) override;
  // The one method here that works from the tile's place in the picture instead of from the whole
  // picture.
  void txt_synth(efx::Handle src, efx::Handle dst, double w, double h, double pw, double ph,
                 double fill, double d) override;
};

}  // namespace host
