#include "host/pixels/tone.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/strokes/brush.hpp"
#include "host/pixels/strokes/flow.hpp"

namespace host::pixels {

cv::Mat threshold_grey(const cv::Mat& src, int type, double level) {
  const cv::Mat grey = as_kind(src, 1, src.depth());
  const double top = unit_of(src);
  const double at = level * top / 255;
  static constexpr int kTypes[] = {cv::THRESH_BINARY, cv::THRESH_BINARY_INV, cv::THRESH_TRUNC,
                                   cv::THRESH_TOZERO, cv::THRESH_TOZERO_INV};
  cv::Mat out;
  cv::threshold(grey, out, at, top, kTypes[std::clamp(type, 0, 4)]);
  return out;
}

cv::Mat means_by_region(const cv::Mat& regions, const cv::Mat& img) {
  const cv::Mat grey = as_kind(regions, 1, CV_8U);
  const cv::Mat white = grey > 127;
  const cv::Mat black = grey <= 127;
  cv::Mat labels_white, labels_black;
  const int n_white = cv::connectedComponents(white, labels_white, 8, CV_32S);
  const int n_black = cv::connectedComponents(black, labels_black, 8, CV_32S);
  const int channels = img.channels();
  cv::Mat f;
  img.convertTo(f, CV_64F);
  // One label space: white regions first, then black ones; label 0 of each is its background.
  const int count = n_white + n_black;
  std::vector<double> sums(static_cast<std::size_t>(count) * channels, 0.0);
  std::vector<double> pixels(count, 0.0);
  cv::Mat label(img.size(), CV_32S);
  for (int y = 0; y < img.rows; ++y) {
    const int* lw = labels_white.ptr<int>(y);
    const int* lb = labels_black.ptr<int>(y);
    const uchar* w = white.ptr<uchar>(y);
    int* l = label.ptr<int>(y);
    const double* v = f.ptr<double>(y);
    for (int x = 0; x < img.cols; ++x) {
      l[x] = w[x] != 0 ? lw[x] : n_white + lb[x];
      pixels[l[x]] += 1;
      for (int c = 0; c < channels; ++c) {
        sums[static_cast<std::size_t>(l[x]) * channels + c] += v[x * channels + c];
      }
    }
  }
  cv::Mat out(img.size(), CV_MAKETYPE(CV_64F, channels));
  for (int y = 0; y < img.rows; ++y) {
    const int* l = label.ptr<int>(y);
    double* o = out.ptr<double>(y);
    for (int x = 0; x < img.cols; ++x) {
      for (int c = 0; c < channels; ++c) {
        o[x * channels + c] = sums[static_cast<std::size_t>(l[x]) * channels + c] / pixels[l[x]];
      }
    }
  }
  cv::Mat result;
  out.convertTo(result, img.type());
  return result;
}

cv::Mat pencil(const cv::Mat& src, double size, double amplitude) {
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F, 1.0 / unit_of(src));
  const float pencil_width = static_cast<float>(std::clamp(size, 0.5, 30.0));
  const float power = static_cast<float>(std::max(amplitude, 0.05));
  // The outlines: the grey picture dodged by its blurred negative, darkened by the power.
  const cv::Mat blurred = gaussian(1.0 - grey, pencil_width);
  // The shading (Mao, Nagasaka and Imamiya's pencil drawing): graphite grains, denser where the
  // photo is darker, drawn out into strokes by line-integral smoothing along the edge tangent
  // flow, so that the hatching follows the forms.
  // The strokes are drawn at a working size of at most 1024 pixels and scaled up: a larger
  // photo gets strokes of the same share of it, at a bounded cost.
  const double to_work = std::min(1.0, 1024.0 / std::max(grey.cols, grey.rows));
  cv::Mat small = grey;
  if (to_work < 1) {
    small = scaled(grey, to_work, cv::INTER_AREA);
  }
  const float work_width = std::max(0.5f, pencil_width * static_cast<float>(to_work));
  const cv::Mat tone = gaussian(small, work_width / 2);
  cv::Mat grains(small.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, small.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* t = tone.ptr<float>(y);
      float* g = grains.ptr<float>(y);
      for (int x = 0; x < small.cols; ++x) {
        const float dark = std::clamp(1.1f - 1.4f * t[x], 0.0f, 1.0f);
        g[x] = hash01(std::uint32_t(x), std::uint32_t(y), 41) < dark * dark ? 0.0f : 1.0f;
      }
    }
  });
  const Flow flow = edge_tangent_flow(small);
  // A short pass first, sampled at every pixel, then the long one, whose samples lie a few
  // pixels apart: the strokes come out whole rather than dotted.
  cv::Mat strokes = smooth_along_flow(smooth_along_flow(gaussian(grains, 0.5), flow, 8), flow,
                                      3 * work_width + 4);
  if (to_work < 1) {
    cv::resize(strokes, strokes, grey.size(), 0, 0, cv::INTER_LINEAR);
  }
  // Their tone about which the strokes vary, to stretch them apart from it.
  const cv::Mat stroke_tone = gaussian(strokes, pencil_width);
  cv::Mat sketch(grey.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, grey.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* g = grey.ptr<float>(y);
      const float* b = blurred.ptr<float>(y);
      const float* h = strokes.ptr<float>(y);
      const float* m = stroke_tone.ptr<float>(y);
      float* s = sketch.ptr<float>(y);
      for (int x = 0; x < grey.cols; ++x) {
        const float dodged = std::pow(std::min(1.0f, g[x] / std::max(1e-3f, 1 - b[x])), power);
        // The strokes' spread about their mean tone stretched, so that they read as lines.
        const float shade = std::clamp(1 - (1 - m[x]) * 1.3f + (h[x] - m[x]) * 3, 0.0f, 1.0f);
        s[x] = dodged * (0.35f + 0.65f * std::pow(shade, 0.5f * power + 0.2f));
      }
    }
  });
  cv::Mat out;
  sketch.convertTo(out, CV_8U, 255);
  return as_kind(out, 3, CV_8U);
}

cv::Mat lit_relief(const cv::Mat& src, const Light& light, const Placement& place) {
  // The share of the way to white that the strongest highlight takes a colour: lighter than
  // this, a level patch under a broad highlight would lose its colour.
  constexpr double kSheen = 0.5;
  cv::Mat height;
  as_kind(src, 1, CV_32F).convertTo(height, CV_32F, 1.0 / unit_of(src));
  // Heights and their smoothing follow the picture's size, so that the same scene gives the
  // same relief at any resolution: the numbers are those of a picture 512 pixels on its longer
  // side, where the full tone range rises 32 pixels.
  const float side = static_cast<float>(std::max(place.whole.width, place.whole.height));
  const float per_reference = side / 512.0f;
  height = gaussian(height, std::max(0.0, light.smoothness * 2 * per_reference));
  cv::Mat gx, gy;
  cv::Sobel(height, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Sobel(height, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  const float relief = 32.0f * per_reference;
  const cv::Point3f lamp(static_cast<float>(light.at.x * place.whole.width - place.origin.x),
                         static_cast<float>(light.at.y * place.whole.height - place.origin.y),
                         static_cast<float>(light.at.z) * side);
  // The highlight narrows from a broad sheen at size 1 to a glint at size 0.
  const float shininess =
      4.0f + 252.0f * static_cast<float>(1 - std::clamp(light.specular_size, 0.0, 1.0));
  const auto ambient = static_cast<float>(std::max(0.0, light.ambient));
  const auto darkness = static_cast<float>(std::clamp(light.darkness, 0.0, 1.0));
  const auto sheen = static_cast<float>(kSheen * std::clamp(light.specular_lightness, 0.0, 1.0));
  cv::Mat colour;
  as_kind(src, 3, CV_32F).convertTo(colour, CV_32F, 1.0 / unit_of(src));
  cv::Mat out(src.size(), CV_32FC3);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* dx = gx.ptr<float>(y);
      const float* dy = gy.ptr<float>(y);
      const float* h = height.ptr<float>(y);
      const cv::Vec3f* c = colour.ptr<cv::Vec3f>(y);
      cv::Vec3f* o = out.ptr<cv::Vec3f>(y);
      for (int x = 0; x < src.cols; ++x) {
        cv::Vec3f n(-dx[x] * relief, -dy[x] * relief, 1);
        n /= cv::norm(n);
        cv::Vec3f l(lamp.x - x, lamp.y - y, lamp.z - h[x] * relief);
        l /= cv::norm(l);
        const float diffuse = std::max(0.0f, n.dot(l));
        // The ambient light is what a patch facing the lamp gets; turned from it, a patch
        // loses the lamp's share, and by `darkness` more.
        const float shade = std::max(0.0f, ambient - (1 + darkness) * (1 - diffuse));
        cv::Vec3f half = l + cv::Vec3f(0, 0, 1);
        half /= cv::norm(half);
        // The highlight lifts the lit colour toward white, never past it.
        const float highlight = sheen * std::pow(std::max(0.0f, n.dot(half)), shininess);
        const cv::Vec3f shaded = c[x] * shade;
        o[x] = shaded + (cv::Vec3f::all(1) - shaded) * highlight;
      }
    }
  });
  cv::Mat result;
  out.convertTo(result, CV_MAKETYPE(src.depth(), 3), unit_of(src));
  return as_kind(result, src.channels() == 4 ? 4 : 3, src.depth());
}

}  // namespace host::pixels
