// Compositing of pictures: the blend modes, mixes through masks and alpha, weighted tiles.
#pragma once

#include <opencv2/core.hpp>

#include "efx/image_layer/types.hpp"

namespace host::pixels {

// `top` over `base` in `mode`, both of one kind and size; float pictures blend on 0..1.
// With t the top and b the base in 0..1: Overlay and Softlight b(b + 2t(1 - b)); Hardlight 2tb
// up to t = 1/2, else 1 - 2(1 - t)(1 - b); GrainMerge b + t - 128/255; Dodge b / (1 - t);
// Burn 1 - (1 - b) / t; Color the hue and saturation (HSL) of the top; Value its HSV value.
cv::Mat blend(const cv::Mat& top, const cv::Mat& base, efx::BlendMode mode);

// `b` where `m` is white, `a` where it is black: all of one size; `a` and `b` of one kind; `m`
// with one channel or as many as they have (weighing channel by channel).
cv::Mat mix(const cv::Mat& a, const cv::Mat& b, const cv::Mat& m);

// Spreads one row of 8-bit weights, the first channel of each of `cols` pixels of `m` (with
// `m_channels` channels), to `channels` values a pixel in `out`: a mask of any channel count
// then weighs a row value by value.
void spread_weights(const uchar* m, int m_channels, int cols, int channels, uchar* out);

// `n` 8-bit values of `a` mixed with those of `b` by the weights `m` (255 takes `b`), rounded,
// into `out`, which may be `a` or `b`.
void mix_values(const uchar* a, const uchar* b, const uchar* m, int n, uchar* out);

// `top`, with alpha in channel 3 (0..255 at either depth), over `bottom` (3 channels of the
// same depth and size). A float `top` over an 8-bit `bottom` is rounded to 8 bits first.
cv::Mat over(const cv::Mat& top, const cv::Mat& bottom);

// Mixes `src` into `dst` by `mask` (one channel, 0..255) relative to the weight laid so far:
// by m / (W + m), then W += m. All three of one size; `weight` is float.
void lay_weighted(const cv::Mat& src, cv::Mat& dst, const cv::Mat& mask, cv::Mat& weight);

// A linear ramp from `first` to `second` over `area` of `img`, at `angle` degrees (0 from top
// to bottom, 90 from left to right), multiplied into what `area` holds (as fractions of white):
// on white the end rows or columns take the end colours exactly, and ramps drawn across one
// another give their product.
void ramp(cv::Mat& img, cv::Rect area, efx::Colour first, efx::Colour second, double angle);

}  // namespace host::pixels
