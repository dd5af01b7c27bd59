/*
 * Breaks pictures into tiles or cells and maps their colours. Each method reads its handles,
 * passes its numbers through `finite`, lets a function of `pixels` do the work and stores the
 * result with `put`. Settings structs are copied before they are corrected, since the caller's are
 * const.
 */
#include "host/layer/pixelation.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/kinds.hpp"
#include "host/pixels/layouts/pixelation.hpp"

namespace host {

using efx::Handle;

void CvPixelation::direction_difference(Handle src, Handle dst, double n) {
  // Rounded first, then raised to at least one pixel: 7.6 gives 8, while 0.4 rounds to 0 and so
  // gives 1.
  const int side = std::max(1, static_cast<int>(std::lround(finite(n, "a tile size"))));
  put(dst, pixels::gradient_tiles(read(src), side));
}

void CvPixelation::fill_mask(Handle photo, Handle dst, Handle texmask,
                             const efx::CellSettings& cells) {
  const cv::Mat& picture = read(photo);
  // The cells go over what the destination already holds. The clone gives them pixels of their
  // own, so the stored picture changes only at `put`.
  cv::Mat target = pixels::fitted(read(dst), picture.size()).clone();
  const cv::Mat mask =
      pixels::cropped_or_repeated(pixels::as_kind(read(texmask), 1, CV_8U), picture.size());
  efx::CellSettings checked = cells;
  checked.zoom = finite(cells.zoom, "a zoom");
  // Past a thousand corners a polygon is a disc; past ten thousand pixels a cell covers any
  // picture.
  checked.vertices = std::min(finite(cells.vertices, "a vertex count"), 1000.0);
  // Limited on both sides, as a dilation may be negative: -20000 becomes -10000.
  checked.dilate = std::clamp(finite(cells.dilate, "a dilation"), -1e4, 1e4);
  checked.blur = finite(cells.blur, "a blur");
  pixels::fill_cells(picture, target, mask, checked);
  put(dst, target);
}

void CvPixelation::pixelate_prim(Handle src, Handle dst, const efx::PixelateSettings& settings) {
  efx::PixelateSettings checked = settings;
  checked.block = finite(settings.block, "a block size");
  checked.thickness_h = finite(settings.thickness_h, "a thickness");
  checked.thickness_v = finite(settings.thickness_v, "a thickness");
  checked.brightness = finite(settings.brightness, "a brightness");
  checked.patchwork_thresh = finite(settings.patchwork_thresh, "a patchwork threshold");
  put(dst, pixels::pixelated(read(src), checked));
}

void CvPixelation::colorMap(Handle src, Handle dst, std::string_view name) {
  put(dst, pixels::colour_mapped(read(src), name));
}

}  // namespace host
