// Painting with curved brush strokes, coarse to fine (Hertzmann, 1998), the strokes following
// the edge tangent flow as Litwinowicz's (1997) follow the picture's edges.
#pragma once

#include <cstdint>
#include <functional>
#include <opencv2/core.hpp>
#include <vector>

#include "host/pixels/placement.hpp"
#include "host/pixels/strokes/flow.hpp"

namespace host::pixels {

struct PaintLayer {
  float radius = 8;      // brush radius, pixels
  float threshold = 30;  // mean colour error (0..255) above which a grid cell is repainted
  std::vector<const cv::Mat*> brushes;     // alpha tips (`brush_tip`), one hashed per stroke
  std::vector<const cv::Mat*> highlights;  // tips that lighten the stroke they match, or none
  float highlight = 0;                     // 0..1: strength of the highlight
  float skip = 0;                          // 0..1: share of the cells left unpainted
  int per_cell = 1;                        // strokes started in each cell that needs them
  float shift = 0;                         // random shift of a stroke's start, a share of its width
  float colour_jitter = 0;  // 0..1: each stroke's colour varies by up to this share of 255
  float width_jitter = 0;   // 0..1: each stroke's width varies by up to this share
  float angle_jitter = 0;   // radians a stroke's first direction may turn
};

// A layer of one brush with no highlight and no jitter.
inline PaintLayer paint_layer(float radius, float threshold, const cv::Mat* brush) {
  PaintLayer layer;
  layer.radius = radius;
  layer.threshold = threshold;
  layer.brushes = {brush};
  return layer;
}

// The picture around a piece, for laying the first layer's strokes that start beyond the piece
// and reach into it, as the whole picture lays them. Positions are the whole picture's pixels.
struct Surround {
  std::function<cv::Vec3f(cv::Point2f)> colour;     // the first layer's reference, 0..255
  std::function<cv::Vec2f(cv::Point2f)> direction;  // the flow's unit tangent
  int margin = 0;  // how far beyond the piece strokes may start, pixels
};

struct PaintSettings {
  std::vector<PaintLayer> layers;  // coarse to fine
  float blur = 0.5f;               // the reference picture's blur, a fraction of the radius
  float grid = 1;                  // cell size, a fraction of the radius
  int min_length = 2;              // stroke length in steps of the radius
  int max_length = 10;
  float curvature = 0.6f;  // 0..1: how much of its last direction a stroke keeps each step
  float opacity = 1;       // 0..1
  std::uint32_t seed = 1;  // strokes are drawn in an order hashed from it
  // Where the canvas lies in the picture whose grid of cells and hashes it follows; an empty
  // whole is the canvas's own.
  Placement place{};
  // Where set, the first layer also lays the strokes of the picture around a piece (drawn on a
  // canvas that was never painted, its colour taken from the piece's nearest pixel).
  const Surround* surround = nullptr;
};

// Paints `src` (CV_32FC3, values 0..255) over `canvas` (CV_32FC3 of its size). Where the
// canvas has never been painted the first layer paints everywhere, so no hole stays bare.
// Returns the number of strokes.
int paint_strokes(const cv::Mat& src, cv::Mat& canvas, const Flow& flow,
                  const PaintSettings& settings, bool cover_everything = true);

// The photo as CV_32FC3 (0..255) blurred by `sigma` pixels, as `gaussian` blurs it.
using BlurredPhoto = std::function<cv::Mat(double sigma)>;
// The same painting from a photo that `blurred` makes for each layer when it is needed, so
// that a caller holding the photo in 8 bits need not keep a float copy beside the canvas.
int paint_strokes(const BlurredPhoto& blurred, cv::Mat& canvas, const Flow& flow,
                  const PaintSettings& settings, bool cover_everything = true);

}  // namespace host::pixels
