/*
 * Finds a face and warps pictures by asking, for each output pixel, where in the source to read.
 * The four functions share no state and leave `src` unchanged. `largest_face` answers in source
 * pixels, the coordinates in which `head_scaled` takes its ellipse. `head_scaled` and
 * `square_on_disc` fill a pair of coordinate maps in parallel by rows and hand them to
 * `cv::remap`, while `zoom_blurred` warps and averages its own float copy repeatedly.
 */
#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/reshape/reshape.hpp"

namespace host::pixels {

cv::Rect largest_face(const cv::Mat& src, cv::CascadeClassifier& faces, double step) {
  // Searched at a working size of at most 640 pixels a side, for speed.
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_8U, 255.0 / unit_of(src));
  const double shrink = std::min(1.0, 640.0 / std::max(src.cols, src.rows));
  if (shrink < 1.0) {
    grey = scaled(grey, shrink, cv::INTER_AREA);
  }
  cv::equalizeHist(grey, grey);
  std::vector<cv::Rect> found;
  // The smallest face tried is a twelfth of the working picture's shorter side: a 4000 x 3000
  // source is searched at 640 x 480, so from 40 pixels, which is 250 in the source.
  const int smallest = std::max(12, std::min(grey.cols, grey.rows) / 12);
  faces.detectMultiScale(grey, found, std::clamp(step, 1.01, 2.0), 4, 0, {smallest, smallest});
  if (found.empty()) {
    return {};
  }
  const cv::Rect best = *std::max_element(found.begin(), found.end(),
                                          [](auto& a, auto& b) { return a.area() < b.area(); });
  // Dividing by `shrink` takes the box from the working size back to source pixels.
  return {static_cast<int>(std::lround(best.x / shrink)),
          static_cast<int>(std::lround(best.y / shrink)),
          static_cast<int>(std::lround(best.width / shrink)),
          static_cast<int>(std::lround(best.height / shrink))};
}

cv::Mat head_scaled(const cv::Mat& src, const cv::Rect2d& head, double zoom) {
  const double z = std::clamp(zoom, 0.05, 20.0);
  const cv::Point2d centre(head.x + head.width / 2, head.y + head.height / 2);
  // Half axes of at least one pixel keep the divisions below finite for an empty `head`.
  const double a = std::max(head.width / 2, 1.0);
  const double b = std::max(head.height / 2, 1.0);
  // Inside the ellipse the head is scaled by z; over a band outside it the scale eases back to
  // 1. The band is wide enough that the map never folds back: for shrinking it grows with 1/z.
  const double band = std::max(1.0, 2 * (1 / z - 1));
  // In units of the ellipse's radii: a zoom of 0.5 gives a band of 2, so pixels out to three radii
  // move. From a zoom of 2/3 up, the band stays 1.
  const double reach = 1 + band;
  cv::Mat map_x(src.size(), CV_32F), map_y(src.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* mx = map_x.ptr<float>(y);
      float* my = map_y.ptr<float>(y);
      const double dy = y - centre.y;
      for (int x = 0; x < src.cols; ++x) {
        const double dx = x - centre.x;
        const double rho = std::sqrt((dx / a) * (dx / a) + (dy / b) * (dy / b));
        double scale = 1;
        if (rho < reach) {
          const double t = std::clamp((rho - 1) / band, 0.0, 1.0);
          const double ease = t * t * (3 - 2 * t);
          // The map runs from output to source, hence 1/z: at zoom 2, a pixel 10 to the right of
          // the centre reads 5 to the right. At `reach` the ease is 1, so the scale joins the
          // untouched picture without a step.
          scale = (1 - ease) / z + ease;
        }
        mx[x] = static_cast<float>(centre.x + dx * scale);
        my[x] = static_cast<float>(centre.y + dy * scale);
      }
    }
  });
  cv::Mat out;
  cv::remap(src, out, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

cv::Mat square_on_disc(const cv::Mat& src, cv::Point2d centre, double radius,
                       const cv::Scalar& background) {
  const double side = std::min(src.cols, src.rows);
  const cv::Point2d square_centre(src.cols / 2.0, src.rows / 2.0);
  const double r = std::max(radius, 0.5);
  cv::Mat map_x(src.size(), CV_32F), map_y(src.size(), CV_32F), inside(src.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      float* mx = map_x.ptr<float>(y);
      float* my = map_y.ptr<float>(y);
      float* in = inside.ptr<float>(y);
      const double v = (y + 0.5 - centre.y) / r;
      for (int x = 0; x < src.cols; ++x) {
        const double u = (x + 0.5 - centre.x) / r;
        const double distance = std::sqrt(u * u + v * v);
        // Coverage of the pixel by the disc, a ramp one pixel wide: 0.5 on the rim, 1 half a pixel
        // inside it and 0 half a pixel outside.
        in[x] = static_cast<float>(std::clamp((1 - distance) * r + 0.5, 0.0, 1.0));
        // The inverse of the elliptical grid mapping, from the disc back to the square.
        const double cu = std::min(u, 1.0);
        const double cv_ = std::min(v, 1.0);
        const double s = 2 * std::sqrt(2.0);
        const double du = 2 + cu * cu - cv_ * cv_;
        const double dv = 2 - cu * cu + cv_ * cv_;
        // The rim's rightmost point (1, 0) gives (2.414 - 0.414) / 2 = 1, the square's right edge;
        // the rim's diagonal point (0.707, 0.707) gives its corner. There `du - s * cu` is 0, and
        // the `max` keeps rounding or points off the disc from taking the root of a negative.
        const double sx = 0.5 * std::sqrt(std::max(0.0, du + s * cu)) -
                          0.5 * std::sqrt(std::max(0.0, du - s * cu));
        const double sy = 0.5 * std::sqrt(std::max(0.0, dv + s * cv_)) -
                          0.5 * std::sqrt(std::max(0.0, dv - s * cv_));
        // The half pixel taken off here matches the one added to `x` and `y` above: positions are
        // measured at pixel centres, `remap` counts from the first one.
        mx[x] = static_cast<float>(square_centre.x + sx * side / 2 - 0.5);
        my[x] = static_cast<float>(square_centre.y + sy * side / 2 - 0.5);
      }
    }
  });
  cv::Mat picture = as_kind(src, 3, src.depth() == CV_8U ? CV_8U : CV_32F);
  cv::Mat mapped;
  cv::remap(picture, mapped, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::Scalar ground = background;
  // `background` is on a scale of 0 to 255, so a float picture gets 255 as 1.
  if (picture.depth() != CV_8U) {
    ground *= 1.0 / 255;
  }
  const cv::Mat flat(picture.size(), picture.type(), ground);
  cv::Mat out;
  cv::blendLinear(mapped, flat, inside, 1.0 - inside, out);
  return out;
}

cv::Mat zoom_blurred(const cv::Mat& src, cv::Point2d centre, double amount, int iterations) {
  cv::Mat f;
  // A separate float buffer, because the passes below overwrite it in place.
  src.convertTo(f, CV_MAKETYPE(CV_32F, src.channels()));
  const int n = std::clamp(iterations, 1, 10);
  const double spread = std::clamp(amount, 0.0, 1.0);
  // Each pass averages the picture with itself scaled towards the centre, doubling the samples;
  // the shifts double too, so that the samples end up evenly spaced over the spread.
  for (int k = 0; k < n; ++k) {
    // With a spread of 0.4 and three passes the shifts are 0.05, 0.1 and 0.2, whose combinations
    // give eight samples from 0 to about 0.35 of the distance.
    const double shift = spread * std::pow(2.0, k) / std::pow(2.0, n);
    const double s = 1 - shift;
    const cv::Matx23d towards(s, 0, centre.x * (1 - s), 0, s, centre.y * (1 - s));
    cv::Mat scaled;
    // With the inverse flag the matrix is taken as output to source, so each pixel reads nearer to
    // `centre`, which itself stays put.
    cv::warpAffine(f, scaled, towards, f.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    // The average, on all cores.
    cv::parallel_for_(cv::Range(0, f.rows), [&](const cv::Range& rows) {
      for (int y = rows.start; y < rows.end; ++y) {
        float* a = f.ptr<float>(y);
        const float* b = scaled.ptr<float>(y);
        for (int x = 0; x < f.cols * f.channels(); ++x) {
          a[x] = a[x] * 0.5f + b[x] * 0.5f;
        }
      }
    });
  }
  return f;
}

}  // namespace host::pixels
