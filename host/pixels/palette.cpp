/*
 * Picks a small set of colours for a picture and maps pictures onto such a set. `palette_of`
 * returns the picture's own colours when they are few enough, and otherwise the means of a median
 * cut made on the BGR values. `nearest_colours` compares in Lab instead, and does so once per cell
 * of a coarse colour grid, so that each pixel costs just a table lookup.
 */
#include "host/pixels/palette.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <unordered_set>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

// Packs the three bytes into 24 bits, a different number for each colour: (1, 2, 3) gives 1 + 512
// + 196608 = 197121.
std::uint32_t key(const cv::Vec3b& c) {
  return c[0] | (c[1] << 8) | (c[2] << 16);
}

// Splits the box with the widest channel range at that channel's median until there are
// `most` boxes; each box gives its mean colour.
std::vector<cv::Vec3b> median_cut(std::vector<cv::Vec3b> colours, int most) {
  // A half-open range of `colours`. The boxes always partition the vector, and a split reorders
  // entries inside its own box only, so the other ranges stay valid.
  struct Box {
    std::size_t begin, end;
  };
  const auto widest = [&](const Box& box) {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) {
        lo[c] = std::min<int>(lo[c], colours[i][c]);
        hi[c] = std::max<int>(hi[c], colours[i][c]);
      }
    }
    int channel = 0;
    for (int c = 1; c < 3; ++c) {
      if (hi[c] - lo[c] > hi[channel] - lo[channel]) {
        channel = c;
      }
    }
    return std::pair{channel, hi[channel] - lo[channel]};
  };
  std::vector<Box> boxes{{0, colours.size()}};
  while (static_cast<int>(boxes.size()) < most) {
    // The box to split: the one with the widest range, ties to the first.
    int chosen = -1;
    // Starting at 0 with a strict comparison leaves out boxes of a single repeated colour. When no
    // other box remains the loop ends, with fewer than `most` boxes.
    int range = 0;
    int channel = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) {
        continue;
      }
      const auto [c, r] = widest(boxes[b]);
      if (r > range) {
        chosen = static_cast<int>(b);
        range = r;
        channel = c;
      }
    }
    if (chosen < 0) {
      break;
    }
    Box& box = boxes[chosen];
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    // With at least two entries both halves are non-empty: five entries split into two and three.
    const auto middle = first + (last - first) / 2;
    std::nth_element(first, middle, last, [channel](const cv::Vec3b& a, const cv::Vec3b& b) {
      // The key breaks ties, so which colours land in each half does not depend on how
      // `nth_element` orders equal channel values.
      return a[channel] != b[channel] ? a[channel] < b[channel] : key(a) < key(b);
    });
    const std::size_t split = box.begin + static_cast<std::size_t>(middle - first);
    // This may reallocate `boxes` and leave `box` dangling, hence `split` is computed before it
    // and the box is reached by index after it.
    boxes.push_back({split, box.end});
    boxes[chosen].end = split;
  }
  std::vector<cv::Vec3b> out;
  for (const Box& box : boxes) {
    cv::Vec3d sum(0, 0, 0);
    for (std::size_t i = box.begin; i < box.end; ++i) {
      sum += cv::Vec3d(colours[i][0], colours[i][1], colours[i][2]);
    }
    const double n = static_cast<double>(box.end - box.begin);
    out.push_back({cv::saturate_cast<uchar>(sum[0] / n), cv::saturate_cast<uchar>(sum[1] / n),
                   cv::saturate_cast<uchar>(sum[2] / n)});
  }
  return out;
}

cv::Mat lab_of(const cv::Mat& colours8) {
  cv::Mat f, lab;
  // The float conversion to Lab expects BGR in 0..1, and it avoids the rounding of 8-bit Lab.
  colours8.convertTo(f, CV_32FC3, 1.0 / 255);
  cv::cvtColor(f, lab, cv::COLOR_BGR2Lab);
  return lab;
}

}  // namespace

std::vector<cv::Vec3b> palette_of(const cv::Mat& picture, int most) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  std::vector<cv::Vec3b> distinct;
  std::unordered_set<std::uint32_t> seen;
  std::vector<cv::Vec3b> all;
  all.reserve(colour.total());
  for (int y = 0; y < colour.rows; ++y) {
    const auto* row = colour.ptr<cv::Vec3b>(y);
    for (int x = 0; x < colour.cols; ++x) {
      all.push_back(row[x]);
      // The set stops growing at `most` + 1 entries, enough to know that there are too many
      // colours. `all` keeps repeats, so that frequent colours weigh more in the median cut.
      if (seen.size() <= static_cast<std::size_t>(most) && seen.insert(key(row[x])).second) {
        distinct.push_back(row[x]);
      }
    }
  }
  if (seen.size() <= static_cast<std::size_t>(most)) {
    return distinct;
  }
  return median_cut(std::move(all), most);
}

cv::Mat nearest_colours(const cv::Mat& img, const std::vector<cv::Vec3b>& palette) {
  const cv::Mat colour = as_kind(img, 3, CV_8U);
  // Without this, the lookup below would read entry 0 of an empty palette.
  if (palette.empty()) {
    return colour.clone();
  }
  const cv::Mat entries = lab_of(cv::Mat(palette, true).reshape(3, 1));
  // The grid: the centre of every cell of 4 x 4 x 4 levels, in Lab.
  constexpr int kCells = 64;
  cv::Mat grid(kCells * kCells, kCells, CV_8UC3);
  for (int b = 0; b < kCells; ++b) {
    for (int g = 0; g < kCells; ++g) {
      for (int r = 0; r < kCells; ++r) {
        // Blue and green choose the row, red the column. Cell 0 is represented by level 2, cell 63
        // by level 254.
        grid.at<cv::Vec3b>(b * kCells + g, r) = {static_cast<uchar>(4 * b + 2),
                                                 static_cast<uchar>(4 * g + 2),
                                                 static_cast<uchar>(4 * r + 2)};
      }
    }
  }
  const cv::Mat grid_lab = lab_of(grid);
  // Holds palette indices in 16 bits, so a palette may have at most 65536 entries.
  std::vector<std::uint16_t> nearest(static_cast<std::size_t>(kCells) * kCells * kCells);
  const auto* lab = entries.ptr<cv::Vec3f>(0);
  const int n = entries.cols;
  cv::parallel_for_(cv::Range(0, grid.rows), [&](const cv::Range& rows) {
    for (int row = rows.start; row < rows.end; ++row) {
      const auto* cell = grid_lab.ptr<cv::Vec3f>(row);
      for (int r = 0; r < kCells; ++r) {
        float best = std::numeric_limits<float>::max();
        int chosen = 0;
        for (int i = 0; i < n; ++i) {
          const cv::Vec3f d = cell[r] - lab[i];
          const float distance = d.dot(d);
          // Strict, so the earlier palette entry wins a tie.
          if (distance < best) {
            best = distance;
            chosen = i;
          }
        }
        nearest[static_cast<std::size_t>(row) * kCells + r] = static_cast<std::uint16_t>(chosen);
      }
    }
  });
  cv::Mat out(colour.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, colour.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const auto* in = colour.ptr<cv::Vec3b>(y);
      auto* o = out.ptr<cv::Vec3b>(y);
      for (int x = 0; x < colour.cols; ++x) {
        // Must match the order in which `nearest` was filled, b * 4096 + g * 64 + r: pixel (200,
        // 100, 50) lies in cell (50, 25, 12), index 206412. All 64 colours of a cell get the same
        // entry.
        const std::size_t cell = (static_cast<std::size_t>(in[x][0] >> 2) << 12) |
                                 (static_cast<std::size_t>(in[x][1] >> 2) << 6) |
                                 static_cast<std::size_t>(in[x][2] >> 2);
        o[x] = palette[nearest[cell]];
      }
    }
  });
  return out;
}

}  // namespace host::pixels
