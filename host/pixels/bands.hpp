// Work on horizontal bands of a picture's rows, in parallel.
#pragma once

#include <algorithm>
#include <opencv2/core.hpp>

namespace host::pixels {

// Runs `work(rows)` on bands of `rows` rows in parallel: bands of at least 64 rows, a few for
// each thread.
template <class Work>
void for_bands(int rows, const Work& work) {
  const int bands = std::clamp(rows / 64, 1, 4 * std::max(1, cv::getNumThreads()));
  cv::parallel_for_(cv::Range(0, bands), [&](const cv::Range& range) {
    for (int band = range.start; band < range.end; ++band) {
      work(cv::Range(rows * band / bands, rows * (band + 1) / bands));
    }
  });
}

// Runs a neighbourhood filter `filter(in, part)` on bands of `src` into the same rows of `out`.
// A band is a view into the whole picture, so the filter reads its true neighbours across band
// edges and mirrors only at the picture's edges: the output is the same as in one piece.
template <class Filter>
void in_bands(const cv::Mat& src, cv::Mat& out, const Filter& filter) {
  for_bands(src.rows, [&](const cv::Range& rows) {
    cv::Mat part = out.rowRange(rows);
    filter(src.rowRange(rows), part);
  });
}

// The same into a new picture of the kind of `src`.
template <class Filter>
cv::Mat in_bands(const cv::Mat& src, const Filter& filter) {
  cv::Mat out(src.size(), src.type());
  in_bands(src, out, filter);
  return out;
}

}  // namespace host::pixels
