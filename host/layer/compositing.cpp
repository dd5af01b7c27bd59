#include "host/layer/compositing.hpp"

#include "host/pixels/blend.hpp"
#include "host/pixels/geometry.hpp"
#include "host/pixels/kinds.hpp"

namespace host {

using efx::Handle;

void CvCompositing::blendTo(Handle src, Handle dst, Handle mask, efx::Rect area) {
  const cv::Mat source = read(src);
  const cv::Mat weights = read(mask);
  cv::Rect r = pixel_rect(area);
  const cv::Mat& target = read(dst);
  // The top-left pixels of src and mask go to r, clipped to all three images.
  r = r & cv::Rect(0, 0, target.cols, target.rows);
  r.width = std::min({r.width, source.cols, weights.cols});
  r.height = std::min({r.height, source.rows, weights.rows});
  if (r.width <= 0 || r.height <= 0) {
    return;
  }
  const cv::Rect corner(0, 0, r.width, r.height);
  cv::Mat& w = weight(dst);
  cv::Mat& out = const_cast<cv::Mat&>(read(dst));  // unshared by weight()
  cv::Mat region = out(r);
  cv::Mat laid = region.clone();
  cv::Mat wr = w(r);
  pixels::lay_weighted(pixels::like(source(corner), out), laid,
                       pixels::as_kind(weights(corner), 1, CV_8U), wr);
  laid.copyTo(region);
}

void CvCompositing::fill_gradient_rect(Handle img, efx::Colour first, efx::Colour second,
                                       double angle, efx::Rect area) {
  pixels::ramp(write(img), pixel_rect(area), first, second, finite(angle, "an angle"));
}

void CvCompositing::alpha_blend(Handle top, Handle bottom, Handle dst) {
  const cv::Mat& under = read(bottom);
  const cv::Mat& given = read(top);
  // A float layer over an 8-bit picture is rounded to 8 bits by `over`, a band at a time.
  const bool rounded_in_bands =
      given.type() == CV_32FC4 && under.depth() == CV_8U && given.size() == under.size();
  const cv::Mat layer =
      rounded_in_bands ? given
                       : pixels::fitted(pixels::as_kind(given, 4, under.depth()), under.size());
  const cv::Mat base = under.channels() == 4 ? pixels::as_kind(under, 3, under.depth()) : under;
  cv::Mat out = pixels::over(layer, pixels::as_kind(base, 3, base.depth()));
  put(dst, pixels::like(out, under));
}

void CvCompositing::tile(Handle src, Handle dst, efx::Size size, int mirror, int ring_only) {
  // Held here, the source keeps its pixels when writing unshares `dst`.
  const cv::Mat source = read(src);
  const cv::Size wanted = pixel_size(size);
  if (const Place place = place_of(wanted); place.in_tile && ring_only != 1) {
    // A tile's part of the repeats laid from the picture's corner: they start a period (two
    // repeats when mirrored) before the tile's origin.
    const int period = mirror == 1 ? 2 : 1;
    const cv::Point phase(place.origin.x % (period * source.cols),
                          place.origin.y % (period * source.rows));
    put(dst, pixels::repeat_tiles(source, wanted + cv::Size(phase), mirror == 1, false,
                                  cv::Mat())(cv::Rect(phase, wanted))
                 .clone());
    return;
  }
  if (ring_only == 1) {
    put(dst,
        pixels::repeat_tiles(source, wanted, mirror == 1, true, pixels::like(read(dst), source)));
    return;
  }
  // Every pixel is laid over. A canvas of the right size and kind, made and with pixels of its
  // own, is reused as it is, which saves a large canvas a fresh allocation and its first touch;
  // one still to be enlarged, or sharing its pixels, would be made or copied only to be covered.
  if (enlargement(dst) == nullptr) {
    const cv::Mat& old = read(dst);
    if (pixels::sole_holder(old) && old.size() == wanted && old.type() == source.type()) {
      pixels::lay_tiles(source, write(dst), mirror == 1, false);
      return;
    }
  }
  put(dst, pixels::repeat_tiles(source, wanted, mirror == 1, false, cv::Mat()));
}

void CvCompositing::multiply_f(Handle img, double factor, Handle dst) {
  cv::Mat out;
  const cv::Mat& source = read(img);
  source.convertTo(out, source.type(), finite(factor, "a factor"));
  put(dst, out);
}

void CvCompositing::subtract(Handle a, Handle b, Handle dst) {
  const cv::Mat& minuend = read(a);
  const cv::Mat subtrahend = pixels::fitted(pixels::like(read(b), minuend), minuend.size());
  cv::Mat out;
  cv::subtract(minuend, subtrahend, out);
  put(dst, out);
}

}  // namespace host
