#include "host/pixels/restoration/sharpen.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

cv::Mat as_float_255(const cv::Mat& src) {
  cv::Mat f;
  src.convertTo(f, CV_MAKETYPE(CV_32F, src.channels()), 255.0 / full_scale(src));
  return f;
}

cv::Mat back_to_kind(const cv::Mat& f, const cv::Mat& kind) {
  cv::Mat out;
  f.convertTo(out, kind.type(), full_scale(kind) / 255.0);
  return out;
}

// The gradient magnitude of the channels' sum, levels per pixel.
cv::Mat gradient_length(const cv::Mat& gx, const cv::Mat& gy) {
  cv::Mat length;
  cv::magnitude(gx, gy, length);
  return length;
}

// Adds `velocity` times `factor` to `f`, keeping every value within [`low`, `high`].
void add_within(cv::Mat& f, const cv::Mat& velocity, double factor, double low, double high) {
  cv::scaleAdd(velocity, factor, f, f);
  cv::max(f, low, f);
  cv::min(f, high, f);
}

// Scales `velocity` so that its largest magnitude is `amplitude` and adds it to `f`, keeping
// every value within the range `f` had.
void push(cv::Mat& f, const cv::Mat& velocity, double amplitude) {
  double low = 0, high = 0, vmin = 0, vmax = 0;
  cv::minMaxLoc(f.reshape(1), &low, &high);
  cv::minMaxLoc(velocity.reshape(1), &vmin, &vmax);
  const double most = std::max(std::abs(vmin), std::abs(vmax));
  if (most <= 1e-12) {
    return;
  }
  add_within(f, velocity, amplitude / most, low, high);
}

// Rows of the bands the inverse diffusion works in. A band starts at a multiple of 64 values,
// so the vector and scalar parts of each row-wise step fall where they do on the whole picture
// and the bands give the same bytes on any number of threads.
constexpr int kBandRows = 64;

// The inverse diffusion of the rows `inner` of `f`, a band on 0..255 with one row more above and
// below where the picture has them: minus the Laplacian of each channel, faded out where the
// gradient of the channels' mean is below `edge`.
cv::Mat inverse_diffusion(const cv::Mat& f, const cv::Range& inner, float edge) {
  cv::Mat mean;
  cv::reduce(f.reshape(1, f.rows * f.cols), mean, 1, cv::REDUCE_AVG);
  mean = mean.reshape(1, f.rows);
  cv::Mat fade;
  if (edge > 0) {
    cv::Mat gx, gy;
    cv::Sobel(mean, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
    cv::Sobel(mean, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
    cv::min(gradient_length(gx.rowRange(inner), gy.rowRange(inner)) / edge, 1.0, fade);
  }
  std::vector<cv::Mat> planes;
  cv::split(f, planes);
  for (cv::Mat& plane : planes) {
    cv::Mat laplacian;
    cv::Laplacian(plane, laplacian, CV_32F, 1, 1, 0, cv::BORDER_REFLECT);
    plane = laplacian.rowRange(inner) * -1;
    if (edge > 0) {
      cv::multiply(plane, fade, plane);
    }
  }
  cv::Mat velocity;
  cv::merge(planes, velocity);
  return velocity;
}

// Inverse diffusion in bands of rows, in parallel: the velocity of the whole picture is made
// first, for its largest magnitude, and then added band by band. The derivatives are taken on
// the picture smoothed by `alpha`, when it is above 0, and the change is added to the picture
// itself.
cv::Mat inverse_diffused(const cv::Mat& src, const SharpenSettings& s) {
  const float edge = static_cast<float>(std::max(0.0, s.edge));
  cv::Mat smoothed;
  if (s.alpha > 0) {
    smoothed = gaussian(src, s.alpha, as_float_255);
  }
  const int bands = (src.rows + kBandRows - 1) / kBandRows;
  const auto band_rows = [&](int band) {
    return cv::Range(band * kBandRows, std::min((band + 1) * kBandRows, src.rows));
  };
  cv::Mat velocity(src.size(), CV_MAKETYPE(CV_32F, src.channels()));
  // Per band: the lowest and highest value of the picture and of the velocity.
  std::vector<std::array<double, 4>> extremes(static_cast<std::size_t>(bands));
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int band = range.start; band < range.end; ++band) {
      const cv::Range rows = band_rows(band);
      const cv::Range reach(std::max(rows.start - 1, 0), std::min(rows.end + 1, src.rows));
      const cv::Range inner(rows.start - reach.start, rows.end - reach.start);
      std::array<double, 4>& e = extremes[static_cast<std::size_t>(band)];
      const cv::Mat f = as_float_255(src.rowRange(reach));
      cv::minMaxLoc(f.rowRange(inner).reshape(1), &e[0], &e[1]);
      cv::Mat part = velocity.rowRange(rows);
      inverse_diffusion(smoothed.empty() ? f : smoothed.rowRange(reach), inner, edge).copyTo(part);
      cv::minMaxLoc(part.reshape(1), &e[2], &e[3]);
    }
  });
  smoothed.release();
  std::array<double, 4> all = extremes.front();
  for (const std::array<double, 4>& e : extremes) {
    all = {std::min(all[0], e[0]), std::max(all[1], e[1]), std::min(all[2], e[2]),
           std::max(all[3], e[3])};
  }
  const double most = std::max(std::abs(all[2]), std::abs(all[3]));
  cv::Mat out(src.size(), src.type());
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int band = range.start; band < range.end; ++band) {
      const cv::Range rows = band_rows(band);
      cv::Mat f = as_float_255(src.rowRange(rows));
      if (most > 1e-12) {
        add_within(f, velocity.rowRange(rows), s.amplitude / most, all[0], all[1]);
      }
      cv::Mat part = out.rowRange(rows);
      f.convertTo(part, src.type(), full_scale(src) / 255.0);
    }
  });
  return out;
}

// The shock filter: minus the sign of the second derivative across the edge, times the
// gradient's length, where the gradient of the smoothed channels' mean is above `edge`.
cv::Mat shocked(const cv::Mat& src, const SharpenSettings& s) {
  cv::Mat f = as_float_255(src);
  cv::Mat smooth = gaussian(f, s.alpha);
  const int channels = f.channels();
  std::vector<cv::Mat> planes;
  cv::split(smooth, planes);
  // The gradients of the channels' mean: where the edges are.
  cv::Mat mean;
  cv::reduce(smooth.reshape(1, smooth.rows * smooth.cols), mean, 1, cv::REDUCE_AVG);
  mean = mean.reshape(1, smooth.rows);
  // What each step still needs is kept and the rest let go as soon as it is used: at 4000 x 3000
  // a float copy of the photo is 144 MB.
  smooth.release();
  cv::Mat gx, gy;
  cv::Sobel(mean, gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Sobel(mean, gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  const cv::Mat length = gradient_length(gx, gy);
  const float edge = static_cast<float>(std::max(0.0, s.edge));
  std::vector<cv::Mat> velocity(static_cast<std::size_t>(channels));
  cv::Mat jxx = gaussian(gx.mul(gx), s.sigma), jxy = gaussian(gx.mul(gy), s.sigma),
          jyy = gaussian(gy.mul(gy), s.sigma);
  cv::Mat angle(f.size(), CV_32F);
  for (int y = 0; y < f.rows; ++y) {
    for (int x = 0; x < f.cols; ++x) {
      angle.at<float>(y, x) =
          0.5f * std::atan2(2 * jxy.at<float>(y, x), jxx.at<float>(y, x) - jyy.at<float>(y, x));
    }
  }
  for (int c = 0; c < channels; ++c) {
    const cv::Mat& p = planes[static_cast<std::size_t>(c)];
    cv::Mat dxx, dyy, dxy, px, py;
    cv::Sobel(p, dxx, CV_32F, 2, 0, 3, 0.25, 0, cv::BORDER_REFLECT);
    cv::Sobel(p, dyy, CV_32F, 0, 2, 3, 0.25, 0, cv::BORDER_REFLECT);
    cv::Sobel(p, dxy, CV_32F, 1, 1, 3, 0.25, 0, cv::BORDER_REFLECT);
    cv::Sobel(p, px, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
    cv::Sobel(p, py, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
    cv::Mat v(f.size(), CV_32F);
    for (int y = 0; y < f.rows; ++y) {
      for (int x = 0; x < f.cols; ++x) {
        const float a = angle.at<float>(y, x), ca = std::cos(a), sa = std::sin(a);
        const float dnn = dxx.at<float>(y, x) * ca * ca + 2 * dxy.at<float>(y, x) * ca * sa +
                          dyy.at<float>(y, x) * sa * sa;
        const float g = std::hypot(px.at<float>(y, x), py.at<float>(y, x));
        v.at<float>(y, x) = length.at<float>(y, x) < edge ? 0.0f
                                                          : (dnn > 0   ? -g
                                                             : dnn < 0 ? g
                                                                       : 0.0f);
      }
    }
    velocity[static_cast<std::size_t>(c)] = v;
    planes[static_cast<std::size_t>(c)].release();
  }
  cv::Mat v;
  cv::merge(velocity, v);
  velocity.clear();
  push(f, v, s.amplitude);
  return back_to_kind(f, src);
}

}  // namespace

cv::Mat sharpened(const cv::Mat& src, const SharpenSettings& s) {
  if (s.amplitude <= 0) {
    return src.clone();
  }
  return s.shock ? shocked(src, s) : inverse_diffused(src, s);
}

cv::Mat deblurred(const cv::Mat& src, const DeblurSettings& s) {
  // The lightness is deblurred and every channel moves by its change, so that colours don't
  // fringe and the cost is that of one channel.
  cv::Mat f = as_float_255(src);
  const cv::Mat observed = f.channels() == 1 ? f : luminance(as_kind(f, 3, CV_32F));
  cv::Mat u = observed.clone();
  const double sigma = std::clamp(s.sigma, 0.1, 50.0);
  const int iterations = std::clamp(s.iterations, 0, 1000);
  // Descent on the residual f - Gu seen through H, a Gaussian of half the blur's width: a step
  // adds H(f - Gu), one Gaussian of u of sigma x sqrt(5/4) less H f. Since the spectra lie in
  // 0..1 a whole step is stable, and a frequency that the blur kept a share g of comes back as
  // 1 - (1 - g^(5/4))^n after n steps: nearly as soon as by the plain residual (1 - g, which
  // raises the finest grain n-fold), far sooner than by least squares (1 - g^2).
  // The smoothness is a total variation softened below kEdge levels a pixel: between two
  // neighbours closer than that it diffuses (at reg 1 by the largest stable share, 1/4), and
  // across a steeper step it pulls by at most kEdge x that share, so edges stay sharp.
  constexpr float kEdge = 15.0f;
  const cv::Mat target = gaussian(observed, sigma / 2);
  const auto weight = static_cast<float>(0.25 * std::clamp(s.reg, 0.0, 1.0));
  const auto limit = static_cast<float>(std::clamp(s.dt, 0.0, 255.0));
  const auto flux = [weight](float d) { return weight * d * kEdge / (kEdge + std::abs(d)); };
  cv::Mat next(u.size(), CV_32F);
  for (int it = 0; it < iterations && limit > 0; ++it) {
    const cv::Mat blurred = gaussian(u, sigma * std::sqrt(1.25));
    // Each value moves by the residual and the smoothness, by at most `limit` levels.
    cv::parallel_for_(cv::Range(0, u.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const float* up = u.ptr<float>(std::max(y - 1, 0));
        const float* mid = u.ptr<float>(y);
        const float* down = u.ptr<float>(std::min(y + 1, u.rows - 1));
        const float* b = blurred.ptr<float>(y);
        const float* t = target.ptr<float>(y);
        float* out = next.ptr<float>(y);
        const auto move = [&](int x, int l, int r) {
          const float c = mid[x];
          const float smooth =
              flux(mid[l] - c) + flux(mid[r] - c) + flux(up[x] - c) + flux(down[x] - c);
          out[x] = c + std::min(std::max(t[x] - b[x] + smooth, -limit), limit);
        };
        const int last = u.cols - 1;
        move(0, 0, std::min(1, last));
        for (int x = 1; x < last; ++x) {  // the inner columns, in vectors
          move(x, x - 1, x + 1);
        }
        if (last > 0) {
          move(last, last - 1, last);
        }
      }
    });
    cv::swap(u, next);
  }
  next.release();
  // A blurred edge is brought back between the levels it joins and hardly further: each value
  // stays within the range of the observed values within 2 sigma, widened by a fifth of it for
  // the peaks of fine lines, so that a sharp picture gains no halo.
  constexpr double kReach = 2, kSlack = 0.2;
  const int reach = static_cast<int>(std::ceil(kReach * sigma));
  const cv::Mat window = cv::getStructuringElement(cv::MORPH_RECT, {2 * reach + 1, 2 * reach + 1});
  cv::Mat low, high;
  cv::erode(observed, low, window);
  cv::dilate(observed, high, window);
  cv::Mat slack = (high - low) * kSlack;
  cv::max(u, low - slack, u);
  cv::min(u, high + slack, u);
  if (f.channels() == 1) {
    f = u;
  }
  // Every colour channel moves by the lightness's change, in place, within 0..255.
  const int channels = f.channels();
  cv::parallel_for_(cv::Range(0, f.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* now = u.ptr<float>(y);
      const float* before = observed.ptr<float>(y);
      float* o = f.ptr<float>(y);
      for (int x = 0; x < f.cols; ++x) {
        const float change = now[x] - before[x];
        for (int c = 0; c < channels; ++c) {
          float& value = o[x * channels + c];
          if (channels > 1 && c < 3) {
            value += change;
          }
          value = std::min(std::max(value, 0.0f), 255.0f);
        }
      }
    }
  });
  return back_to_kind(f, src);
}

}  // namespace host::pixels
