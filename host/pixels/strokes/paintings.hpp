// Whole looks painted with strokes: dabs, sprite strokes, texture strokes and flowing paint.
#pragma once

#include <array>
#include <opencv2/core.hpp>

#include "efx/image_layer/strokes.hpp"

namespace host::pixels {

// Straight dabs of `tip` over a softened copy of `src`; 8-bit colour.
cv::Mat dabs(const cv::Mat& src, const cv::Mat& tip, const efx::ImpressionistSettings& settings);

// Two layers of curved strokes with the sprites' alphas over `canvas` (8-bit colour, kept).
void sprite_strokes(const cv::Mat& src, cv::Mat& canvas, const std::array<cv::Mat, 3>& sprites,
                    const std::array<cv::Mat, 3>& highlights,
                    const efx::SpriteStrokeSettings& settings);

// Curved strokes coarse to fine whose brush is `tip`, over `canvas` (8-bit colour, kept).
void texture_strokes(const cv::Mat& src, cv::Mat& canvas, const cv::Mat& tip);

// `src` smeared along its flow with the streaks showing; 8-bit colour.
cv::Mat flowing_paint(const cv::Mat& src);

// Pen hairs on paper; 8-bit colour.
cv::Mat pen_hairs(const cv::Mat& src, const efx::HairSettings& settings);

// Dark hatching of the grey `src` with `tip` onto the grey `paper` (8-bit, kept).
void hatching(const cv::Mat& src, cv::Mat& paper, const cv::Mat& tip, double threshold,
              double density);

}  // namespace host::pixels
