#include "host/pixels/edges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/bands.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

cv::Mat edge_strength(const cv::Mat& src, double blur, double scale) {
  cv::Mat grey = as_kind(src, 1, CV_32F);
  if (const double unit = unit_of(src); unit != 255) {
    grey = converted(grey, CV_32F, 255.0 / unit);
  }
  if (blur > 0) {
    grey = gaussian(grey, blur);
  }
  // Band by band: the two gradients and their length stay the size of a band, not of the
  // picture.
  cv::Mat out(grey.size(), CV_8U);
  in_bands(grey, out, [&](const cv::Mat& in, cv::Mat& part) {
    cv::Mat gx, gy, magnitude;
    cv::Sobel(in, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REFLECT);
    cv::Sobel(in, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REFLECT);
    cv::magnitude(gx, gy, magnitude);
    magnitude.convertTo(part, CV_8U, scale);
  });
  return out;
}

cv::Mat channel_edges(const cv::Mat& src) {
  const cv::Mat colour_src = as_kind(src, 3, src.depth() == CV_8U ? CV_8U : CV_32F);
  const double unit = 255.0 / unit_of(src);
  cv::Mat out(src.size(), CV_8UC3);
  // In bands of rows, each with a row of margin above and below, so that only a band is ever
  // held in floats; the margin gives the stencils the same neighbours as the whole picture.
  constexpr int kBand = 32;
  const int bands = (src.rows + kBand - 1) / kBand;
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    cv::Mat colour, gx, gy;
    for (int band = range.start; band < range.end; ++band) {
      const int y0 = band * kBand, y1 = std::min(src.rows, y0 + kBand);
      const int top = std::max(0, y0 - 1), bottom = std::min(src.rows, y1 + 1);
      colour_src.rowRange(top, bottom).convertTo(colour, CV_32F, unit);
      // A band at the picture's edge has no margin there and mirrors like the whole.
      cv::Sobel(colour, gx, CV_32F, 1, 0, 3, 1, 0, cv::BORDER_REFLECT);
      cv::Sobel(colour, gy, CV_32F, 0, 1, 3, 1, 0, cv::BORDER_REFLECT);
      for (int y = y0; y < y1; ++y) {
        const float* a = gx.ptr<float>(y - top);
        const float* b = gy.ptr<float>(y - top);
        uchar* o = out.ptr<uchar>(y);
        for (int i = 0; i < src.cols * 3; ++i) {
          const float magnitude = std::sqrt(a[i] * a[i] + b[i] * b[i]);
          o[i] = cv::saturate_cast<uchar>(magnitude * 0.5f);
        }
      }
    }
  });
  return out;
}

cv::Mat embossed(const cv::Mat& src, double amount) {
  if (amount == 0) {
    return src.clone();
  }
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F);
  // The slope along the light: down the diagonal from the top left, a 3 x 3 stencil.
  const cv::Mat kernel = (cv::Mat_<float>(3, 3) << -1, -0.5f, 0, -0.5f, 0, 0.5f, 0, 0.5f, 1);
  cv::Mat slope;
  cv::filter2D(grey, slope, CV_32F, kernel, cv::Point(-1, -1), 0, cv::BORDER_REFLECT);
  slope *= -amount;
  cv::Mat out;
  src.convertTo(out, CV_MAKETYPE(CV_32F, src.channels()));
  std::vector<cv::Mat> planes;
  cv::split(out, planes);
  const std::size_t colour = planes.size() == 4 ? 3 : planes.size();
  for (std::size_t c = 0; c < colour; ++c) {
    planes[c] += slope;
  }
  cv::merge(planes, out);
  cv::Mat result;
  out.convertTo(result, src.type());
  return result;
}

namespace {

// The 3 x 3 Laplacian (the four neighbours less four times the centre, edges mirrored) of row
// `y` of `src` at every value, `channels` values a pixel, handed to `use(index, centre,
// laplacian)`.
template <class T, class Use>
void laplacian_row(const cv::Mat& src, int y, const Use& use) {
  const int channels = src.channels();
  const int width = src.cols * channels;
  const T* up = src.ptr<T>(std::max(y - 1, 0));
  const T* mid = src.ptr<T>(y);
  const T* down = src.ptr<T>(std::min(y + 1, src.rows - 1));
  const auto at = [&](int i) {
    const int x = i / channels;
    const float left = static_cast<float>(mid[x > 0 ? i - channels : i]);
    const float right = static_cast<float>(mid[x + 1 < src.cols ? i + channels : i]);
    const float centre = static_cast<float>(mid[i]);
    use(i, centre,
        static_cast<float>(up[i]) + static_cast<float>(down[i]) + left + right - 4 * centre);
  };
  const int inner_end = width - channels;
  for (int i = 0; i < std::min(channels, width); ++i) {
    at(i);
  }
  // Inside the row no neighbour is mirrored: a loop the compiler vectorises.
  for (int i = channels; i < inner_end; ++i) {
    const float centre = static_cast<float>(mid[i]);
    use(i, centre,
        static_cast<float>(up[i]) + static_cast<float>(down[i]) +
            static_cast<float>(mid[i - channels]) + static_cast<float>(mid[i + channels]) -
            4 * centre);
  }
  for (int i = std::max(channels, inner_end); i < width; ++i) {
    at(i);
  }
}

// The largest magnitude of the Laplacian of a picture of depth T, on all cores.
template <class T>
float laplacian_peak(const cv::Mat& src) {
  constexpr int kChunks = 64;
  std::array<float, kChunks> largest{};
  const int chunks = std::min(kChunks, src.rows);
  cv::parallel_for_(cv::Range(0, chunks), [&](const cv::Range& range) {
    for (int chunk = range.start; chunk < range.end; ++chunk) {
      float most = 0;
      for (int y = src.rows * chunk / chunks; y < src.rows * (chunk + 1) / chunks; ++y) {
        laplacian_row<T>(src, y, [&](int, float, float l) { most = std::max(most, std::abs(l)); });
      }
      largest[static_cast<std::size_t>(chunk)] = most;
    }
  });
  return *std::max_element(largest.begin(), largest.begin() + chunks);
}

// Inverse diffusion of a picture of depth T, its Laplacian scaled by `amount / most`.
template <class T>
cv::Mat inverse_diffusion(const cv::Mat& src, double amount, double most) {
  if (!(most > 0)) {
    return src.clone();
  }
  const auto k = static_cast<float>(amount / most);
  cv::Mat out(src.size(), src.type());
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      T* o = out.ptr<T>(y);
      laplacian_row<T>(src, y, [&](int i, float centre, float l) {
        o[i] = cv::saturate_cast<T>(centre - l * k);
      });
    }
  });
  return out;
}

bool diffused_in_rows(const cv::Mat& src, bool shock) {
  return !shock && src.rows > 0 && src.cols > 0 && (src.depth() == CV_8U || src.depth() == CV_32F);
}

// The picture in floats, its Laplacian, and for the shock filter its gradient's length.
struct Stencils {
  cv::Mat f, laplacian, gradient;
};

Stencils stencils(const cv::Mat& src, bool shock) {
  Stencils s;
  src.convertTo(s.f, CV_MAKETYPE(CV_32F, src.channels()));
  cv::Laplacian(s.f, s.laplacian, CV_32F, 1, 1, 0, cv::BORDER_REFLECT);
  if (shock) {
    cv::Mat gx, gy;
    cv::Sobel(s.f, gx, CV_32F, 1, 0, 3, 0.125, 0, cv::BORDER_REFLECT);
    cv::Sobel(s.f, gy, CV_32F, 0, 1, 3, 0.125, 0, cv::BORDER_REFLECT);
    cv::sqrt(gx.mul(gx) + gy.mul(gy), s.gradient);
  }
  return s;
}

double stencil_peak(const Stencils& s, bool shock) {
  double most = 0;
  if (shock) {
    cv::minMaxLoc(s.gradient.reshape(1), nullptr, &most);
  } else {
    const cv::Mat magnitude = cv::abs(s.laplacian);
    cv::minMaxLoc(magnitude.reshape(1), nullptr, &most);
  }
  return most;
}

cv::Mat sharpened_by(const cv::Mat& src, const Stencils& s, double amount, bool shock,
                     double most) {
  cv::Mat out;
  if (!shock) {
    out = most > 0 ? s.f - s.laplacian * (amount / most) : s.f;
  } else {
    // Each value moves against the sign of its Laplacian by its gradient's size.
    cv::Mat sign = (s.laplacian > 0) / 255;
    cv::Mat negative = (s.laplacian < 0) / 255;
    sign.convertTo(sign, CV_32F);
    negative.convertTo(negative, CV_32F);
    out = s.f - (sign - negative).mul(s.gradient) * (most > 0 ? amount / most : 0.0);
  }
  cv::Mat result;
  out.convertTo(result, src.type());
  return result;
}

}  // namespace

double sharpening_peak(const cv::Mat& src, bool shock) {
  if (diffused_in_rows(src, shock)) {
    return src.depth() == CV_8U ? laplacian_peak<uchar>(src) : laplacian_peak<float>(src);
  }
  return stencil_peak(stencils(src, shock), shock);
}

cv::Mat sharpened(const cv::Mat& src, double amount, bool shock, double peak) {
  if (diffused_in_rows(src, shock)) {
    return src.depth() == CV_8U ? inverse_diffusion<uchar>(src, amount, peak)
                                : inverse_diffusion<float>(src, amount, peak);
  }
  return sharpened_by(src, stencils(src, shock), amount, shock, peak);
}

cv::Mat sharpened(const cv::Mat& src, double amount, bool shock) {
  if (diffused_in_rows(src, shock)) {
    return sharpened(src, amount, shock, sharpening_peak(src, shock));
  }
  const Stencils s = stencils(src, shock);
  return sharpened_by(src, s, amount, shock, stencil_peak(s, shock));
}

}  // namespace host::pixels
