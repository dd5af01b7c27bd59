// Rows of a bilinear enlargement made one at a time agree to the bit with the whole picture
// enlarged by OpenCV, for any ratio, channel count and reading order.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/enlarged_rows.hpp"

namespace {

using host::pixels::EnlargedRows;

cv::Mat noise(cv::Size size, int channels) {
  cv::Mat out(size, CV_32FC(channels));
  cv::RNG rng(7);
  rng.fill(out, cv::RNG::UNIFORM, -300.0, 300.0);
  return out;
}

TEST(EnlargedRows, MatchResizeBitForBit) {
  const struct {
    cv::Size from, to;
    int channels;
  } cases[] = {
      {{5, 4}, {10, 8}, 1},   // doubled
      {{7, 3}, {23, 17}, 3},  // odd ratios, unequal each way
      {{1, 6}, {9, 13}, 3},   // a single column
      {{6, 1}, {11, 5}, 1},   // a single row
      {{8, 6}, {8, 6}, 3},    // the same size
      {{9, 5}, {16, 11}, 4},
  };
  for (const auto& c : cases) {
    const cv::Mat src = noise(c.from, c.channels);
    cv::Mat expected;
    cv::resize(src, expected, c.to, 0, 0, cv::INTER_LINEAR);
    const EnlargedRows map(c.from, c.to, c.channels);
    EnlargedRows::Cache rising(map), falling(map);
    const int n = c.to.width * c.channels;
    for (int y = 0; y < c.to.height; ++y) {
      const float* want = expected.ptr<float>(y);
      const float* up = rising.row(src, y);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(up[i], want[i]) << c.from << " to " << c.to << " row " << y << " value " << i;
      }
      // Read backwards the rows are made again, with the same values.
      const int back = c.to.height - 1 - y;
      const float* down = falling.row(src, back);
      const float* want_back = expected.ptr<float>(back);
      for (int i = 0; i < n; ++i) {
        ASSERT_EQ(down[i], want_back[i]) << c.from << " to " << c.to << " row " << back;
      }
    }
  }
}

}  // namespace
