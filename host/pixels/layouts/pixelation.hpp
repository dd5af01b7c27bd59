// Pixelation: blocks, gradient tiles, texture cells and colour maps.
#pragma once

#include <opencv2/core.hpp>
#include <string_view>

#include "efx/image_layer/pixelation.hpp"

namespace host::pixels {

// Each square of `n` pixels replaced by its least-squares plane per channel. Same kind.
cv::Mat gradient_tiles(const cv::Mat& src, int n);

// `photo` (8-bit colour) drawn into `dst` through the white cells of `mask` (one channel of the
// photo's size), each cell in its mean colour.
void fill_cells(const cv::Mat& photo, cv::Mat& dst, const cv::Mat& mask,
                const efx::CellSettings& cells);

// `src` (8-bit colour) in blocks of mean colour with bevelled or gridded patch edges.
cv::Mat pixelated(const cv::Mat& src, const efx::PixelateSettings& settings);

// The grey of `src` through the named colour map; 8-bit colour.
cv::Mat colour_mapped(const cv::Mat& src, std::string_view name);

}  // namespace host::pixels
