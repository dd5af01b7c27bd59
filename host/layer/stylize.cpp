/*
 * Implements the operations for steadying video frames, mosaics and running ink. The first two
 * compute a new picture and put it under a handle, while inkrun lets pixels::ink_run work directly
 * on four writable pictures.
 */
#include "host/layer/stylize.hpp"

#include <algorithm>

#include "host/pixels/inkrun.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/mosaic.hpp"
#include "host/pixels/steadying.hpp"

namespace host {

using efx::Handle;

void CvStylize::apply_flow(Handle prev_grey, Handle curr_grey, Handle prev_styled, Handle curr,
                           double flicker_reduction) {
  const cv::Mat frame = pixels::as_kind(read(curr), 3, CV_8U);
  const cv::Size size = frame.size();
  // Both grey frames and the styled one are brought to the size of the current frame, so that
  // steadied can compare them pixel by pixel.
  const auto grey = [&](Handle h) {
    return pixels::fitted(pixels::as_kind(read(h), 1, CV_8U), size);
  };
  const cv::Mat styled = pixels::fitted(pixels::as_kind(read(prev_styled), 3, CV_8U), size);
  // The fraction becomes a tolerance in 8-bit levels: 0.2 gives 51, and anything above 1 counts as
  // 255.
  const double tolerance =
      255 * std::clamp(finite(flicker_reduction, "a flicker reduction"), 0.0, 1.0);
  // The result replaces the current frame, in the kind that frame had.
  put(curr,
      pixels::like(pixels::steadied(grey(prev_grey), grey(curr_grey), styled, frame, tolerance),
                   read(curr)));
}

void CvStylize::mosaic3(Handle src, Handle dst, double tile_size, double fillv, double padtile) {
  const double tile = finite(tile_size, "a tile size");
  // Written as a negation so that NaN, which fails every comparison, would be refused as well.
  if (!(tile >= 1)) {
    throw efx::Error("a mosaic tile of " + std::to_string(tile) +
                     " pixels: tiles are 1 pixel or more");
  }
  const cv::Mat& picture = read(src);
  const Place place = place_of(picture);
  // A tile's colour is the mean of the whole picture beneath it, also where it crosses the edge
  // of a tile.
  const cv::Mat* whole = whole_of(picture);
  put(dst, pixels::mosaic(picture, tile, finite(padtile, "a grout width"),
                          finite(fillv, "a grout level"), {place.origin, place.picture},
                          whole != nullptr ? *whole : cv::Mat()));
}

double CvStylize::inkrun(Handle image, Handle background, Handle untouched, Handle draft,
                         Handle externo, Handle lines, Handle grey, double steps) {
  // These copies share their pixels with the layer's pictures but hold their own references while
  // write is called for the other handles.
  const cv::Mat picture = read(image);
  const cv::Mat colours = read(untouched);
  const cv::Mat ground = read(background);
  // ink_run changes the four pictures through this state, so no put follows.
  pixels::InkState state{write(draft), write(externo), write(lines), write(grey)};
  return pixels::ink_run(picture, colours, ground, state, finite(steps, "a step count"));
}

}  // namespace host
