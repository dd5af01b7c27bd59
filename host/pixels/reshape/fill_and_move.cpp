#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/reshape/reshape.hpp"

namespace host::pixels {

namespace {

cv::Mat colour_8bit(const cv::Mat& src) {
  cv::Mat scaled = src;
  if (src.depth() != CV_8U) {
    src.convertTo(scaled, CV_MAKETYPE(CV_8U, src.channels()), 255.0 / unit_of(src));
  }
  return as_kind(scaled, 3, CV_8U);
}

cv::Mat binary(const cv::Mat& mask, cv::Size size) {
  return fitted(as_kind(mask, 1, CV_8U), size) > 127;
}

}  // namespace

namespace {

// The holes of `picture` (where `known` is 0) filled smoothly from everything around them:
// known pixels averaged down a pyramid until the holes close, then pulled back up, each level
// keeping what it knows and taking the coarser level's colour where it knows nothing.
// `known` is 0 or 255, so the full-size level keeps the picture where it is known and takes the
// enlarged coarser level elsewhere: it needs no float sums of its own, only the first level down
// does, which keeps a 4000 x 3000 photo's fill to a few hundred megabytes.
cv::Mat pulled_up(const cv::Mat& picture, const cv::Mat& known) {
  std::vector<cv::Mat> sums(1);
  std::vector<cv::Mat> weights(1);
  {
    cv::Mat masked = cv::Mat::zeros(picture.size(), CV_8UC3);
    picture.copyTo(masked, known);
    cv::Mat colour;
    masked.convertTo(colour, CV_32FC3);
    masked.release();
    cv::pyrDown(colour, sums[0]);
    cv::Mat weight;
    known.convertTo(weight, CV_32F, 1.0 / 255);
    cv::pyrDown(weight, weight);
    cv::merge(std::vector<cv::Mat>{weight, weight, weight}, weights[0]);
  }
  while (std::min(sums.back().cols, sums.back().rows) > 2) {
    cv::Mat s, w;
    cv::pyrDown(sums.back(), s);
    cv::pyrDown(weights.back(), w);
    sums.push_back(s);
    weights.push_back(w);
  }
  cv::Mat filled = sums.back() / cv::max(weights.back(), cv::Scalar::all(1e-6));
  for (int k = static_cast<int>(sums.size()) - 2; k >= 0; --k) {
    cv::Mat coarse;
    cv::pyrUp(filled, coarse, sums[k].size());
    const cv::Mat own = sums[k] / cv::max(weights[k], cv::Scalar::all(1e-6));
    const cv::Mat trust = cv::min(weights[k] * 2, cv::Scalar::all(1.0));
    filled = own.mul(trust) + coarse.mul(cv::Scalar::all(1.0) - trust);
  }
  sums.clear();
  weights.clear();
  cv::Mat coarse;
  cv::pyrUp(filled, coarse, picture.size());
  filled.release();
  cv::Mat out;
  coarse.convertTo(out, CV_8UC3);
  picture.copyTo(out, known);
  return out;
}

}  // namespace

namespace {

// `picture` where `marked` is 255 filled in from around it, reading `radius` pixels around each
// filled pixel. Deep inside, a smooth pull-up of the surroundings, or with `textured` the
// surroundings' own patches laid over it.
cv::Mat filled_in(const cv::Mat& picture, const cv::Mat& marked, double radius, bool textured) {
  const double r = std::clamp(radius, 1.0, 50.0);
  // Near the edge of the area, fast marching continues the surroundings' lines inward. It runs
  // at a working size of at most 720 pixels a side, where its cost stays small; the fill is
  // smooth, so nothing is lost by enlarging it.
  const double shrink = std::min(1.0, 720.0 / std::max(picture.cols, picture.rows));
  cv::Mat marching;
  if (shrink < 1.0) {
    const cv::Mat small_picture = scaled(picture, shrink, cv::INTER_AREA);
    cv::Mat small_mask, small_fill;
    cv::resize(marked, small_mask, small_picture.size(), 0, 0, cv::INTER_NEAREST);
    cv::dilate(small_mask, small_mask, cv::Mat());
    cv::inpaint(small_picture, small_mask, small_fill, std::max(1.0, r * shrink),
                cv::INPAINT_TELEA);
    cv::resize(small_fill, marching, picture.size(), 0, 0, cv::INTER_LINEAR);
  } else {
    cv::inpaint(picture, marked, marching, r, cv::INPAINT_TELEA);
  }
  // Deeper inside, where the marching's strokes would streak, a smooth pull-up of the
  // surroundings takes over.
  cv::Mat depth;
  cv::distanceTransform(marked, depth, cv::DIST_L2, 3);
  cv::Mat filled = marching;
  // Patches take over closer to the edge than the smooth fill, which would blur what they bring.
  if (cv::countNonZero(depth > (textured ? 2 : 4) * r) > 0) {
    cv::Mat smooth = pulled_up(picture, ~marked);
    if (textured) {
      smooth = patch_filled(picture, marked, smooth);
    }
    const cv::Mat deep = cv::min(depth / ((textured ? 2 : 8) * r), 1.0);
    cv::blendLinear(smooth, marching, deep, 1.0 - deep, filled);
  }
  cv::Mat out = picture.clone();
  filled.copyTo(out, marked);
  return out;
}

}  // namespace

cv::Mat inpainted(const cv::Mat& src, const cv::Mat& mask, double radius) {
  const cv::Mat picture = colour_8bit(src);
  return filled_in(picture, binary(mask, picture.size()), radius, true);
}

cv::Mat grown_mask(const cv::Mat& mask, const cv::Mat& kernel) {
  // Each row of the kernel as a span of columns about the anchor.
  struct Span {
    int dy, left, right;
  };
  auto by_opencv = [&] {
    cv::Mat out;
    cv::dilate(mask, out, kernel);
    return out;
  };
  const cv::Mat ones = kernel != 0;
  const cv::Point anchor(kernel.cols / 2, kernel.rows / 2);
  std::vector<Span> spans;
  for (int i = 0; i < ones.rows; ++i) {
    const uchar* row = ones.ptr<uchar>(i);
    const uchar* first = std::find(row, row + ones.cols, 255);
    if (first == row + ones.cols) {
      continue;
    }
    const uchar* end = std::find(first, row + ones.cols, 0);
    if (std::find(end, row + ones.cols, 255) != row + ones.cols) {
      return by_opencv();
    }
    spans.push_back({i - anchor.y, static_cast<int>(first - row) - anchor.x,
                     static_cast<int>(end - row) - 1 - anchor.x});
  }
  if (spans.empty()) {
    return by_opencv();
  }
  const int w = mask.cols, h = mask.rows;
  // Running counts of the set pixels along a row, from `pad` columns before it to `pad` after,
  // where nothing is set: a span's count is the difference of two of them.
  const int pad = kernel.cols;
  const int length = w + 2 * pad + 1;
  cv::Mat out(mask.size(), CV_8UC1);
  constexpr int kBand = 32;
  cv::parallel_for_(cv::Range(0, (h + kBand - 1) / kBand), [&](const cv::Range& bands) {
    std::vector<int> counts;
    for (int band = bands.start; band < bands.end; ++band) {
      const int top = band * kBand, bottom = std::min(h, top + kBand);
      // The mask's rows that the band's spans reach.
      const int from = std::max(0, top + spans.front().dy);
      const int to = std::min(h, bottom + spans.back().dy);
      counts.assign(static_cast<std::size_t>(std::max(0, to - from)) * length, 0);
      for (int y = from; y < to; ++y) {
        const uchar* m = mask.ptr<uchar>(y);
        int* c = counts.data() + static_cast<std::ptrdiff_t>(y - from) * length + pad;
        for (int x = 0; x < w; ++x) {
          c[x + 1] = c[x] + (m[x] != 0 ? 1 : 0);
        }
        std::fill(c + w + 1, c + w + pad + 1, c[w]);
      }
      for (int y = top; y < bottom; ++y) {
        uchar* o = out.ptr<uchar>(y);
        std::fill(o, o + w, 0);
        for (const Span& span : spans) {
          const int source = y + span.dy;
          if (source < from || source >= to) {
            continue;
          }
          const int* c = counts.data() + static_cast<std::ptrdiff_t>(source - from) * length + pad;
          const int* high = c + span.right + 1;
          const int* low = c + span.left;
          for (int x = 0; x < w; ++x) {
            o[x] |= high[x] != low[x] ? 255 : 0;
          }
        }
      }
    }
  });
  return out;
}

cv::Mat area_moved(const cv::Mat& src, const cv::Mat& mask, cv::Point2d shift, double zoom) {
  const cv::Mat marked = binary(mask, src.size());
  const cv::Rect box = cv::boundingRect(marked);
  if (box.empty()) {
    return src.clone();
  }
  // The picture without the area, then the area scaled about its box's centre and moved.
  const int margin = std::max(3, std::max(src.cols, src.rows) / 100) * 2 + 1;
  const cv::Mat grown =
      grown_mask(marked, cv::getStructuringElement(cv::MORPH_ELLIPSE, {margin, margin}));
  cv::Mat background = like(filled_in(colour_8bit(src), grown, 5, false), src);
  const double z = std::clamp(zoom, 0.01, 20.0);
  const cv::Point2d centre(box.x + box.width / 2.0, box.y + box.height / 2.0);
  const cv::Matx23d move(z, 0, centre.x * (1 - z) + shift.x, 0, z, centre.y * (1 - z) + shift.y);
  cv::Mat area, weight;
  cv::warpAffine(src, area, move, src.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  cv::Mat soft;
  cv::GaussianBlur(marked, soft, {0, 0}, 1.0);
  cv::warpAffine(soft, weight, move, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
  cv::Mat out;
  cv::blendLinear(area, background, as_kind(weight, 1, CV_32F) / 255.0,
                  1.0 - as_kind(weight, 1, CV_32F) / 255.0, out);
  return out;
}

}  // namespace host::pixels
