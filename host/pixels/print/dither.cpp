/*
 * Turns a picture into black and full white by error diffusion, in one pass over a float copy that
 * holds both the finished pixels and the error still owed to later ones.
 */
#include "host/pixels/kinds.hpp"
#include "host/pixels/print/print.hpp"

namespace host::pixels {

cv::Mat atkinson(const cv::Mat& src, double level) {
  cv::Mat work;
  as_kind(src, 1, CV_32F).convertTo(work, CV_32F, 255.0 / unit_of(src));
  const float at = static_cast<float>(level);
  const int w = work.cols;
  const int h = work.rows;
  for (int y = 0; y < h; ++y) {
    float* row = work.ptr<float>(y);
    float* next = y + 1 < h ? work.ptr<float>(y + 1) : nullptr;
    float* after = y + 2 < h ? work.ptr<float>(y + 2) : nullptr;
    for (int x = 0; x < w; ++x) {
      const float old = row[x];
      const float chosen = old > at ? 255.0f : 0.0f;
      row[x] = chosen;
      // Up to six later neighbours get an eighth each, so at least a quarter of the error is
      // dropped: 100 at level 128 becomes 0, passes on 75 and loses 25.
      const float share = (old - chosen) / 8;
      if (x + 1 < w) {
        row[x + 1] += share;
      }
      if (x + 2 < w) {
        row[x + 2] += share;
      }
      if (next != nullptr) {
        if (x > 0) {
          next[x - 1] += share;
        }
        next[x] += share;
        if (x + 1 < w) {
          next[x + 1] += share;
        }
      }
      if (after != nullptr) {
        after[x] += share;
      }
    }
  }
  cv::Mat out;
  work.convertTo(out, CV_MAKETYPE(src.depth() == CV_8U ? CV_8U : CV_32F, 1), unit_of(src) / 255.0);
  return out;
}

}  // namespace host::pixels
