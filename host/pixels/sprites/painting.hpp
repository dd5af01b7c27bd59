// Shape painting: the picture rebuilt from stamped sprites, and sprites set at its corners.
#pragma once

#include <array>
#include <opencv2/core.hpp>

namespace host::pixels {

struct ShapePainting {
  double smallest = 4, largest = 32;  // stamp spacing of the finest and the coarsest layer, pixels
  double density = 1;                 // stamps per spacing, along each axis
  bool turn = true;                   // stamps turn with the picture's structure
  bool refine = true;                 // finer layers only where the coarser miss the picture
  cv::Point origin;                   // where the canvas lies in the picture
  cv::Size picture;                   // the picture whose grid the stamps keep; empty: the canvas
};
// Stamps of the grey `stamp` (its grey is the alpha), coloured from `picture`, laid onto
// `canvas` from the coarsest layer to the finest.
void paint_with_stamps(const cv::Mat& picture, cv::Mat& canvas, const cv::Mat& stamp,
                       const ShapePainting& settings);

using Sprites = std::array<cv::Mat, 5>;  // 8-bit with alpha

struct Scatter {
  double spacing = 24;   // pixels between the places sprites may take
  double level = 128;    // sprites go where the photo is darker than this, 0..256
  double noise = 0.5;    // 0..1: jitter of places and turns
  double mix = 0.5;      // 0..1: how much the sprites take the photo's colour
  int kinds = 5;         // how many of the sprites are used, 1..5
  double overlap = 0.3;  // 0..1: how far the largest sprites reach over their neighbours
};
// Sprites scattered over `canvas`, larger where `photo` is darker: a halftone of sprites.
void scatter_sprites(const cv::Mat& photo, cv::Mat& canvas, const Sprites& sprites,
                     const Scatter& settings);

struct CornerSprites {
  int points = 40;
  double min_distance = 20;
  cv::Scalar colour;  // blue, green, red
  int tint = 0;       // 0 own colours, 1 the colour, 2 the photo's colour under each
  double contrast = 1;
};
// Sprites set on the strongest corners of `photo`, drawn into `canvas`.
void sprites_at_corners(const cv::Mat& photo, cv::Mat& canvas, const Sprites& sprites,
                        const CornerSprites& settings);

}  // namespace host::pixels
