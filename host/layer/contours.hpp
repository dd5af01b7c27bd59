/*
 * Declares the contour drawing operations of the image layer, which read a photo, check the
 * settings and draw over a canvas through draw_over. The body of that template is in contours.cpp,
 * so it can be called from there alone.
 */
#pragma once

#include "efx/image_layer/contours.hpp"
#include "host/layer/state.hpp"

namespace host {

// LayerState is a virtual base, so a class that joins this one with other operation classes holds
// one set of pictures for them together.
class CvContours : public virtual efx::ContourOps, protected virtual LayerState {
 public:
  void draw_contours(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen) override;
  // step is raised to at least 1, and fill counts as set at exactly -1.
  void draw_contours_shape(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen,
                           double step, efx::ContourShape shape, int fill) override;
  void draw_contours_bezier(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen,
                            const efx::ContourStrokes& strokes) override;
  // strokes.gap is a detail here, in corners per 256 pixels; draw_contours_bezier and
  // draw_contours_trace take it as a gap of at least 1.
  void draw_contours_poly(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen,
                          const efx::ContourStrokes& strokes) override;
  void draw_contours_trace(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen,
                           const efx::ContourStrokes& strokes) override;
  void draw_contours_poly_png(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen,
                              const efx::ContourStrokes& strokes, const efx::SpriteSet& sprites,
                              double overlap) override;
  void draw_contours_cuthere(efx::Handle src, efx::Handle canvas, const efx::ContourPen& pen,
                             const efx::ContourStrokes& strokes, const efx::SpriteSet& sprites,
                             double overlap, double showchance, double line_dash) override;
  void draw_contours_string(efx::Handle src, efx::Handle canvas, efx::Handle pin,
                            const efx::ContourPen& pen, double iters, double gap,
                            double noise) override;

 private:
  // Runs `draw` on an 8-bit colour view of the canvas and puts the canvas back in its kind.
  template <class Draw>
  void draw_over(efx::Handle canvas, const Draw& draw);
};

}  // namespace host
