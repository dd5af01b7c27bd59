/*
 * Turns a picture's luminance gradients into a field of unit tangents, and walks that field to
 * trace lines or to average pixels along them. Gradients are taken at a bounded working size,
 * turned by 90 degrees, smoothed against their neighbours and then brought to full size, either at
 * once or pixel by pixel from a small working field. A tangent's sign carries no meaning, so
 * scaling goes through doubled angles and each walk flips a tangent that opposes its last step.
 * The per-pixel work runs in parallel over rows, reading shared input and writing to separate
 * output.
 */
#include "host/pixels/strokes/flow.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

// tanh on -1..1, where the magnitudes' differences lie, by a Pade approximant (within 0.2%).
inline float fast_tanh(float x) {
  const float x2 = x * x;
  return x * (27 + x2) / (27 + 9 * x2);
}

// One separable pass of the tangent smoothing along rows (dx = 1) or columns (dy = 1). A
// neighbour counts by how much stronger its gradient is (w_m), how parallel it is (w_d), and is
// flipped when it points the other way.
void smooth_tangents(cv::Mat& tx, cv::Mat& ty, const cv::Mat& mag, int radius, int dx, int dy) {
  // Results go to fresh matrices because each pixel reads neighbours that other rows' threads are
  // also handling; writing in place would make the outcome depend on order.
  cv::Mat ox(tx.size(), CV_32F), oy(tx.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, tx.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < tx.cols; ++x) {
        const float t0x = tx.at<float>(y, x);
        const float t0y = ty.at<float>(y, x);
        const float m0 = mag.at<float>(y, x);
        float sx = 0, sy = 0;
        for (int k = -radius; k <= radius; ++k) {
          const int xx = std::clamp(x + k * dx, 0, tx.cols - 1);
          const int yy = std::clamp(y + k * dy, 0, tx.rows - 1);
          const float t1x = tx.at<float>(yy, xx);
          const float t1y = ty.at<float>(yy, xx);
          const float dot = t0x * t1x + t0y * t1y;
          // Equal magnitudes give 0.5, a stronger neighbour more and a weaker one less, so clear
          // edges impose their direction on faint surroundings.
          const float wm = 0.5f * (1 + fast_tanh(mag.at<float>(yy, xx) - m0));
          // The sign of the dot product turns an opposing neighbour round before it is summed. The
          // 0.05 keeps a small say for perpendicular ones: the pixel itself, with dot 1 and wm
          // 0.5, weighs 0.525.
          const float w = wm * (dot >= 0 ? 1.0f : -1.0f) * (std::abs(dot) + 0.05f);
          sx += w * t1x;
          sy += w * t1y;
        }
        const float n = std::sqrt(sx * sx + sy * sy);
        // When the contributions cancel out there is no direction to normalise, so the pixel keeps
        // the tangent it had.
        ox.at<float>(y, x) = n > 1e-6f ? sx / n : t0x;
        oy.at<float>(y, x) = n > 1e-6f ? sy / n : t0y;
      }
    }
  });
  tx = ox;
  ty = oy;
}

float bilinear(const cv::Mat& m, float x, float y) {
  x = std::clamp(x, 0.0f, float(m.cols - 1));
  y = std::clamp(y, 0.0f, float(m.rows - 1));
  const int x0 = int(x), y0 = int(y);
  // On the last column or row x0 + 1 would lie outside, so the neighbour falls back to the same
  // pixel; the fraction is 0 there anyway.
  const int x1 = std::min(x0 + 1, m.cols - 1), y1 = std::min(y0 + 1, m.rows - 1);
  const float fx = x - float(x0), fy = y - float(y0);
  const float top = m.at<float>(y0, x0) * (1 - fx) + m.at<float>(y0, x1) * fx;
  const float bottom = m.at<float>(y1, x0) * (1 - fx) + m.at<float>(y1, x1) * fx;
  return top * (1 - fy) + bottom * fy;
}

}  // namespace

// Hands out the nearest pixel's stored tangent, sign included, so code that walks the field has to
// align it with its own heading. Positions outside the field take the closest border pixel.
cv::Vec2f Flow::at(float x, float y) const {
  // Neighbouring tangents may point opposite ways: align them with the nearest before mixing.
  const int x0 = std::clamp(int(std::lround(x)), 0, tx.cols - 1);
  const int y0 = std::clamp(int(std::lround(y)), 0, tx.rows - 1);
  return {tx.at<float>(y0, x0), ty.at<float>(y0, x0)};
}

// Needs a filled magnitude, which edge_tangent_flow provides and flow_of_piece leaves empty.
float Flow::strength(float x, float y) const {
  return bilinear(magnitude, x, y);
}

namespace {

// The luminance at the working size, blurred, and its gradients and their magnitude.
struct Gradients {
  double scale = 1;  // of the working size to the picture's
  cv::Mat gx, gy, mag;
};

Gradients working_gradients(const cv::Mat& src, const FlowSettings& settings) {
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F, 1.0 / unit_of(src));
  // A piece must shrink by its whole picture's factor: with whole_side 4000 and working_side 800
  // the scale is 0.2, and a piece of 1000 by 500 is worked at 200 by 100.
  const int side = settings.whole_side > 0 ? settings.whole_side : std::max(grey.cols, grey.rows);
  Gradients g;
  g.scale = side > settings.working_side ? double(settings.working_side) / side : 1.0;
  if (g.scale < 1) {
    cv::resize(grey, grey,
               cv::Size(std::max(1, int(std::lround(grey.cols * g.scale))),
                        std::max(1, int(std::lround(grey.rows * g.scale)))),
               0, 0, cv::INTER_AREA);
  }
  // The blur follows the shrinking, so sigma counts working pixels, not picture pixels.
  grey = gaussian(grey, settings.sigma);
  // The 3x3 kernel sums to 8 on a ramp rising by 1 per pixel, so the factor 1/8 makes the result
  // the true slope per pixel.
  cv::Sobel(grey, g.gx, CV_32F, 1, 0, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::Sobel(grey, g.gy, CV_32F, 0, 1, 3, 1.0 / 8, 0, cv::BORDER_REFLECT);
  cv::magnitude(g.gx, g.gy, g.mag);
  return g;
}

}  // namespace

// Measured before normalisation, so settings.peak plays no part. The other settings should match
// those later used for the pieces, or the peak belongs to different gradients.
double flow_peak(const cv::Mat& src, const FlowSettings& settings) {
  double most = 0;
  cv::minMaxLoc(working_gradients(src, settings).mag, nullptr, &most);
  return most;
}

namespace {

// The smoothed unit tangents at the working size, and the normalised magnitude.
struct Tangents {
  double scale = 1;
  cv::Mat tx, ty, mag;
};

Tangents smoothed_tangents(const cv::Mat& src, const FlowSettings& settings) {
  Gradients g = working_gradients(src, settings);
  const double scale = g.scale;
  const cv::Mat &gx = g.gx, &gy = g.gy;
  cv::Mat& mag = g.mag;
  double most = settings.peak;
  if (most <= 0) {
    cv::minMaxLoc(mag, nullptr, &most);
  }
  // With a peak of 0.25 a gradient of 0.1 becomes 0.4. A picture with practically no gradient gets
  // all zeros instead of amplified rounding noise.
  mag *= most > 1e-6 ? 1.0 / most : 0.0;
  // The initial tangent is the gradient turned by 90 degrees; flat places start along x.
  cv::Mat tx(mag.size(), CV_32F), ty(mag.size(), CV_32F);
  for (int y = 0; y < mag.rows; ++y) {
    for (int x = 0; x < mag.cols; ++x) {
      const float a = gx.at<float>(y, x), b = gy.at<float>(y, x);
      const float n = std::sqrt(a * a + b * b);
      // A gradient (1, 0), brightness rising to the right, gives the tangent (0, 1), which runs
      // down the edge.
      tx.at<float>(y, x) = n > 1e-6f ? -b / n : 1.0f;
      ty.at<float>(y, x) = n > 1e-6f ? a / n : 0.0f;
    }
  }
  const int radius = std::clamp(settings.radius, 1, 20);
  for (int i = 0; i < std::clamp(settings.iterations, 0, 10); ++i) {
    // The vertical pass reads what the horizontal one has just written, while the magnitudes stay
    // the same through all iterations.
    smooth_tangents(tx, ty, mag, radius, 1, 0);
    smooth_tangents(tx, ty, mag, radius, 0, 1);
  }
  return {scale, tx, ty, mag};
}

}  // namespace

Flow edge_tangent_flow(const cv::Mat& src, const FlowSettings& settings) {
  Tangents t = smoothed_tangents(src, settings);
  const double scale = t.scale;
  const cv::Mat &tx = t.tx, &ty = t.ty, &mag = t.mag;
  Flow flow;
  if (scale < 1) {
    // The doubled angle scales up without the sign flips of opposite tangents.
    cv::Mat c2(tx.size(), CV_32F), s2(tx.size(), CV_32F);
    for (int y = 0; y < tx.rows; ++y) {
      for (int x = 0; x < tx.cols; ++x) {
        const float a = std::atan2(ty.at<float>(y, x), tx.at<float>(y, x));
        // Tangents (1, 0) and (-1, 0) would average to zero, but their doubled angles are both (1,
        // 0).
        c2.at<float>(y, x) = std::cos(2 * a);
        s2.at<float>(y, x) = std::sin(2 * a);
      }
    }
    cv::resize(c2, c2, src.size(), 0, 0, cv::INTER_LINEAR);
    cv::resize(s2, s2, src.size(), 0, 0, cv::INTER_LINEAR);
    cv::resize(mag, flow.magnitude, src.size(), 0, 0, cv::INTER_LINEAR);
    flow.tx.create(src.size(), CV_32F);
    flow.ty.create(src.size(), CV_32F);
    cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        for (int x = 0; x < src.cols; ++x) {
          // Only the ratio of the pair matters, so its shrinking under interpolation does no harm.
          // Halving leaves angles from -90 to 90 degrees, so the original signs are lost.
          const float a = 0.5f * std::atan2(s2.at<float>(y, x), c2.at<float>(y, x));
          flow.tx.at<float>(y, x) = std::cos(a);
          flow.ty.at<float>(y, x) = std::sin(a);
        }
      }
    });
  } else {
    flow.tx = tx;
    flow.ty = ty;
    flow.magnitude = mag;
  }
  return flow;
}

cv::Mat working_flow(const cv::Mat& src, const FlowSettings& settings) {
  const Tangents t = smoothed_tangents(src, settings);
  cv::Mat out(t.tx.size(), CV_32FC2);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const float a = std::atan2(t.ty.at<float>(y, x), t.tx.at<float>(y, x));
      // The two encodings are not marked in the matrix; working_direction tells them apart by
      // comparing its size with the picture's.
      out.at<cv::Vec2f>(y, x) = t.scale < 1 ? cv::Vec2f(std::cos(2 * a), std::sin(2 * a))
                                            : cv::Vec2f(t.tx.at<float>(y, x), t.ty.at<float>(y, x));
    }
  }
  return out;
}

// Here size is that of the whole picture, not of a piece, since it both selects the encoding and
// sets the mapping. Rounding p to a pixel first makes every fractional point near that pixel yield
// the same tangent.
cv::Vec2f working_direction(const cv::Mat& working, cv::Size size, cv::Point2f p) {
  const int x = std::clamp(int(std::lround(p.x)), 0, size.width - 1);
  const int y = std::clamp(int(std::lround(p.y)), 0, size.height - 1);
  if (working.size() == size) {
    return working.at<cv::Vec2f>(y, x);
  }
  // As a bilinear scaling up maps a pixel's centre onto the working size.
  const auto source = [](int at, int from, int to, int& i0, float& f) {
    // Going from 1000 pixels to 200, pixel 9 maps to 9.5 * 0.2 - 0.5 = 1.4, which mixes working
    // pixels 1 and 2 at 0.6 and 0.4. Pixel 0 maps to -0.4 and is held at 0.
    const float s = (float(at) + 0.5f) * float(from) / float(to) - 0.5f;
    i0 = int(std::floor(s));
    f = s - float(i0);
    if (i0 < 0) {
      i0 = 0;
      f = 0;
    }
    if (i0 >= from - 1) {
      i0 = from - 1;
      f = 0;
    }
  };
  int x0 = 0, y0 = 0;
  float fx = 0, fy = 0;
  source(x, working.cols, size.width, x0, fx);
  source(y, working.rows, size.height, y0, fy);
  const int x1 = std::min(x0 + 1, working.cols - 1), y1 = std::min(y0 + 1, working.rows - 1);
  const cv::Vec2f top =
      working.at<cv::Vec2f>(y0, x0) * (1 - fx) + working.at<cv::Vec2f>(y0, x1) * fx;
  const cv::Vec2f bottom =
      working.at<cv::Vec2f>(y1, x0) * (1 - fx) + working.at<cv::Vec2f>(y1, x1) * fx;
  const cv::Vec2f c = top * (1 - fy) + bottom * fy;
  const float a = 0.5f * std::atan2(c[1], c[0]);
  return {std::cos(a), std::sin(a)};
}

// The area is given in whole-picture coordinates, while the resulting flow is indexed from the
// area's own corner.
Flow flow_of_piece(const cv::Mat& working, cv::Size size, cv::Rect area) {
  Flow flow;
  flow.tx.create(area.size(), CV_32F);
  flow.ty.create(area.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, area.height), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const cv::Vec2f t =
            working_direction(working, size, cv::Point2f(float(area.x + x), float(area.y + y)));
        flow.tx.at<float>(y, x) = t[0];
        flow.ty.at<float>(y, x) = t[1];
      }
    }
  });
  return flow;
}

std::vector<cv::Point2f> streamline(const Flow& flow, cv::Point2f from, int steps, float step,
                                    float max_turn) {
  std::vector<cv::Point2f> half[2];
  const cv::Vec2f start = flow.at(from.x, from.y);
  for (int side = 0; side < 2; ++side) {
    cv::Point2f p = from;
    // The second half sets out against the starting tangent; from there both halves follow the
    // same rules.
    cv::Vec2f last = side == 0 ? start : -start;
    for (int i = 0; i < steps; ++i) {
      cv::Vec2f t = flow.at(p.x, p.y);
      // After this flip a step can turn by at most 90 degrees, about 1.571 radians, so a max_turn
      // above that, such as the default, never stops the line.
      if (t.dot(last) < 0) {
        t = -t;
      }
      // Rounding can push the product of two unit vectors just past 1, where acos gives NaN and
      // the turn test would silently pass.
      const float turn = std::acos(std::clamp(t.dot(last), -1.0f, 1.0f));
      if (turn > max_turn) {
        break;
      }
      p += cv::Point2f(t[0] * step, t[1] * step);
      // The test comes before the point is stored, so a step that leaves the field is dropped.
      if (p.x < 0 || p.y < 0 || p.x > float(flow.tx.cols - 1) || p.y > float(flow.tx.rows - 1)) {
        break;
      }
      half[side].push_back(p);
      last = t;
    }
  }
  // The backward half is reversed and the starting point added once between the halves, giving at
  // most 2 * steps + 1 points; with no steps only that point remains.
  std::vector<cv::Point2f> line(half[1].rbegin(), half[1].rend());
  line.push_back(from);
  line.insert(line.end(), half[0].begin(), half[0].end());
  return line;
}

cv::Mat smooth_along_flow(const cv::Mat& img, const Flow& flow, float length) {
  CV_Assert(img.depth() == CV_32F);
  // Written as a negation so that a NaN length also returns a plain copy.
  if (!(length > 0.5f)) {
    return img.clone();
  }
  const int channels = img.channels();
  // With sigma at half the length, the farthest sample still weighs exp(-2), about 0.135.
  const float sigma = length / 2;
  // At most eight samples each way, evenly spread over the length.
  const int steps = std::min(8, int(std::ceil(length)));
  // A length of 20 takes 8 steps of 2.5 pixels, a length of 2.4 takes 3 steps of 0.8.
  const float stride = length / float(steps);
  std::vector<float> weights(std::size_t(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const float d = float(i) * stride;
    weights[std::size_t(i)] = std::exp(-d * d / (2 * sigma * sigma));
  }
  cv::Mat out(img.size(), img.type());
  cv::parallel_for_(cv::Range(0, img.rows), [&](const cv::Range& rows) {
    std::vector<float> acc(static_cast<std::size_t>(channels));
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < img.cols; ++x) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        float total = 0;
        for (int side = 0; side < 2; ++side) {
          float px = float(x), py = float(y);
          cv::Vec2f last = flow.at(px, py);
          if (side == 1) {
            last = -last;
          }
          // The second side starts at 1 because the first has already counted the centre pixel.
          for (int i = side; i <= steps; ++i) {
            if (i > 0) {
              cv::Vec2f t = flow.at(px, py);
              if (t.dot(last) < 0) {
                t = -t;
              }
              px += t[0] * stride;
              py += t[1] * stride;
              last = t;
            }
            // A walk that runs off the picture keeps sampling the nearest border pixel, so each
            // output pixel sums the same set of weights.
            const int sx = std::clamp(int(std::lround(px)), 0, img.cols - 1);
            const int sy = std::clamp(int(std::lround(py)), 0, img.rows - 1);
            const float w = weights[std::size_t(i)];
            const float* v = img.ptr<float>(sy) + sx * channels;
            for (int c = 0; c < channels; ++c) {
              acc[std::size_t(c)] += w * v[c];
            }
            total += w;
          }
        }
        float* o = out.ptr<float>(y) + x * channels;
        for (int c = 0; c < channels; ++c) {
          // The centre alone contributes a weight of 1, so the divisor cannot be zero.
          o[c] = acc[std::size_t(c)] / total;
        }
      }
    }
  });
  return out;
}

}  // namespace host::pixels
