#include "host/pixels/ink/ink.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/bands.hpp"
#include "host/pixels/enlarged_rows.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/smoothing/structure.hpp"

namespace host::pixels {

namespace {

// The lengths of a row of `cols` pixels of `channels` values each.
template <class T>
void colour_length_row(const T* v, int cols, int channels, float* o) {
  const int used = std::min(channels, 3);
  for (int x = 0; x < cols; ++x) {
    float sum = 0;
    for (int c = 0; c < used; ++c) {
      const auto value = static_cast<float>(v[x * channels + c]);
      sum += value * value;
    }
    o[x] = std::sqrt(sum);
  }
}

template <class T>
cv::Mat colour_length_of(const cv::Mat& src) {
  cv::Mat out(src.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      colour_length_row(src.ptr<T>(y), src.cols, src.channels(), out.ptr<float>(y));
    }
  });
  return out;
}

}  // namespace

cv::Mat colour_length(const cv::Mat& src) {
  // Eight-bit and float pictures are read as they are, others as float.
  if (src.depth() == CV_8U) {
    return colour_length_of<uchar>(src);
  }
  if (src.depth() == CV_32F) {
    return colour_length_of<float>(src);
  }
  cv::Mat f;
  src.convertTo(f, CV_MAKETYPE(CV_32F, src.channels()));
  return colour_length_of<float>(f);
}

cv::Mat enlarged_colour_length(const cv::Mat& src, cv::Size size) {
  CV_Assert(src.depth() == CV_32F);
  cv::Mat out(size, CV_32F);
  const EnlargedRows map(src.size(), size, src.channels());
  // Bands of rows, each reading its rows in rising order through a cache of its own.
  for_bands(size.height, [&](const cv::Range& band) {
    EnlargedRows::Cache rows(map);
    for (int y = band.start; y < band.end; ++y) {
      colour_length_row(rows.row(src, y), size.width, src.channels(), out.ptr<float>(y));
    }
  });
  return out;
}

double largest_value(const cv::Mat& img) {
  double top = 0;
  cv::minMaxLoc(img.reshape(1), nullptr, &top);
  return top;
}

namespace {

// One XDoG pass: the sharpened difference of Gaussians, smoothed along `field`, thresholded.
cv::Mat xdog_pass(const cv::Mat& grey, const efx::XDoG& s, const TangentField& field) {
  const cv::Mat fine = gaussian(grey, s.sigma);
  const cv::Mat coarse = gaussian(grey, s.sigma * std::max(1.0, s.k));
  cv::Mat sharpened;
  cv::addWeighted(fine, 1 + s.sharpen, coarse, -s.sharpen, 0, sharpened);
  // Along the flow the lines lose their jitter; across it they keep their width.
  sharpened = smooth_along(sharpened, field, std::clamp(1.5 * s.sigma + 1, 1.0, 12.0));
  cv::Mat out(grey.size(), CV_32F);
  const auto threshold = static_cast<float>(s.threshold);
  const auto phi = static_cast<float>(s.phi);
  cv::parallel_for_(cv::Range(0, grey.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* v = sharpened.ptr<float>(y);
      float* o = out.ptr<float>(y);
      for (int x = 0; x < grey.cols; ++x) {
        o[x] = v[x] >= threshold ? 1.0f : 1.0f + std::tanh(phi * (v[x] - threshold));
      }
    }
  });
  return out;
}

}  // namespace

cv::Mat xdog(const cv::Mat& grey, const efx::XDoG& settings, int passes) {
  cv::Mat source;
  as_kind(grey, 1, CV_32F).convertTo(source, CV_32F, 1.0 / unit_of(grey));
  if (!(settings.sigma > 0)) {
    return cv::Mat(grey.size(), CV_32F, cv::Scalar(1));
  }
  const TangentField field =
      tangent_field(source, std::max(2.0, 2 * settings.sigma), std::max(0.5, settings.sigma));
  cv::Mat lines = xdog_pass(source, settings, field);
  for (int pass = 1; pass < passes; ++pass) {
    lines = xdog_pass(cv::min(source, lines), settings, field);
  }
  return lines;
}

cv::Mat three_tones(const cv::Mat& photo, const efx::ThreeTone& t, const efx::XDoG& lines) {
  const cv::Mat colour = as_kind(photo, 3, CV_8U);
  cv::Mat grey = luminance(colour);
  // Tones follow regions, not grain: the luminance is smoothed at the lines' scale first.
  grey = gaussian(grey, std::max(1.0, lines.sigma));
  // A table from luminance to colour: three lightnesses of one hue, with a ramp of a few levels
  // between them so that the tone borders are smooth.
  const double spread = std::max(0.0, t.color_spread);
  const double low_edge = t.tone_thresh - spread / 2;
  const double high_edge = t.tone_thresh + spread / 2;
  const double mid = (t.low_color + t.high_color) / 2;
  const auto step = [](double x) { return std::clamp(x / 4 + 0.5, 0.0, 1.0); };
  cv::Mat hls(1, 256, CV_32FC3);
  for (int v = 0; v < 256; ++v) {
    const double lightness = t.low_color + (mid - t.low_color) * step(v - low_edge) +
                             (t.high_color - mid) * step(v - high_edge);
    hls.at<cv::Vec3f>(0, v) = {static_cast<float>(std::fmod(std::fmod(t.hue, 360) + 360, 360)),
                               static_cast<float>(std::clamp(lightness / 255, 0.0, 1.0)),
                               static_cast<float>(std::clamp(t.saturation, 0.0, 1.0))};
  }
  cv::Mat table;
  cv::cvtColor(hls, table, cv::COLOR_HLS2BGR);
  table.convertTo(table, CV_8UC3, 255);
  cv::Mat grey3;
  cv::cvtColor(grey, grey3, cv::COLOR_GRAY2BGR);
  cv::Mat toned;
  cv::LUT(grey3, table, toned);
  // The ink: XDoG lines of the photo, multiplied over the tones.
  const cv::Mat ink = xdog(luminance(colour), lines, 1);
  cv::Mat ink3;
  cv::cvtColor(ink, ink3, cv::COLOR_GRAY2BGR);
  cv::Mat out;
  toned.convertTo(out, CV_32FC3);
  out = out.mul(ink3);
  out.convertTo(out, CV_8UC3);
  return out;
}

}  // namespace host::pixels
