/*
 * Reduces the number of tones in a picture in two ways. `diffused` makes every colour channel 0 or
 * 255 and hands the rounding error on to pixels not yet visited, so it has to run in sequence.
 * `quantized` builds a palette from sampled pixels by `median_cut`, improves it in a few rounds
 * with `nearest`, and then paints in parallel through a lookup table. The first returns 8-bit
 * pixels and carries a source's alpha along; the second returns three 8-bit channels.
 */
#include "host/pixels/levels.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat diffused(const cv::Mat& src, double level) {
  const int channels = src.channels() == 4 ? 3 : src.channels();
  // The loop below stores errors in this picture, so it must own its pixels; otherwise the source
  // could change.
  cv::Mat picture = writable(as_kind(src, src.channels() == 1 ? 1 : 3, CV_32F));
  if (src.depth() != CV_8U) {
    // The curve and the threshold below work on 0..255.
    picture *= 255.0;
  }
  // The level's tone comes out as half dots: a power curve takes it to the middle first.
  const double gamma = std::log(0.5) / std::log(std::clamp(level, 1.0, 254.0) / 255.0);
  cv::pow(picture / 255.0, gamma, picture);
  picture *= 255.0;
  const float threshold = 127.5f;
  cv::Mat out(src.size(), CV_MAKETYPE(CV_8U, channels));
  // Serpentine order, so that the error doesn't drift one way; each channel on its own.
  for (int y = 0; y < picture.rows; ++y) {
    const bool forward = y % 2 == 0;
    float* row = picture.ptr<float>(y);
    float* below = y + 1 < picture.rows ? picture.ptr<float>(y + 1) : nullptr;
    uchar* o = out.ptr<uchar>(y);
    for (int i = 0; i < picture.cols; ++i) {
      // `ahead` and `behind` follow the walking direction, so the weights below mirror themselves
      // on odd rows.
      const int x = forward ? i : picture.cols - 1 - i;
      const int ahead = forward ? x + 1 : x - 1;
      const int behind = forward ? x - 1 : x + 1;
      for (int c = 0; c < channels; ++c) {
        const float old = row[x * channels + c];
        const float now = old >= threshold ? 255.0f : 0.0f;
        o[x * channels + c] = static_cast<uchar>(now);
        // Shared out as 7, 3, 5 and 1 sixteenths, the Floyd-Steinberg weights. An old value of 100
        // becomes 0, and its error of 100 sends 43.75 ahead and 18.75, 31.25 and 6.25 to the row
        // below. Shares that would fall outside the picture are dropped.
        const float error = old - now;
        if (ahead >= 0 && ahead < picture.cols) {
          row[ahead * channels + c] += error * 7 / 16;
        }
        if (below != nullptr) {
          if (behind >= 0 && behind < picture.cols) {
            below[behind * channels + c] += error * 3 / 16;
          }
          below[x * channels + c] += error * 5 / 16;
          if (ahead >= 0 && ahead < picture.cols) {
            below[ahead * channels + c] += error * 1 / 16;
          }
        }
      }
    }
  }
  if (src.channels() == 4) {
    cv::Mat alpha;
    // Alpha is taken from the source undithered, so soft edges stay soft.
    cv::extractChannel(as_kind(src, 4, CV_8U), alpha, 3);
    std::vector<cv::Mat> planes;
    cv::split(out, planes);
    planes.push_back(alpha);
    cv::merge(planes, out);
  }
  return out;
}

namespace {

using Colour3 = std::array<float, 3>;

// Left squared, as it is only compared.
float distance2(const Colour3& a, const cv::Vec3b& b) {
  const float d0 = a[0] - b[0], d1 = a[1] - b[1], d2 = a[2] - b[2];
  return d0 * d0 + d1 * d1 + d2 * d2;
}

// Median cut: the box with the widest channel range is split at its median until there are n.
std::vector<Colour3> median_cut(std::vector<cv::Vec3b> samples, int n) {
  struct Box {
    std::size_t begin, end;
  };
  std::vector<Box> boxes{{0, samples.size()}};
  const auto widest = [&](const Box& box, int& channel) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      int lo = 255, hi = 0;
      for (std::size_t i = box.begin; i < box.end; ++i) {
        lo = std::min<int>(lo, samples[i][c]);
        hi = std::max<int>(hi, samples[i][c]);
      }
      if (hi - lo > best) {
        best = hi - lo;
        channel = c;
      }
    }
    return best;
  };
  while (static_cast<int>(boxes.size()) < n) {
    int pick = -1, pick_channel = 0, pick_range = 0;
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      int channel = 0;
      // A box with one sample cannot be split and counts as range 0, which is never picked.
      const int range = boxes[b].end - boxes[b].begin > 1 ? widest(boxes[b], channel) : 0;
      // Strictly greater, so the earliest box wins a tie.
      if (range > pick_range) {
        pick = static_cast<int>(b);
        pick_channel = channel;
        pick_range = range;
      }
    }
    if (pick < 0) {
      break;  // every box is a single colour
    }
    // A copy, not a reference: `push_back` below may move the vector's storage.
    Box box = boxes[static_cast<std::size_t>(pick)];
    // A picked box holds at least two samples, so neither half is empty: five split into two and
    // three. `nth_element` orders only around this index, which is all the split needs.
    const std::size_t middle = box.begin + (box.end - box.begin) / 2;
    std::nth_element(
        samples.begin() + static_cast<std::ptrdiff_t>(box.begin),
        samples.begin() + static_cast<std::ptrdiff_t>(middle),
        samples.begin() + static_cast<std::ptrdiff_t>(box.end),
        [&](const cv::Vec3b& a, const cv::Vec3b& b) { return a[pick_channel] < b[pick_channel]; });
    boxes[static_cast<std::size_t>(pick)] = {box.begin, middle};
    boxes.push_back({middle, box.end});
  }
  std::vector<Colour3> palette;
  for (const Box& box : boxes) {
    Colour3 sum{0, 0, 0};
    for (std::size_t i = box.begin; i < box.end; ++i) {
      for (int c = 0; c < 3; ++c) {
        sum[static_cast<std::size_t>(c)] += samples[i][c];
      }
    }
    // With no samples at all the single box is empty, and the palette is one black entry.
    const auto count = static_cast<float>(std::max<std::size_t>(1, box.end - box.begin));
    palette.push_back({sum[0] / count, sum[1] / count, sum[2] / count});
  }
  return palette;
}

// The first of equally near entries wins, so the result does not depend on chance.
int nearest(const std::vector<Colour3>& palette, const cv::Vec3b& c) {
  int best = 0;
  float least = 1e30f;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const float d = distance2(palette[i], c);
    if (d < least) {
      least = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

cv::Mat quantized(const cv::Mat& src, int n) {
  const cv::Mat colour = as_kind(src, 3, CV_8U);
  n = std::clamp(n, 1, 256);
  // An even sample of at most 65536 pixels finds the palette.
  const std::size_t total = colour.total();
  const std::size_t step = std::max<std::size_t>(1, total / 65536);
  std::vector<cv::Vec3b> samples;
  for (std::size_t i = 0; i < total; i += step) {
    // `i` counts pixels row by row; splitting it into row and column works even when the rows are
    // not contiguous in memory.
    samples.push_back(
        colour.at<cv::Vec3b>(static_cast<int>(i / static_cast<std::size_t>(colour.cols)),
                             static_cast<int>(i % static_cast<std::size_t>(colour.cols))));
  }
  std::vector<Colour3> palette = median_cut(samples, n);
  // Each round assigns the samples to their nearest entry and moves the entry to their mean, as in
  // k-means.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
    for (const cv::Vec3b& s : samples) {
      auto& sum = sums[static_cast<std::size_t>(nearest(palette, s))];
      sum[0] += s[0];
      sum[1] += s[1];
      sum[2] += s[2];
      sum[3] += 1;
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
      // An entry that no sample chose stays where it is, which also avoids dividing by zero.
      if (sums[i][3] > 0) {
        for (std::size_t c = 0; c < 3; ++c) {
          palette[i][c] = static_cast<float>(sums[i][c] / sums[i][3]);
        }
      }
    }
  }
  // Nearest entries looked up on a 32-level cube, then refined per pixel among a few.
  std::vector<int> cube(32 * 32 * 32);
  // Blue, green and red are five-bit digits of one index, from 0 to 32767.
  const auto cube_entry = [](int b, int g, int r) {
    return (static_cast<std::size_t>(b) * 32 + static_cast<std::size_t>(g)) * 32 +
           static_cast<std::size_t>(r);
  };
  cv::parallel_for_(cv::Range(0, 32), [&](const cv::Range& range) {
    for (int b = range.start; b < range.end; ++b) {
      for (int g = 0; g < 32; ++g) {
        for (int r = 0; r < 32; ++r) {
          // Each level spans 8 values and is represented by its middle: a blue of 200 falls in
          // level 25, with centre 204.
          const cv::Vec3b centre(static_cast<uchar>(b * 8 + 4), static_cast<uchar>(g * 8 + 4),
                                 static_cast<uchar>(r * 8 + 4));
          cube[cube_entry(b, g, r)] = nearest(palette, centre);
        }
      }
    }
  });
  cv::Mat out(colour.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, colour.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const cv::Vec3b* in = colour.ptr<cv::Vec3b>(y);
      cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
      for (int x = 0; x < colour.cols; ++x) {
        // Shifting right by 3 drops a value to its level, so all colours within one cell of the
        // cube get the same palette entry. The table must therefore be complete before this loop
        // starts.
        const Colour3& p = palette[static_cast<std::size_t>(
            cube[cube_entry(in[x][0] >> 3, in[x][1] >> 3, in[x][2] >> 3)])];
        o[x] = cv::Vec3b(cv::saturate_cast<uchar>(p[0]), cv::saturate_cast<uchar>(p[1]),
                         cv::saturate_cast<uchar>(p[2]));
      }
    }
  });
  return out;
}

}  // namespace host::pixels
