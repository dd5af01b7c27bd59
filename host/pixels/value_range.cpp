/*
 * Judges a float picture's scale by its largest value over all channels together.
 */
#include "host/pixels/value_range.hpp"

namespace host::pixels {

double full_scale(const cv::Mat& m) {
  if (m.depth() == CV_8U) {
    return 255;
  }
  double high = 0;
  cv::minMaxLoc(m.reshape(1), nullptr, &high);
  return high > 1.5 ? 255 : 1;
}

}  // namespace host::pixels
