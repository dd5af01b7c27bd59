/*
 * Builds float opacity planes and ramps, and replaces, multiplies or reads single channels of a
 * picture. A plane from `square_window` or `row_ramp` has the form `multiply_channel` demands,
 * which writes in place, while `with_channel` works on a picture of its own. Values keep their
 * numbers when a plane changes depth, with no rescaling between 0..255 and 0..1.
 */
#include "host/pixels/layouts/channels.hpp"

#include <algorithm>
#include <opencv2/imgproc.hpp>

#include "efx/image_layer/error.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

// Opacity along one axis of `n` pixels: 0 at the edges, 1 beyond `fade` of the half side.
std::vector<float> edge_profile(int n, double fade) {
  std::vector<float> profile(n, 1.0f);
  // Leaving here also keeps `fade` from being a zero divisor below.
  if (fade <= 0) {
    return profile;
  }
  const double half = n / 2.0;
  for (int i = 0; i < n; ++i) {
    const double from_edge = std::min(i + 0.5, n - i - 0.5) / half;  // 0 at an edge, 1 centre
    const double t = std::clamp(from_edge / std::min(fade, 1.0), 0.0, 1.0);
    // Smoothstep, flat at both ends. For n = 4 and fade = 1 the pixel centres lie at 0.25 and 0.75
    // of the half side, which gives 0.156, 0.844, 0.844, 0.156.
    profile[i] = static_cast<float>(t * t * (3 - 2 * t));
  }
  return profile;
}

}  // namespace

cv::Mat square_window(cv::Size size, double fade) {
  const std::vector<float> across = edge_profile(size.width, fade);
  const std::vector<float> down = edge_profile(size.height, fade);
  cv::Mat out(size, CV_32F);
  for (int y = 0; y < size.height; ++y) {
    float* o = out.ptr<float>(y);
    for (int x = 0; x < size.width; ++x) {
      o[x] = 255.0f * across[x] * down[y];
    }
  }
  return out;
}

cv::Mat row_ramp(cv::Size size, double first, double last) {
  cv::Mat out(size, CV_32F);
  for (int y = 0; y < size.height; ++y) {
    // A single row would divide 0 by 0, so it takes `first`.
    const double t = size.height > 1 ? static_cast<double>(y) / (size.height - 1) : 0.0;
    out.row(y).setTo(first + (last - first) * t);
  }
  return out;
}

cv::Mat with_channel(const cv::Mat& img, int channel, const cv::Mat& plane) {
  // The clone keeps `insertChannel` below from writing into pixels that `img` shares.
  cv::Mat out = channel == 3 && img.channels() != 4 ? as_kind(img, 4, img.depth()) : img.clone();
  if (channel < 0 || channel >= out.channels()) {
    throw efx::Error("channel " + std::to_string(channel) + " does not exist in this image");
  }
  cv::Mat fitted_plane = fitted(plane, out.size());
  fitted_plane.convertTo(fitted_plane, out.depth());
  cv::insertChannel(fitted_plane, out, channel);
  return out;
}

void multiply_channel(cv::Mat& img, int channel, const cv::Mat& plane) {
  CV_Assert(img.depth() == CV_32F && plane.type() == CV_32FC1 && plane.size() == img.size());
  CV_Assert(channel >= 0 && channel < img.channels());
  const int channels = img.channels();
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      // Starts at the wanted channel of the first pixel; stepping by `channels` then leaves the
      // others untouched.
      float* row = img.ptr<float>(y) + channel;
      const float* by = plane.ptr<float>(y);
      for (int x = 0; x < img.cols; ++x) {
        row[x * channels] *= by[x];
      }
    }
  });
}

cv::Mat channel_of(const cv::Mat& img, int channel) {
  if (channel < 0 || channel >= img.channels()) {
    throw efx::Error("channel " + std::to_string(channel) + " does not exist in this image");
  }
  cv::Mat plane;
  cv::extractChannel(img, plane, channel);
  plane.convertTo(plane, CV_32F);
  return plane;
}

}  // namespace host::pixels
