// Brushes drawn by code, and strokes swept along a path with one of them, anti-aliased.
#pragma once

#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

namespace host::pixels {

// A brush is an alpha map, CV_32F 0..1: columns run along the stroke (tip at the left),
// rows across it.
enum class BrushKind { round, flat, bristle, dry, chalk, knife };
cv::Mat brush_tip(BrushKind kind);

// A brush from a picture: its darkness (or alpha, when it has one) is the paint, turned so
// that its longer side runs along the stroke.
cv::Mat brush_from_picture(const cv::Mat& picture);

// Position-hashed noise in 0..1: the same numbers on every run and thread.
float hash01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

// A stroke: `brush` swept along `path` (at least one point), `width` pixels wide, laying
// `colour` by the brush's alpha times `opacity` (0..1).
struct Stroke {
  std::vector<cv::Point2f> path;
  float width = 1;
  cv::Vec3f colour;
  float opacity = 1;
  const cv::Mat* brush = nullptr;
  // A second brush laid right after along the same path, as a highlight in `light`.
  const cv::Mat* highlight = nullptr;
  cv::Vec3f light{};
  float light_opacity = 0;
};

// Draws `strokes` in order over `canvas` (CV_32FC3 or CV_32FC1, values in any unit), in parallel
// over bands of rows: the same bytes on any number of threads.
void sweep_strokes(cv::Mat& canvas, const std::vector<Stroke>& strokes);

}  // namespace host::pixels
