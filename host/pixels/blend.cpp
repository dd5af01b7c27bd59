/*
 * Combines pictures pixel by pixel: blend modes, mixing by a mask, laying a picture with alpha
 * over another, building a weighted mean and multiplying in a colour ramp. blend has three routes:
 * integer loops for some 8-bit modes, a lookup table for the other separable 8-bit modes, and
 * float arithmetic for the rest. The integer loops and the table have to give the same bytes, so a
 * change to a formula belongs in both. Apart from ramp, the picture functions work on rows in
 * parallel, and each row writes its own output alone.
 */
#include "host/pixels/blend.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

using efx::BlendMode;

// The separable modes on values in 0..1.
float separable(BlendMode mode, float t, float b) {
  switch (mode) {
    case BlendMode::Multiply:
      return t * b;
    case BlendMode::Overlay:
    case BlendMode::Softlight:
      // A top of 0.5 leaves the base as it is, because the bracket becomes 1. For a base of 0.5, a
      // top of 1 gives 0.75 and a top of 0 gives 0.25.
      return b * (b + 2 * t * (1 - b));
    case BlendMode::Addition:
      // Not clipped here: the 8-bit routes saturate afterwards, while a float picture keeps sums
      // above 1.
      return t + b;
    case BlendMode::GrainMerge:
      // The neutral top is the byte 128, not exactly one half, so a top of 128 leaves every base
      // value unchanged.
      return b + t - 128.0f / 255;
    case BlendMode::Hardlight:
      // Multiplies in the dark half and screens in the light half. Both branches give `b` at t =
      // 0.5, so there is no jump between them.
      return t <= 0.5f ? 2 * t * b : 1 - 2 * (1 - t) * (1 - b);
    case BlendMode::Screen:
      return 1 - (1 - t) * (1 - b);
    case BlendMode::Difference:
      return std::abs(t - b);
    case BlendMode::Darken:
      return std::min(t, b);
    case BlendMode::Burn:
      // The test avoids a division by zero: a black top gives black. Results can be negative, as
      // 0.25 over 0.5 gives 1 - 0.5 / 0.25 = -1, which becomes 0 in the 8-bit table.
      return t <= 0 ? 0 : 1 - (1 - b) / t;
    case BlendMode::Lighten:
      return std::max(t, b);
    case BlendMode::Dodge:
      // A white top gives white without dividing by zero. Other results may pass 1: 0.5 over 0.75
      // gives 1.5, which the 8-bit table stores as 255.
      return t >= 1 ? 1 : b / (1 - t);
    // These two need three channels at once and are worked out in non_separable. blend still gets
    // here with them for pictures of fewer than three channels, and then the base is kept.
    case BlendMode::Color:
    case BlendMode::Value:
      break;
  }
  return b;
}

bool is_separable(BlendMode mode) {
  return mode != BlendMode::Color && mode != BlendMode::Value;
}

// A 256 x 256 table of a separable mode on 8-bit values, indexed [top][base].
const std::vector<uchar>& table_of(BlendMode mode) {
  // Indexed by the mode's number, so there has to be a slot for every enumerator: a mode numbered
  // 14 or higher needs both arrays enlarged.
  static std::array<std::vector<uchar>, 14> tables;
  static std::array<std::once_flag, 14> made;
  const auto index = static_cast<std::size_t>(mode);
  // The first caller for a mode fills its table while others asking for the same mode wait. After
  // that the table is read and never changed, so threads can share the reference.
  std::call_once(made[index], [&] {
    std::vector<uchar>& table = tables[index];
    table.resize(256 * 256);
    for (int t = 0; t < 256; ++t) {
      for (int b = 0; b < 256; ++b) {
        const float v = separable(mode, t / 255.0f, b / 255.0f);
        // Rounds, then saturates: Addition of 200 and 100 gives 300, stored as 255.
        table[t * 256 + b] = cv::saturate_cast<uchar>(std::lround(v * 255.0f));
      }
    }
  });
  return tables[index];
}

// Hue and saturation of one pixel in HSL, lightness of another: the legacy Color mode.
void hsl_of(float r, float g, float b, float& h, float& s, float& l) {
  // The arguments come in the order red, green, blue, while pixels are stored blue first, so
  // callers pass indices 2, 1, 0.
  const float mx = std::max({r, g, b});
  const float mn = std::min({r, g, b});
  l = (mx + mn) / 2;
  const float d = mx - mn;
  // A grey pixel has no hue, and the divisions by `d` below would fail for it.
  if (d <= 1e-6f) {
    h = 0;
    s = 0;
    return;
  }
  // The divisor is the largest spread possible at this lightness, which keeps the saturation
  // within 0..1. For (1, 0.5, 0), l is 0.5, d is 1 and s is 1.
  s = l > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r) {
    // The hue is counted in sixths of the circle, starting from red. When green is below blue the
    // quotient is negative and 6 wraps it round: (1, 0, 0.5) gives -0.5 + 6 = 5.5, which is 0.917
    // after the division by 6.
    h = (g - b) / d + (g < b ? 6 : 0);
  } else if (mx == g) {
    h = (b - r) / d + 2;
  } else {
    h = (r - g) / d + 4;
  }
  h /= 6;
}

float hue_channel(float p, float q, float t) {
  // `t` is a hue in 0..1 shifted by a third at most, so one turn up or down brings it back into
  // range.
  if (t < 0) {
    t += 1;
  }
  if (t > 1) {
    t -= 1;
  }
  // Over one turn the channel climbs from `p` to `q` in the first sixth, stays at `q` up to one
  // half, falls back until two thirds and rests at `p` after that.
  if (t < 1.0f / 6) {
    return p + (q - p) * 6 * t;
  }
  if (t < 0.5f) {
    return q;
  }
  if (t < 2.0f / 3) {
    return p + (q - p) * (2.0f / 3 - t) * 6;
  }
  return p;
}

void from_hsl(float h, float s, float l, float& r, float& g, float& b) {
  if (s <= 0) {
    r = g = b = l;
    return;
  }
  // `q` is the largest channel and `p` the smallest, with the lightness midway between them. For h
  // = 1/12, s = 1 and l = 0.5, q is 1 and p is 0, and the channels come out as (1, 0.5, 0), the
  // pixel that hsl_of turns into these numbers.
  const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
  const float p = 2 * l - q;
  r = hue_channel(p, q, h + 1.0f / 3);
  g = hue_channel(p, q, h);
  b = hue_channel(p, q, h - 1.0f / 3);
}

// Colour and Value modes, on three or four channels in 0..1 (alpha of the base stays).
void non_separable(BlendMode mode, const float* t, const float* base, float* out) {
  if (mode == BlendMode::Color) {
    float h = 0, s = 0, unused = 0, l_base = 0;
    hsl_of(t[2], t[1], t[0], h, s, unused);
    // Just the base's lightness is wanted. Hue and saturation both land in `unused`, which is
    // harmless because hsl_of computes the lightness separately from them.
    hsl_of(base[2], base[1], base[0], unused, unused, l_base);
    from_hsl(h, s, l_base, out[2], out[1], out[0]);
    return;
  }
  // Value: the base's hue and saturation with the top's HSV value.
  const float v_top = std::max({t[0], t[1], t[2]});
  const float v_base = std::max({base[0], base[1], base[2]});
  for (int c = 0; c < 3; ++c) {
    // One factor for all three channels keeps their ratios, and with them hue and saturation:
    // (0.2, 0.4, 0.5) under a top value of 1 becomes (0.4, 0.8, 1). A black base has no ratios to
    // keep and turns into a grey of the top's value.
    out[c] = v_base > 1e-6f ? base[c] * v_top / v_base : v_top;
  }
}

// The modes whose 8-bit values are plain integer arithmetic, for a row of `n` values in runs that
// the compiler vectorises; false for the others, which look up their table. Each gives the
// table's bytes: a product over 255 never lies within rounding of a half, so (x + 127) / 255
// rounds it as the float formula does. The sums stay below 2^16, so 16-bit lanes hold them.
bool blend_row_8u(BlendMode mode, const uchar* t, const uchar* b, uchar* o, int n) {
  // The largest sum is 255 * 255 + 127 = 65152, just within 16 bits. For 100 times 50 it gives
  // 5127 / 255 = 20, the rounded value of 19.6.
  auto over_255 = [](int x) {
    return static_cast<uchar>(static_cast<std::uint16_t>(x + 127) / 255);
  };
  switch (mode) {
    case BlendMode::Multiply:
      for (int i = 0; i < n; ++i) {
        o[i] = over_255(t[i] * b[i]);
      }
      return true;
    case BlendMode::Screen:
      for (int i = 0; i < n; ++i) {
        o[i] = static_cast<uchar>(255 - over_255((255 - t[i]) * (255 - b[i])));
      }
      return true;
    case BlendMode::Hardlight:
      for (int i = 0; i < n; ++i) {
        // 127 / 255 lies just below one half and 128 / 255 just above, so this test splits as the
        // float formula does. It also bounds the doubled product to 2 * 127 * 255 = 64770, which
        // still fits 16 bits with the 127 added.
        o[i] = t[i] <= 127 ? over_255(2 * t[i] * b[i])
                           : static_cast<uchar>(255 - over_255(2 * (255 - t[i]) * (255 - b[i])));
      }
      return true;
    case BlendMode::Addition:
      for (int i = 0; i < n; ++i) {
        o[i] = static_cast<uchar>(std::min(t[i] + b[i], 255));
      }
      return true;
    case BlendMode::GrainMerge:
      for (int i = 0; i < n; ++i) {
        // The sum is formed in int and clipped after the 128 is taken off: 200 and 100 give 172,
        // though the plain sum is beyond a byte.
        o[i] = static_cast<uchar>(std::clamp(t[i] + b[i] - 128, 0, 255));
      }
      return true;
    case BlendMode::Difference:
      for (int i = 0; i < n; ++i) {
        o[i] = static_cast<uchar>(std::abs(t[i] - b[i]));
      }
      return true;
    case BlendMode::Darken:
      for (int i = 0; i < n; ++i) {
        o[i] = std::min(t[i], b[i]);
      }
      return true;
    case BlendMode::Lighten:
      for (int i = 0; i < n; ++i) {
        o[i] = std::max(t[i], b[i]);
      }
      return true;
    // Of the separable modes, Overlay, Softlight, Burn and Dodge end up here and go through the
    // table.
    default:
      return false;
  }
}

}  // namespace

cv::Mat blend(const cv::Mat& top, const cv::Mat& base, BlendMode mode) {
  CV_Assert(top.size() == base.size() && top.type() == base.type());
  cv::Mat out(base.size(), base.type());
  const int channels = base.channels();
  const int colour_channels = std::min(channels, 3);
  if (base.depth() == CV_8U && is_separable(mode)) {
    // Fetched before the parallel loop, so the rows find a finished table and merely read it.
    const uchar* table = table_of(mode).data();
    cv::parallel_for_(cv::Range(0, base.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        const uchar* t = top.ptr<uchar>(y);
        const uchar* b = base.ptr<uchar>(y);
        uchar* o = out.ptr<uchar>(y);
        // Without alpha a row is one flat run of cols * channels values. With four channels such a
        // run would blend the alpha too, so those pixels are handled one by one below.
        if (channels != 4) {
          if (!blend_row_8u(mode, t, b, o, base.cols * channels)) {
            for (int x = 0; x < base.cols * channels; ++x) {
              o[x] = table[t[x] * 256 + b[x]];
            }
          }
          continue;
        }
        // The base's alpha stays.
        for (int x = 0; x < base.cols * 4; x += 4) {
          o[x] = table[t[x] * 256 + b[x]];
          o[x + 1] = table[t[x + 1] * 256 + b[x + 1]];
          o[x + 2] = table[t[x + 2] * 256 + b[x + 2]];
          o[x + 3] = b[x + 3];
        }
      }
    });
    return out;
  }
  cv::Mat tf, bf;
  const double unit = unit_of_depth(base.depth());
  top.convertTo(tf, CV_32F, 1.0 / unit);
  base.convertTo(bf, CV_32F, 1.0 / unit);
  cv::Mat of(base.size(), CV_MAKETYPE(CV_32F, channels));
  cv::parallel_for_(cv::Range(0, base.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* t = tf.ptr<float>(y);
      const float* b = bf.ptr<float>(y);
      float* o = of.ptr<float>(y);
      for (int x = 0; x < base.cols; ++x, t += channels, b += channels, o += channels) {
        // The non-separable modes need blue, green and red together. Pictures with fewer channels
        // take the other branch, where separable returns the base.
        if (channels >= 3 && !is_separable(mode)) {
          non_separable(mode, t, b, o);
        } else {
          for (int c = 0; c < colour_channels; ++c) {
            o[c] = separable(mode, t[c], b[c]);
          }
        }
        if (channels == 4) {
          o[3] = b[3];
        } else if (channels == 1 && !is_separable(mode)) {
          // A grey pixel is its own value and lightness, so Value takes the top and Color keeps
          // the base.
          o[0] = mode == BlendMode::Value ? t[0] : b[0];
        }
      }
    }
  });
  if (base.depth() == CV_8U) {
    // convertTo rounds and saturates, which is where float results outside 0..1 are clipped for
    // 8-bit pictures.
    of.convertTo(out, base.type(), unit);
    return out;
  }
  return of;
}

void spread_weights(const uchar* m, int m_channels, int cols, int channels, uchar* out) {
  for (int x = 0; x < cols; ++x, out += channels) {
    // The first channel of the mask is the weight of the whole pixel; any others are skipped.
    // `out` has to hold cols * channels bytes.
    const uchar w = m[x * m_channels];
    if (channels == 3) {  // the usual case, written out so that it needs no call a pixel
      out[0] = w;
      out[1] = w;
      out[2] = w;
    } else {
      for (int c = 0; c < channels; ++c) {
        out[c] = w;
      }
    }
  }
}

void mix_values(const uchar* a, const uchar* b, const uchar* m, int n, uchar* out) {
  // A weight for every value: one flat run that the compiler vectorises. The sum stays below
  // 2^16, so 16-bit lanes hold it; at 255 and 0 it gives `b` and `a` exactly.
  for (int i = 0; i < n; ++i) {
    // The added 127 turns the truncating division into rounding. For a = 10, b = 200 and m = 64
    // the sum is 1910 + 12800 + 127 = 14837, which gives 58.
    const auto sum = static_cast<std::uint16_t>(a[i] * (255 - m[i]) + b[i] * m[i] + 127);
    out[i] = static_cast<uchar>(sum / 255);
  }
}

cv::Mat mix(const cv::Mat& a, const cv::Mat& b, const cv::Mat& m) {
  CV_Assert(a.size() == b.size() && a.type() == b.type() && m.size() == a.size());
  const int channels = a.channels();
  // A mask with as many channels as the pictures weighs each channel separately; another mask
  // weighs the whole pixel by its first channel.
  const bool per_channel = m.channels() == channels && channels > 1;
  cv::Mat out(a.size(), a.type());
  if (a.depth() == CV_8U && m.depth() == CV_8U) {
    cv::parallel_for_(cv::Range(0, a.rows), [&](const cv::Range& rows) {
      // A mask of another channel count weighs a pixel by its first channel: that weight is
      // spread to the pixel's channels first, so that every mask takes the same flat run.
      std::vector<uchar> spread;
      for (int y = rows.start; y < rows.end; ++y) {
        const uchar* pa = a.ptr<uchar>(y);
        const uchar* pb = b.ptr<uchar>(y);
        const uchar* pm = m.ptr<uchar>(y);
        uchar* o = out.ptr<uchar>(y);
        if (m.channels() != channels) {
          // The buffer belongs to one range of rows, so threads do not share it, and resize
          // allocates at the first row alone.
          spread.resize(static_cast<std::size_t>(a.cols) * channels);
          spread_weights(pm, m.channels(), a.cols, channels, spread.data());
          pm = spread.data();
        }
        mix_values(pa, pb, pm, a.cols * channels, o);
      }
    });
    return out;
  }
  cv::Mat af, bf, mf;
  a.convertTo(af, CV_32F);
  b.convertTo(bf, CV_32F);
  // Only the mask is scaled, by the unit of its own depth. `a` and `b` stay in their own units,
  // which a weighted mean does not depend on.
  m.convertTo(mf, CV_32F, 1.0 / unit_of_depth(m.depth()));
  cv::Mat of(a.size(), CV_MAKETYPE(CV_32F, channels));
  cv::parallel_for_(cv::Range(0, a.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* pa = af.ptr<float>(y);
      const float* pb = bf.ptr<float>(y);
      const float* pm = mf.ptr<float>(y);
      float* o = of.ptr<float>(y);
      for (int x = 0; x < a.cols; ++x) {
        for (int c = 0; c < channels; ++c) {
          // The clamp keeps a float mask outside 0..1 from pushing the result beyond `a` or `b`.
          const float w =
              std::clamp(per_channel ? pm[x * channels + c] : pm[x * m.channels()], 0.0f, 1.0f);
          const int i = x * channels + c;
          o[i] = pa[i] + (pb[i] - pa[i]) * w;
        }
      }
    }
  });
  of.convertTo(out, a.type());
  return out;
}

cv::Mat over(const cv::Mat& top, const cv::Mat& bottom) {
  CV_Assert(top.channels() == 4 && top.size() == bottom.size());
  if (bottom.type() == CV_8UC3) {
    cv::Mat out(bottom.size(), CV_8UC3);
    cv::parallel_for_(cv::Range(0, top.rows), [&](const cv::Range& rows) {
      // A float top's rows are rounded one at a time: no 8-bit copy of the whole.
      cv::Mat rounded;
      for (int y = rows.start; y < rows.end; ++y) {
        const uchar* t = top.ptr<uchar>(y);
        if (top.depth() != CV_8U) {
          // The conversion rounds and saturates to 0..255, so a float top counts in the same
          // levels as an 8-bit one here.
          top.row(y).convertTo(rounded, CV_8UC4);
          t = rounded.ptr<uchar>();
        }
        const uchar* b = bottom.ptr<uchar>(y);
        uchar* o = out.ptr<uchar>(y);
        for (int x = 0; x < top.cols; ++x, t += 4, b += 3, o += 3) {
          const int a = t[3];
          for (int c = 0; c < 3; ++c) {
            // The top's colour is not premultiplied, so it is weighed by its alpha here. Alpha 255
            // gives the top exactly and 0 the bottom, with the same rounding as mix_values.
            o[c] = static_cast<uchar>((t[c] * a + b[c] * (255 - a) + 127) / 255);
          }
        }
      }
    });
    return out;
  }
  std::vector<cv::Mat> planes;
  cv::split(top, planes);
  cv::Mat alpha = planes[3];
  // With the alpha taken out, the merge gives three plain colour channels.
  planes.pop_back();
  cv::Mat colour;
  cv::merge(planes, colour);
  // Alpha is 0..255 at any depth (an added alpha is 255 in float pictures as well).
  if (alpha.depth() != CV_8U) {
    alpha.convertTo(alpha, CV_32F, 1.0 / 255);
  }
  // mix insists on two pictures of one type, so the colour is first brought to the kind of the
  // bottom.
  return mix(bottom, as_kind(colour, bottom.channels(), bottom.depth()), alpha);
}

// Keeps a running weighted mean in `dst`, with the weight so far in `weight`, which the caller
// carries from one call to the next. Take a pixel at 100 with weight 1: laying 200 with a full
// mask gives 150 at weight 2, and laying 60 after that gives 120 at weight 3, the mean of all
// three.
void lay_weighted(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask, cv::Mat& weight) {
  CV_Assert(src.size() == dst.size() && mask.size() == dst.size() && weight.size() == dst.size());
  CV_Assert(src.type() == dst.type() && mask.type() == CV_8UC1 && weight.type() == CV_32FC1);
  const int channels = dst.channels();
  cv::Mat sf, df;
  src.convertTo(sf, CV_32F);
  dst.convertTo(df, CV_32F);
  cv::parallel_for_(cv::Range(0, dst.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const float* s = sf.ptr<float>(y);
      float* d = df.ptr<float>(y);
      const uchar* m = mask.ptr<uchar>(y);
      float* w = weight.ptr<float>(y);
      for (int x = 0; x < dst.cols; ++x) {
        const float mx = m[x] / 255.0f;
        const float total = w[x] + mx;
        // Nothing has been laid on this pixel yet and nothing is laid now, so it stays as it is
        // and 0 / 0 is avoided.
        if (total <= 0) {
          continue;
        }
        // At weight 0 the fraction is 1, so the first source laid on a pixel replaces whatever
        // `dst` held there.
        const float f = mx / total;
        for (int c = 0; c < channels; ++c) {
          d[x * channels + c] += (s[x * channels + c] - d[x * channels + c]) * f;
        }
        w[x] = total;
      }
    }
  });
  // Size and type already match, so the values go into the existing pixels of `dst`. An 8-bit
  // `dst` is rounded at every call.
  df.convertTo(dst, dst.type());
}

void ramp(cv::Mat& img, cv::Rect area, efx::Colour first, efx::Colour second, double angle) {
  // Just the pixels inside the picture are written, but the ramp is spanned over the full `area`,
  // so an area that sticks out keeps its colours in place.
  const cv::Rect clipped = area & cv::Rect(0, 0, img.cols, img.rows);
  if (clipped.empty()) {
    return;
  }
  const double rad = angle * CV_PI / 180;
  // (dx, dy) is the direction in which the ramp runs. At 180 degrees it points up, so the first
  // colour lies at the bottom.
  const double dx = std::sin(rad);  // 90 degrees: left to right
  const double dy = std::cos(rad);  // 0 degrees: top to bottom
  // The projections of the area's corners span the ramp.
  double lo = 1e300, hi = -1e300;
  for (const cv::Point2d c :
       {cv::Point2d(0, 0), cv::Point2d(area.width - 1, 0), cv::Point2d(0, area.height - 1),
        cv::Point2d(area.width - 1, area.height - 1)}) {
    // The position along that direction. At 90 degrees, an area 101 wide runs from 0 to 100, and
    // column 50 lies halfway between the two colours.
    const double p = c.x * dx + c.y * dy;
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
  const double span = hi - lo;
  // In the channel order of the pixels, blue first.
  const double a[3] = {first.b, first.g, first.r};
  const double b[3] = {second.b, second.g, second.r};
  const int channels = img.channels();
  for (int y = clipped.y; y < clipped.y + clipped.height; ++y) {
    for (int x = clipped.x; x < clipped.x + clipped.width; ++x) {
      const double p = (x - area.x) * dx + (y - area.y) * dy;
      // An area of a single pixel has no span and takes the first colour. The clamp catches
      // rounding at the ends.
      const double t = span > 0 ? std::clamp((p - lo) / span, 0.0, 1.0) : 0.0;
      for (int c = 0; c < std::min(channels, 3); ++c) {
        // The ramp multiplies what the pixel holds, as a fraction of white.
        const double v = (a[c] + (b[c] - a[c]) * t) / 255.0;
        // The other branch writes through float pointers, so a picture that is not 8-bit has to be
        // 32-bit float. In 8 bits, a held 200 under a ramp level of 128 becomes 200 * 128 / 255,
        // rounded to 100.
        if (img.depth() == CV_8U) {
          uchar& held = img.ptr<uchar>(y)[x * channels + c];
          held = cv::saturate_cast<uchar>(std::lround(held * v));
        } else {
          float& held = img.ptr<float>(y)[x * channels + c];
          held = static_cast<float>(held * v);
        }
      }
    }
  }
}

}  // namespace host::pixels
