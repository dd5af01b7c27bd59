#include "host/pixels/morphology.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace host::pixels {

namespace {

// Discs up to this radius go to OpenCV's direct filter: the lines need a wider one to be round.
// Squares and crosses take it only at radius 1, where it is fastest; beyond, the lines below,
// whose cost does not grow with the radius.
constexpr int kDirectDiscUpTo = 3;

// `work(T{})` with T the element type of pictures of `depth`.
template <class Work>
void with_element(int depth, const Work& work) {
  switch (depth) {
    case CV_8U:
      return work(std::uint8_t{});
    case CV_8S:
      return work(std::int8_t{});
    case CV_16U:
      return work(std::uint16_t{});
    case CV_16S:
      return work(std::int16_t{});
    case CV_32S:
      return work(std::int32_t{});
    case CV_32F:
      return work(float{});
    default:
      return work(double{});
  }
}

// The value that no other beats: the lowest for a dilation, the highest for an erosion.
cv::Scalar identity_of(const cv::Mat& img, bool dilate) {
  double value = 0;
  with_element(img.depth(), [&](auto element) {
    using T = decltype(element);
    value = dilate ? static_cast<double>(std::numeric_limits<T>::lowest())
                   : static_cast<double>(std::numeric_limits<T>::max());
  });
  return cv::Scalar::all(value);
}

// Every value the largest (`Dilate`) or smallest of the 2 `k` + 1 along its column centred on
// it, clipped to the column, in place: van Herk and Gil-Werman's blocks of 2 `k` + 1, about
// three comparisons a value whatever `k`. A stripe of values at a time, every step along rows,
// so that the work is vectorised across the columns.
template <class T, bool Dilate>
void along_columns(cv::Mat& img, int k) {
  const T identity = Dilate ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
  const auto pick = [](T a, T b) { return Dilate ? std::max(a, b) : std::min(a, b); };
  constexpr int kStripe = 128;
  const int n = img.rows;
  const int width = img.cols * img.channels();
  const int w = 2 * k + 1;
  const int m = n + 2 * k;
  cv::parallel_for_(cv::Range(0, (width + kStripe - 1) / kStripe), [&](const cv::Range& stripes) {
    std::vector<T> ahead(static_cast<std::size_t>(m) * kStripe);
    std::vector<T> behind(ahead.size());
    const std::vector<T> blank(kStripe, identity);
    for (int stripe = stripes.start; stripe < stripes.end; ++stripe) {
      const int x0 = stripe * kStripe;
      const int len = std::min(width, x0 + kStripe) - x0;
      // Row j of the column padded by k identities above and below.
      const auto padded = [&](int j) {
        return j < k || j >= n + k ? blank.data() : img.ptr<T>(j - k) + x0;
      };
      const auto at = [&](std::vector<T>& v, int j) {
        return v.data() + static_cast<std::size_t>(j) * kStripe;
      };
      for (int b = 0; b < m; b += w) {
        const int end = std::min(m, b + w);
        std::copy(padded(b), padded(b) + len, at(ahead, b));
        for (int j = b + 1; j < end; ++j) {
          const T* in = padded(j);
          const T* last = at(ahead, j - 1);
          T* out = at(ahead, j);
          for (int x = 0; x < len; ++x) {
            out[x] = pick(last[x], in[x]);
          }
        }
        std::copy(padded(end - 1), padded(end - 1) + len, at(behind, end - 1));
        for (int j = end - 1; j-- > b;) {
          const T* in = padded(j);
          const T* next = at(behind, j + 1);
          T* out = at(behind, j);
          for (int x = 0; x < len; ++x) {
            out[x] = pick(next[x], in[x]);
          }
        }
      }
      for (int y = 0; y < n; ++y) {
        T* row = img.ptr<T>(y) + x0;
        const T* from = at(behind, y);
        const T* to = at(ahead, y + 2 * k);
        for (int x = 0; x < len; ++x) {
          row[x] = pick(from[x], to[x]);
        }
      }
    }
  });
}

void along_columns(cv::Mat& img, int k, bool dilate) {
  with_element(img.depth(), [&](auto element) {
    using T = decltype(element);
    if (dilate) {
      along_columns<T, true>(img, k);
    } else {
      along_columns<T, false>(img, k);
    }
  });
}

// Along the rows: the columns' pass on the transposed picture.
void along_rows(cv::Mat& img, int k, bool dilate) {
  cv::Mat t;
  cv::transpose(img, t);
  along_columns(t, k, dilate);
  cv::transpose(t, img);
}

// Along the line of steps (`dx`, 1): the rows shifted by `dx` each against the last, so that
// the line becomes a column, padded with the identity, then shifted back.
void along_slant(cv::Mat& img, int dx, int k, bool dilate) {
  const int shift = std::abs(dx) * (img.rows - 1);
  cv::Mat skewed(img.rows, img.cols + shift, img.type(), identity_of(img, dilate));
  const auto offset = [&](int y) { return dx > 0 ? shift - dx * y : -dx * y; };
  for (int y = 0; y < img.rows; ++y) {
    img.row(y).copyTo(skewed.row(y).colRange(offset(y), offset(y) + img.cols));
  }
  along_columns(skewed, k, dilate);
  for (int y = 0; y < img.rows; ++y) {
    skewed.row(y).colRange(offset(y), offset(y) + img.cols).copyTo(img.row(y));
  }
}

// Along the line of steps `d`, in place.
void along_line(cv::Mat& img, cv::Point d, int k, bool dilate) {
  if (d.y == 0) {
    along_rows(img, k, dilate);
  } else if (d.x == 0) {
    along_columns(img, k, dilate);
  } else if (d.y == 1) {
    along_slant(img, d.x, k, dilate);
  } else {
    // Steps (dx, 2) keep to the even or the odd rows, where they are steps (dx, 1).
    for (int parity = 0; parity < 2 && parity < img.rows; ++parity) {
      cv::Mat rows((img.rows - parity + 1) / 2, img.cols, img.type());
      for (int y = 0; y < rows.rows; ++y) {
        img.row(2 * y + parity).copyTo(rows.row(y));
      }
      along_slant(rows, d.x, k, dilate);
      for (int y = 0; y < rows.rows; ++y) {
        rows.row(y).copyTo(img.row(2 * y + parity));
      }
    }
  }
}

// A line of steps `d` and half-length `k`.
struct Line {
  cv::Point d;
  int k;
};

// The lines whose sum is the tool. A disc's stand-in reaches exactly the radius along the axes:
// from radius 8 a sixteen-sided polygon within about 2 percent of it in every other direction,
// below that an octagon, as close as whole steps allow.
std::vector<Line> lines_of(ToolShape shape, int radius) {
  if (shape != ToolShape::disc) {
    return {{{1, 0}, radius}, {{0, 1}, radius}};
  }
  const int knight = radius < 8 ? 0 : static_cast<int>(std::lround(0.124 * radius));
  const int diagonal = static_cast<int>(std::lround((radius < 8 ? 0.2929 : 0.0325) * radius));
  const int axis = radius - 2 * diagonal - 6 * knight;
  return {{{1, 0}, axis},   {{0, 1}, axis},    {{1, 1}, diagonal}, {{-1, 1}, diagonal},
          {{2, 1}, knight}, {{-2, 1}, knight}, {{1, 2}, knight},   {{-1, 2}, knight}};
}

}  // namespace

cv::Mat morphology(const cv::Mat& src, ToolShape shape, int radius, bool dilate) {
  if (radius <= 0 || src.empty()) {
    return src.clone();
  }
  if (radius <= (shape == ToolShape::disc ? kDirectDiscUpTo : 1)) {
    static constexpr int kShapes[] = {cv::MORPH_RECT, cv::MORPH_CROSS, cv::MORPH_ELLIPSE};
    const cv::Mat tool = cv::getStructuringElement(kShapes[static_cast<int>(shape)],
                                                   cv::Size(2 * radius + 1, 2 * radius + 1));
    cv::Mat out;
    cv::morphologyEx(src, out, dilate ? cv::MORPH_DILATE : cv::MORPH_ERODE, tool, cv::Point(-1, -1),
                     1, cv::BORDER_REPLICATE);
    return out;
  }
  const std::vector<Line> lines = lines_of(shape, radius);
  if (shape == ToolShape::cross) {
    // The cross is the union of its two arms, not their sum.
    cv::Mat across = src.clone();
    cv::Mat down = src.clone();
    along_line(across, lines[0].d, lines[0].k, dilate);
    along_line(down, lines[1].d, lines[1].k, dilate);
    if (dilate) {
      cv::max(across, down, across);
    } else {
      cv::min(across, down, across);
    }
    return across;
  }
  cv::Mat work = src.clone();
  for (const Line& line : lines) {
    if (line.k > 0) {
      along_line(work, line.d, line.k, dilate);
    }
  }
  return work;
}

}  // namespace host::pixels
