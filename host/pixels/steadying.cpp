#include "host/pixels/steadying.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace host::pixels {

namespace {

// Dense inverse search (Kroeger et al., 2016): patches matched coarse to fine, then densified
// and refined variationally. On a 1920 x 1280 frame it takes a tenth of the time of the polynomial
// expansion method and tracks a slow pan more closely; its result does not depend on the number
// of threads. It needs frames of some size: smaller ones are matched with their edges repeated.
cv::Mat flow_between(const cv::Mat& from, const cv::Mat& to) {
  constexpr int kLeast = 32;
  const int right = std::max(0, kLeast - from.cols);
  const int bottom = std::max(0, kLeast - from.rows);
  cv::Mat a = from;
  cv::Mat b = to;
  if (right > 0 || bottom > 0) {
    cv::copyMakeBorder(from, a, 0, bottom, 0, right, cv::BORDER_REPLICATE);
    cv::copyMakeBorder(to, b, 0, bottom, 0, right, cv::BORDER_REPLICATE);
  }
  cv::Mat flow;
  cv::DISOpticalFlow::create(cv::DISOpticalFlow::PRESET_MEDIUM)->calc(a, b, flow);
  if (right == 0 && bottom == 0) {
    return flow;
  }
  return flow(cv::Rect(0, 0, from.cols, from.rows)).clone();
}

}  // namespace

cv::Mat steadied(const cv::Mat& prev_grey, const cv::Mat& curr_grey, const cv::Mat& prev_styled,
                 const cv::Mat& curr, double tolerance) {
  // Where each pixel of the current frame was in the previous one, and back again.
  const cv::Mat forward = flow_between(curr_grey, prev_grey);
  cv::Mat backward = flow_between(prev_grey, curr_grey);
  cv::Mat map(curr.size(), CV_32FC2);
  cv::parallel_for_(cv::Range(0, curr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const auto* f = forward.ptr<cv::Point2f>(y);
      auto* m = map.ptr<cv::Point2f>(y);
      for (int x = 0; x < curr.cols; ++x) {
        m[x] = {static_cast<float>(x) + f[x].x, static_cast<float>(y) + f[x].y};
      }
    }
  });
  cv::Mat carried, returned;
  cv::remap(prev_styled, carried, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::remap(backward, returned, map, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  backward.release();
  map.release();
  const float tau2 = static_cast<float>(2 * tolerance * tolerance + 1e-6);
  cv::Mat out = curr.clone();
  cv::parallel_for_(cv::Range(0, curr.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < curr.cols; ++x) {
        const cv::Point2f f = forward.at<cv::Point2f>(y, x);
        const cv::Point2f b = returned.at<cv::Point2f>(y, x);
        // Forwards and back should cancel; an occlusion or a wrong match does not.
        const float miss = std::hypot(f.x + b.x, f.y + b.y);
        const float trust = std::exp(-miss * miss / (1 + 0.05f * (f.x * f.x + f.y * f.y)));
        const cv::Vec3b& c = curr.at<cv::Vec3b>(y, x);
        const cv::Vec3b& p = carried.at<cv::Vec3b>(y, x);
        float d[3];
        float m = 0;
        for (int k = 0; k < 3; ++k) {
          d[k] = static_cast<float>(p[k]) - static_cast<float>(c[k]);
          m += d[k] * d[k];
        }
        m /= 3;
        const float w = trust * std::exp(-m / tau2);
        cv::Vec3b& o = out.at<cv::Vec3b>(y, x);
        for (int k = 0; k < 3; ++k) {
          o[k] = cv::saturate_cast<uchar>(c[k] + w * d[k]);
        }
      }
    }
  });
  return out;
}

}  // namespace host::pixels
