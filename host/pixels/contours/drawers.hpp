// The contour drawings: eight ways of drawing a photo's lines onto a canvas.
#pragma once

#include <array>
#include <opencv2/core.hpp>

namespace host::pixels {

enum class PenMode { pen = 0, random = 1, photo = 2 };

struct Pen {
  double level = 128;    // how much is traced, 0..255 (see TraceSettings)
  double thickness = 2;  // line width, pixels
  cv::Scalar colour;     // blue, green, red
  PenMode mode = PenMode::photo;
};

struct StrokeSettings {
  int passes = 1;          // strokes laid over each line
  double gap = 8;          // pixels between the points a stroke is built on
  int segments = 4;        // pieces per stroke
  double noise = 0;        // jitter of the points, pixels
  double min_length = 10;  // shorter lines are left out, pixels
  double grade = 0;        // 0..1: how much a stroke thins towards its ends
};

using SpriteSet = std::array<cv::Mat, 5>;  // 8-bit with alpha

enum class ShapeKind { circle = 0, square = 1, triangle = 2 };

void draw_lines(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen);
void draw_shapes(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, double step,
                 ShapeKind shape, bool filled);
void draw_curves(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s);
void draw_polygons(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s);
void draw_traces(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s);
void draw_sprite_lines(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen,
                       const StrokeSettings& s, const SpriteSet& sprites, double overlap);
void draw_cut_lines(const cv::Mat& photo, cv::Mat& canvas, const Pen& pen, const StrokeSettings& s,
                    const SpriteSet& sprites, double overlap, double show_chance, double dash);
void draw_string_art(const cv::Mat& photo, cv::Mat& canvas, const cv::Mat& pin, const Pen& pen,
                     int threads, double gap, double noise);

}  // namespace host::pixels
