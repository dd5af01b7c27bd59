/*
 * Smooths, sharpens, deblurs and doubles pictures. Each method brings its numbers into the range
 * its filter is meant to take, then calls a function of `pixels` and stores the result with `put`.
 * The median is the exception: it runs OpenCV's filter here, on bands in parallel, and converts or
 * splits pictures that OpenCV does not take with a wide window.
 */
#include "host/layer/restoration.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/restoration/anisotropic_blur.hpp"
#include "host/pixels/restoration/bilateral_grid.hpp"
#include "host/pixels/restoration/dcci.hpp"
#include "host/pixels/restoration/sharpen.hpp"

namespace host {

using efx::Handle;

namespace {

// OpenCV's median on bands of rows in parallel. OpenCV repeats the edges of what it is given,
// so each band is given the rows its window reaches beyond it: the output is that of one piece.
// Bands are at least two windows high, so that the rows read twice stay few.
cv::Mat median_in_bands(const cv::Mat& src, int k) {
  // Allocated before the bands start: each writes only its own rows, so the threads need no lock.
  cv::Mat out(src.size(), src.type());
  // A window of 7 reaches 3 rows up and down.
  const int reach = k / 2;
  // At 1080 rows and a window of 15 a band needs at least 64 rows, which allows 16 bands; with 8
  // threads it is 8. A picture of 40 rows divides to 0 and is raised to one band.
  const int bands = std::clamp(src.rows / std::max(64, 2 * k), 1, std::max(1, cv::getNumThreads()));
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int b = range.start; b < range.end; ++b) {
      // Neighbouring bands use the same quotient as end and start, so no row is lost or done
      // twice: 1000 rows in 3 bands give 0 to 333, 333 to 666 and 666 to 1000.
      const cv::Range rows(src.rows * b / bands, src.rows * (b + 1) / bands);
      const int top = std::max(0, rows.start - reach);
      const int bottom = std::min(src.rows, rows.end + reach);
      cv::Mat band;
      cv::medianBlur(src.rowRange(top, bottom), band, k);
      // Drops the extra rows again. With a reach of 3 the band from 333 was read from 330, so its
      // own rows start at 3; the first band has none above it and starts at 0.
      band.rowRange(rows.start - top, rows.end - top).copyTo(out.rowRange(rows));
    }
  });
  return out;
}

}  // namespace

void CvRestoration::median(Handle src, Handle dst, double size) {
  const cv::Mat& source = read(src);
  int k = static_cast<int>(std::lround(std::clamp(finite(size, "a median size"), 1.0, 255.0)));
  // OpenCV needs an odd window. Setting the lowest bit turns 4 into 5 and leaves 255 as it is, so
  // the upper limit still holds.
  k |= 1;
  if (k == 1) {
    put(dst, source.clone());
    return;
  }
  // OpenCV takes windows above 5 on 8-bit pictures only.
  const bool wide = k > 5 && source.depth() != CV_8U;
  // A 16-bit or float picture passes through 8 bits when the window is above 5, and so loses fine
  // steps; up to 5 it is filtered in its own depth.
  const cv::Mat input = wide ? pixels::as_kind(source, source.channels(), CV_8U) : source;
  cv::Mat out;
  if (input.channels() == 4 && k > 5) {
    // 8-bit windows above 5 take 1 or 3 channels: the colour is filtered, the alpha alone.
    std::vector<cv::Mat> planes;
    // The four planes are filtered one after another, each in parallel bands, and merged in the
    // same order.
    cv::split(input, planes);
    for (cv::Mat& plane : planes) {
      plane = median_in_bands(plane, k);
    }
    cv::merge(planes, out);
  } else {
    out = median_in_bands(input, k);
  }
  // Only a picture converted above needs to return to the source's kind.
  put(dst, wide ? pixels::like(out, source) : out);
}

void CvRestoration::cimg_blur_bilateral(Handle src, Handle dst, double sigma_s, double sigma_r) {
  put(dst, pixels::bilateral_grid(read(src), finite(sigma_s, "a bilateral reach"),
                                  finite(sigma_r, "a bilateral range")));
}

void CvRestoration::cimg_blur_anisotropic(Handle src, Handle dst, const efx::AnisotropicBlur& s) {
  // The two steps and the precision are only passed through `finite`, while the other numbers are
  // also limited. Both flags are on for any value but 0.
  const pixels::AnisotropicBlurSettings settings{
      .sharpness = std::clamp(finite(s.sharpness, "a sharpness"), 0.0, 10.0),
      .anisotropy = std::clamp(finite(s.anisotropy, "an anisotropy"), 0.0, 1.0),
      .alpha = std::clamp(finite(s.alpha, "an alpha"), 0.0, 20.0),
      .sigma = std::clamp(finite(s.sigma, "a sigma"), 0.0, 50.0),
      .amplitude = std::clamp(finite(s.amplitude, "an amplitude"), 0.0, 1000.0),
      .dl = finite(s.dl, "a step"),
      .da = finite(s.da, "an angle step"),
      .gauss_prec = finite(s.gauss_prec, "a precision"),
      .linear = s.interpolation != 0,
      .uniform = s.fast_approx != 0};
  put(dst, pixels::anisotropic_blur(read(src), settings));
}

void CvRestoration::cimg_sharpen(Handle src, Handle dst, const efx::Sharpening& s) {
  // Only type 1 selects the shock filter; every other type leaves the flag off.
  const pixels::SharpenSettings settings{
      .amplitude = std::clamp(finite(s.amplitude, "a sharpening amplitude"), 0.0, 1000.0),
      .shock = s.type == 1,
      .edge = std::clamp(finite(s.edge, "an edge"), 0.0, 255.0),
      .alpha = std::clamp(finite(s.alpha, "an alpha"), 0.0, 20.0),
      .sigma = std::clamp(finite(s.sigma, "a sigma"), 0.0, 50.0)};
  put(dst, pixels::sharpened(read(src), settings));
}

void CvRestoration::deblur(Handle src, Handle dst, double amplitude, double iterations, double dt,
                           double reg) {
  // The amplitude serves as the sigma and never falls below 0.1, even for 0. Iterations are
  // limited before the cast, which keeps them within int, and then cut, not rounded: 12.9 gives
  // 12.
  const pixels::DeblurSettings settings{
      .sigma = std::clamp(finite(amplitude, "a deblur amplitude"), 0.1, 20.0),
      .iterations =
          static_cast<int>(std::clamp(finite(iterations, "deblur iterations"), 0.0, 100.0)),
      .dt = std::clamp(finite(dt, "a deblur step"), 0.0, 100.0),
      .reg = std::clamp(finite(reg, "a regularisation"), 0.0, 1.0)};
  put(dst, pixels::deblurred(read(src), settings));
}

void CvRestoration::dcci2x(Handle src, Handle dst, double sharpness) {
  // Maps a sharpness of 0 to 2 onto 0 to 10: 1 gives 5, and 3 is first limited to 2 and gives 10.
  const double k = 5 * std::clamp(finite(sharpness, "a sharpness"), 0.0, 2.0);
  const cv::Mat& source = read(src);
  (void)pixel_size({2.0 * source.cols, 2.0 * source.rows});  // refuses oversized results
  put(dst, pixels::dcci_2x(source, k));
}

}  // namespace host
