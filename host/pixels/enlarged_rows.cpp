#include "host/pixels/enlarged_rows.hpp"

#include <algorithm>
#include <cmath>

namespace host::pixels {

EnlargedRows::EnlargedRows(cv::Size from, cv::Size to, int channels)
    : channels_(channels), source_rows_(from.height) {
  // The coefficients are worked out in the same precision and order as cv::resize does, so
  // that the values agree to the bit: the position in double, its fraction in float.
  const double scale_x = 1.0 / (static_cast<double>(to.width) / from.width);
  const double scale_y = 1.0 / (static_cast<double>(to.height) / from.height);
  x_offset_.resize(static_cast<std::size_t>(to.width) * channels);
  x_weight_.resize(static_cast<std::size_t>(to.width) * channels);
  for (int dx = 0; dx < to.width; ++dx) {
    float fx = static_cast<float>((dx + 0.5) * scale_x - 0.5);
    int sx = cvFloor(fx);
    fx -= static_cast<float>(sx);
    // Beyond the edges the edge pixel is taken alone.
    if (sx < 0) {
      fx = 0;
      sx = 0;
    }
    if (sx >= from.width - 1) {
      fx = 0;
      sx = from.width - 1;
    }
    for (int k = 0; k < channels; ++k) {
      x_offset_[dx * channels + k] = sx * channels + k;
      x_weight_[dx * channels + k] = fx;
    }
  }
  y_row_.resize(to.height);
  y_weight_.resize(to.height);
  for (int dy = 0; dy < to.height; ++dy) {
    float fy = static_cast<float>((dy + 0.5) * scale_y - 0.5);
    const int sy = cvFloor(fy);
    fy -= static_cast<float>(sy);
    // Rows beyond the edges are clamped, their weights kept.
    y_row_[dy] = sy;
    y_weight_[dy] = fy;
  }
}

EnlargedRows::Cache::Cache(const EnlargedRows& map) : map_(map), out_(map.x_offset_.size()) {
  across_[0].resize(map.x_offset_.size());
  across_[1].resize(map.x_offset_.size());
}

const float* EnlargedRows::Cache::across(const cv::Mat& src, int sy) {
  sy = std::clamp(sy, 0, map_.source_rows_ - 1);
  for (int slot = 0; slot < 2; ++slot) {
    if (held_[slot] == sy) {
      return across_[slot].data();
    }
  }
  // Replace the row that was not used last.
  const int slot = next_slot_;
  next_slot_ = 1 - next_slot_;
  held_[slot] = sy;
  const float* s = src.ptr<float>(sy);
  const int last = src.cols * map_.channels_ - map_.channels_;
  float* d = across_[slot].data();
  const int n = static_cast<int>(map_.x_offset_.size());
  for (int i = 0; i < n; ++i) {
    const int at = map_.x_offset_[i];
    const float fx = map_.x_weight_[i];
    if (at >= last) {
      d[i] = s[at];  // the right edge, alone
    } else {
      d[i] = s[at] * (1.f - fx) + s[at + map_.channels_] * fx;
    }
  }
  return d;
}

const float* EnlargedRows::Cache::row(const cv::Mat& src, int y) {
  const int sy = map_.y_row_[y];
  const float fy = map_.y_weight_[y];
  const float* first = across(src, sy);
  // The first row is kept from being replaced while the second is made.
  next_slot_ = first == across_[0].data() ? 1 : 0;
  const float* second = across(src, sy + 1);
  const float b0 = 1.f - fy, b1 = fy;
  const int n = static_cast<int>(out_.size());
  for (int i = 0; i < n; ++i) {
    out_[i] = first[i] * b0 + second[i] * b1;
  }
  return out_.data();
}

}  // namespace host::pixels
