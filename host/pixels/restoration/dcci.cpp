#include "host/pixels/restoration/dcci.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/value_range.hpp"

namespace host::pixels {

namespace {

constexpr int kPad = 4;         // source pixels of margin around the picture
constexpr float kEdge = 1.15f;  // gradient ratio above which a direction counts as an edge

// Cubic convolution of four samples along a line, the new pixel halfway between the middle two.
inline float cubic(float a, float b, float c, float d) {
  return (-a + 9 * b + 9 * c - d) / 16;
}

// The weights of the two interpolations: along the line with the smaller gradient at an edge,
// else a mix by 1 / (1 + G^k).
struct Mix {
  float w1, w2;
};

inline float power(float g, float k) {
  return k == 5 ? g * g * g * g * g : std::pow(g, k);
}

inline Mix directional(float g1, float g2, float k) {
  if ((1 + g1) / (1 + g2) > kEdge) {
    return {0, 1};
  }
  if ((1 + g2) / (1 + g1) > kEdge) {
    return {1, 0};
  }
  const float w1 = 1 / (1 + power(g1, k));
  const float w2 = 1 / (1 + power(g2, k));
  return {w1 / (w1 + w2), w2 / (w1 + w2)};
}

// The enlarged picture `hr` (float, C channels, of twice the padded size) holds the source at
// its even positions; `lum` (float, one channel) the same for the decisions. Fills the pixels
// at odd rows and odd columns (`diagonal`), or those where row + column is odd.
template <int C>
void fill(cv::Mat& hr, cv::Mat& lum, bool diagonal, float k) {
  const int rows = hr.rows, cols = hr.cols;
  // The diagonal pass reads three pixels around; the second reads the diagonal pass's output
  // three pixels around, so it keeps three more pixels from the edge.
  const int margin = diagonal ? 3 : 6;
  cv::parallel_for_(cv::Range(margin, rows - margin), [&](const cv::Range& range) {
    for (int r = range.start; r < range.end; ++r) {
      if (diagonal && (r & 1) == 0) {
        continue;
      }
      // Diagonal pass: odd columns of odd rows; second pass: the columns where r + c is odd.
      int first = margin;
      if ((diagonal && (first & 1) == 0) || (!diagonal && ((r + first) & 1) == 0)) {
        ++first;
      }
      for (int c = first; c < cols - margin; c += 2) {
        const auto L = [&](int dr, int dc) { return lum.at<float>(r + dr, c + dc); };
        float g1 = 0, g2 = 0;  // along the first and second direction
        int d1r, d1c, d2r, d2c;
        if (diagonal) {
          // Known pixels at (r + 2a - 3, c + 2b - 3) for a, b in 0..3.
          for (int a = 0; a < 4; ++a) {
            for (int b = 0; b < 4; ++b) {
              const int pr = 2 * a - 3, pc = 2 * b - 3;
              if (a < 3 && b > 0) {  // up-right neighbour pairs, 45 degrees
                g1 += std::abs(L(pr, pc) - L(pr + 2, pc - 2));
              }
              if (a < 3 && b < 3) {  // down-right pairs, 135 degrees
                g2 += std::abs(L(pr, pc) - L(pr + 2, pc + 2));
              }
            }
          }
          d1r = -1;
          d1c = 1;  // the 45 degree line through the pixel
          d2r = 1;
          d2c = 1;
        } else {
          // Known pixels where row + column is even: horizontal and vertical pairs nearby.
          static constexpr int kPairs[9][2] = {{0, -1}, {0, 1}, {0, -3},  {-1, -2}, {-1, 0},
                                               {1, -2}, {1, 0}, {-2, -1}, {2, -1}};
          for (const auto& p : kPairs) {
            g1 += std::abs(L(p[0], p[1]) - L(p[0], p[1] + 2));
            g2 += std::abs(L(p[1], p[0]) - L(p[1] + 2, p[0]));
          }
          d1r = 0;
          d1c = 1;
          d2r = 1;
          d2c = 0;
        }
        float* out = hr.ptr<float>(r) + c * C;
        const auto at = [&](int dr, int dc) { return hr.ptr<float>(r + dr) + (c + dc) * C; };
        const float* a1 = at(-3 * d1r, -3 * d1c);
        const float* b1 = at(-d1r, -d1c);
        const float* c1 = at(d1r, d1c);
        const float* e1 = at(3 * d1r, 3 * d1c);
        const float* a2 = at(-3 * d2r, -3 * d2c);
        const float* b2 = at(-d2r, -d2c);
        const float* c2 = at(d2r, d2c);
        const float* e2 = at(3 * d2r, 3 * d2c);
        const Mix mix = directional(g1, g2, k);
        for (int ch = 0; ch < C; ++ch) {
          out[ch] = mix.w1 * cubic(a1[ch], b1[ch], c1[ch], e1[ch]) +
                    mix.w2 * cubic(a2[ch], b2[ch], c2[ch], e2[ch]);
        }
        lum.at<float>(r, c) =
            mix.w1 * cubic(L(-3 * d1r, -3 * d1c), L(-d1r, -d1c), L(d1r, d1c), L(3 * d1r, 3 * d1c)) +
            mix.w2 * cubic(L(-3 * d2r, -3 * d2c), L(-d2r, -d2c), L(d2r, d2c), L(3 * d2r, 3 * d2c));
      }
    }
  });
}

template <int C>
cv::Mat enlarge(const cv::Mat& f, float k) {
  cv::Mat padded;
  cv::copyMakeBorder(f, padded, kPad, kPad, kPad, kPad, cv::BORDER_REFLECT101);
  // Every pixel that is kept gets written: no need to clear the enlarged pictures first.
  cv::Mat hr(padded.rows * 2, padded.cols * 2, f.type());
  const cv::Mat grey = as_kind(padded, 1, CV_32F);
  cv::Mat lum(hr.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, padded.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* s = padded.ptr<float>(y);
      float* d = hr.ptr<float>(2 * y);
      for (int x = 0; x < padded.cols; ++x) {
        std::copy(s + x * C, s + x * C + C, d + 2 * x * C);
        lum.at<float>(2 * y, 2 * x) = grey.at<float>(y, x);
      }
    }
  });
  fill<C>(hr, lum, true, k);
  fill<C>(hr, lum, false, k);
  return hr(cv::Rect(2 * kPad, 2 * kPad, 2 * f.cols, 2 * f.rows));
}

}  // namespace

cv::Mat dcci_2x(const cv::Mat& src, double exponent) {
  cv::Mat f;
  src.convertTo(f, CV_MAKETYPE(CV_32F, src.channels()), 255.0 / full_scale(src));
  const float k = static_cast<float>(std::clamp(exponent, 0.0, 20.0));
  cv::Mat big;
  switch (f.channels()) {
    case 1:
      big = enlarge<1>(f, k);
      break;
    case 3:
      big = enlarge<3>(f, k);
      break;
    default:
      big = enlarge<4>(f, k);
      break;
  }
  cv::Mat out;
  big.convertTo(out, src.type(), full_scale(src) / 255.0);
  return out;
}

}  // namespace host::pixels
