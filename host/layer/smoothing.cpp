/*
 * Blurs, smooths and locally normalises the pictures held by the layer. Each operation reads its
 * sources by handle, checks its numbers with `finite`, computes through the pixels functions and
 * stores the result with `put`; a blur onto its own source works in place instead. Operations that
 * depend on the whole picture go through `through_whole`, and the plain anisotropic smoothing goes
 * through `near_step`, so that a tiled run can give the same pixels as an untiled one. The keys
 * passed there must name every argument that changes the result, since results are found again by
 * key alone.
 */
#include "host/layer/smoothing.hpp"

#include <cmath>
#include <opencv2/imgproc.hpp>
#include <utility>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/smoothing/local_contrast.hpp"
#include "host/pixels/smoothing/structure.hpp"

namespace host {

using efx::Handle;

// With one handle for both, `write` first unshares the picture, so other handles that hold the
// same pixels keep theirs. Only the upper end of the size is bounded here: 5000 becomes 2000.
void CvSmoothing::blur(Handle src, Handle dst, double sigma) {
  const double size = std::min(finite(sigma, "a blur size"), 2000.0);
  if (src == dst) {
    pixels::gaussian_in_place(write(dst), size);
    return;
  }
  put(dst, pixels::gaussian(read(src), size));
}

// The second picture is brought to the kind and then the size of the first before they are
// combined, so the two may differ in both. The result takes its size from `a`.
void CvSmoothing::blend_edges(Handle a, Handle b, Handle dst, double smoothness) {
  const cv::Mat& sharp = read(a);
  const cv::Mat blurred = pixels::fitted(pixels::like(read(b), sharp), sharp.size());
  put(dst, pixels::glow(sharp, blurred, finite(smoothness, "a smoothness")));
}

namespace {

// Coherence-enhancing: full length along clean lines, a third of it in texture and at corners.
constexpr double kIncoherentShare = 0.35;

// Shared by both anisotropic operations. The tangent field is measured on the source as it stands,
// and the smoothing itself runs in float. Numbers are checked before they are clamped, because a
// NaN passes through std::clamp unchanged.
cv::Mat smoothed(const cv::Mat& source, double rho, double sigma, double dt) {
  pixels::TangentField field =
      pixels::tangent_field(source, std::clamp(finite(rho, "rho"), 0.3, 50.0),
                            std::clamp(finite(sigma, "sigma"), 0.0, 50.0));
  // The length grows with the square root of dt: 50 gives sqrt(100) = 10, the cap of 200 gives 20,
  // and zero or less gives 0.
  const double length = std::sqrt(2 * std::clamp(finite(dt, "dt"), 0.0, 200.0));
  if (source.depth() == CV_32F) {
    return pixels::smooth_along(source, std::move(field), length, kIncoherentShare);
  }
  // Other depths are smoothed as float with the same channel count and unscaled values, then
  // rounded and saturated back to the source's type, so the caller gets the kind it passed in.
  cv::Mat f;
  source.convertTo(f, CV_MAKETYPE(CV_32F, source.channels()));
  cv::Mat result;
  pixels::smooth_along(f, std::move(field), length, kIncoherentShare)
      .convertTo(result, source.type());
  return result;
}

}  // namespace

void CvSmoothing::anisotropic_smooth(Handle src, Handle dst, double rho, double sigma, double dt) {
  // The numbers are captured by value because near_step keeps the function and may run it on the
  // whole picture during a later tile, when these parameters no longer exist.
  put(dst, near_step(read(src), whole_key("anisotropic_smooth", {rho, sigma, dt}),
                     [rho, sigma, dt](const cv::Mat& picture) {
                       return smoothed(picture, rho, sigma, dt);
                     }));
}

// Smooths, then mixes in a dilated or eroded copy of the smoothed picture. The sign of
// `erodedilate` picks the operation, and its size times `intensity` sets the share of the mix.
void CvSmoothing::anisotropic_smooth_new(Handle src, Handle dst, double rho, double sigma,
                                         double dt, double intensity, efx::Tool tool,
                                         double toolsize, double erodedilate) {
  const cv::Mat smooth = smoothed(read(src), rho, sigma, dt);
  static constexpr int kShapes[] = {cv::MORPH_RECT, cv::MORPH_CROSS, cv::MORPH_ELLIPSE};
  // The element is a square of 1 to 99 pixels a side. At 1 it covers just the pixel itself, so
  // dilating or eroding changes nothing.
  const int size =
      std::clamp(static_cast<int>(std::lround(finite(toolsize, "a tool size"))), 1, 99);
  const cv::Mat element =
      cv::getStructuringElement(kShapes[static_cast<int>(tool) % 3], cv::Size(size, size));
  const double amount = std::clamp(finite(erodedilate, "an erode-dilate amount"), -1.0, 1.0);
  cv::Mat tooled;
  if (amount >= 0) {
    cv::dilate(smooth, tooled, element);
  } else {
    cv::erode(smooth, tooled, element);
  }
  // For example, an intensity of 0.5 with an amount of -0.6 gives a share of 0.3: 70% smoothed and
  // 30% eroded. An amount of 0 takes the dilate branch, but its share is 0 and the smoothed
  // picture comes out alone.
  const double share = std::clamp(finite(intensity, "an intensity"), 0.0, 1.0) * std::abs(amount);
  cv::Mat out;
  cv::addWeighted(smooth, 1 - share, tooled, share, 0, out);
  put(dst, out);
}

namespace {

// Gathers the checked numbers in the field order of LocalNormalisation, so the order of this list
// matters. The radius is at least 1, negative smoothness becomes 0, and `cut` is on for the value
// 1 alone.
pixels::LocalNormalisation settings(double amplitude, double radius, double neigh_smooth,
                                    double avg_smooth, int cut, double min_value,
                                    double max_value) {
  return {finite(amplitude, "an amplitude"),
          std::max(1.0, finite(radius, "a radius")),
          std::max(0.0, finite(neigh_smooth, "a smoothness")),
          std::max(0.0, finite(avg_smooth, "a smoothness")),
          cut == 1,
          finite(min_value, "a minimum"),
          finite(max_value, "a maximum")};
}

}  // namespace

void CvSmoothing::normalize_local(Handle src, Handle dst, double amplitude, double radius,
                                  double neigh_smooth, double avg_smooth, int cut, double min_value,
                                  double max_value) {
  // Its range is the whole picture's: a tile is normalised as part of the whole.
  const auto normalised = [&](const cv::Mat& picture) {
    // The picture is brought to 8 bits with its channel count kept. Capturing by reference is
    // enough here, since through_whole calls the function before it returns and does not store it.
    return pixels::normalise_locally(
        pixels::as_kind(picture, picture.channels(), CV_8U),
        settings(amplitude, radius, neigh_smooth, avg_smooth, cut, min_value, max_value));
  };
  // The key holds all seven arguments; two calls that differ in one left out of it would be given
  // the same stored result.
  put(dst, through_whole(read(src),
                         whole_key("normalize_local", {amplitude, radius, neigh_smooth, avg_smooth,
                                                       double(cut), min_value, max_value}),
                         normalised));
}

void CvSmoothing::normalize_local_painting(Handle src, Handle dst, double amplitude, double radius,
                                           double neigh_smooth, double avg_smooth, int cut,
                                           double min_value, double max_value) {
  // Normalise the luminance and move every channel by the change, so hues stay. Its range is
  // the whole picture's: a tile is normalised as part of the whole.
  const auto normalised = [&](const cv::Mat& picture) {
    const cv::Mat source = pixels::as_kind(picture, 3, CV_8U);
    const cv::Mat grey = pixels::luminance(source);
    const cv::Mat normal = pixels::normalise_locally(
        grey, settings(amplitude, radius, neigh_smooth, avg_smooth, cut, min_value, max_value));
    cv::Mat change;
    // The difference is taken in signed 16 bits because it can be negative: a pixel darkened from
    // 130 to 100 gives -30, which an unsigned 8-bit result would clip to 0.
    cv::subtract(normal, grey, change, cv::noArray(), CV_16S);
    cv::Mat change3 = pixels::as_kind(change, 3, CV_32F);
    cv::Mat out;
    // The sum is made in float and saturated once at the end. A channel at 240 moved by +30
    // reaches 270 and is stored as 255.
    source.convertTo(out, CV_32FC3);
    out += change3;
    out.convertTo(out, CV_8UC3);
    return out;
  };
  put(dst, through_whole(
               read(src),
               whole_key("normalize_local_painting", {amplitude, radius, neigh_smooth, avg_smooth,
                                                      double(cut), min_value, max_value}),
               normalised));
}

}  // namespace host
