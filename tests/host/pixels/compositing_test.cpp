// The 8-bit blend modes against their formulas on 0..1, for every pair of values.
#include <gtest/gtest.h>

#include "host/pixels/blend.hpp"

namespace {

using efx::BlendMode;

TEST(Blend, EightBitModesAreTheirFloatFormulasRounded) {
  // Top t down the rows, base b across the columns, in three channels: each 8-bit value must be
  // the nearest one to the float result times 255.
  cv::Mat top(256, 256, CV_8UC3), base(256, 256, CV_8UC3);
  for (int t = 0; t < 256; ++t) {
    for (int b = 0; b < 256; ++b) {
      top.at<cv::Vec3b>(t, b) = cv::Vec3b::all(static_cast<uchar>(t));
      base.at<cv::Vec3b>(t, b) = cv::Vec3b::all(static_cast<uchar>(b));
    }
  }
  cv::Mat top_f, base_f;
  top.convertTo(top_f, CV_32F, 1.0 / 255);
  base.convertTo(base_f, CV_32F, 1.0 / 255);
  for (const BlendMode mode :
       {BlendMode::Multiply, BlendMode::Screen, BlendMode::Hardlight, BlendMode::Addition,
        BlendMode::GrainMerge, BlendMode::Difference, BlendMode::Darken, BlendMode::Lighten,
        BlendMode::Overlay, BlendMode::Dodge, BlendMode::Burn}) {
    SCOPED_TRACE(efx::name_of(mode));
    const cv::Mat eight = host::pixels::blend(top, base, mode);
    cv::Mat exact = host::pixels::blend(top_f, base_f, mode);
    exact = cv::min(cv::max(exact * 255, 0), 255);
    cv::Mat eight_f;
    eight.convertTo(eight_f, CV_32F);
    double worst = 0;
    cv::Point at;
    const cv::Mat error = cv::abs(eight_f - exact);
    cv::minMaxLoc(error.reshape(1), nullptr, &worst, nullptr, &at);
    EXPECT_LE(worst, 0.5 + 1e-3) << "top " << at.y << ", base " << at.x / 3;
  }
}

}  // namespace
