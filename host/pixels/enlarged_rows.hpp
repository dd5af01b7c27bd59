// Rows of a float picture enlarged by bilinear interpolation, made one at a time as they are
// read, so that a large enlargement is never held whole.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace host::pixels {

// The bilinear enlargement of a CV_32F picture of size `from` to `to`, with `channels`
// channels, giving the same values as cv::resize with cv::INTER_LINEAR: pixel centres
// aligned, edges repeated.
class EnlargedRows {
 public:
  EnlargedRows(cv::Size from, cv::Size to, int channels);

  // The rows of one picture, for one thread: each source row is interpolated across once and
  // kept while the next rows of the output still need it.
  class Cache {
   public:
    explicit Cache(const EnlargedRows& map);
    // Row `y` of the enlargement of `src` (which has the size `from`); valid until the next
    // call. Rows are cheapest read in rising order.
    const float* row(const cv::Mat& src, int y);

   private:
    const float* across(const cv::Mat& src, int sy);
    const EnlargedRows& map_;
    std::vector<float> across_[2];
    int held_[2] = {-1, -1};
    int next_slot_ = 0;
    std::vector<float> out_;
  };

 private:
  int channels_;
  int source_rows_;
  std::vector<int> x_offset_;    // first source value of each output value
  std::vector<float> x_weight_;  // the weight of the second, next pixel's value
  std::vector<int> y_row_;       // first source row of each output row, before clamping
  std::vector<float> y_weight_;
};

}  // namespace host::pixels
