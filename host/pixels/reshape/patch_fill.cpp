// Exemplar-based completion: the hole is filled with patches of the picture itself, found by
// PatchMatch (Barnes, Shechtman, Finkelstein and Goldman, 2009) and voted together, coarse to
// fine (Wexler, Shechtman and Irani, 2007), so that it takes on the texture around it instead
// of a smooth smear.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/pixels/reshape/reshape.hpp"

namespace host::pixels {

namespace {

constexpr int kHalf = 3;       // patches of 7 x 7 pixels
constexpr int kLongest = 400;  // longer side of the finest level that is synthesised
constexpr int kCoarsest = 48;  // ... and of the coarsest

// A well-mixed hash of a position and a step: the same candidates on every run.
std::uint32_t mixed(std::uint32_t x, std::uint32_t y, std::uint32_t step) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u ^ step * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// One level: the picture in floats, where the hole is, the places a source patch may sit, and
// the targets to be matched.
struct Level {
  cv::Mat colour;                  // CV_32FC3, 0..255
  cv::Mat hole;                    // CV_8U, 255 in the hole
  cv::Mat reach;                   // CV_8U, set where a pixel's patch reaches into the hole
  std::vector<cv::Point> sources;  // centres of patches that lie wholly outside the hole
  std::vector<cv::Point> targets;  // every pixel whose patch reaches into the hole
  cv::Mat index;                   // CV_32S, a target's place in `targets`, elsewhere -1
};

Level level_of(const cv::Mat& colour, const cv::Mat& hole) {
  Level level{colour, hole, {}, {}, {}, cv::Mat(hole.size(), CV_32S, cv::Scalar(-1))};
  cv::dilate(hole, level.reach,
             cv::getStructuringElement(cv::MORPH_RECT, {2 * kHalf + 1, 2 * kHalf + 1}));
  for (int y = kHalf; y < hole.rows - kHalf; ++y) {
    for (int x = kHalf; x < hole.cols - kHalf; ++x) {
      if (level.reach.at<uchar>(y, x) == 0) {
        level.sources.emplace_back(x, y);
      }
    }
  }
  cv::findNonZero(level.reach, level.targets);
  for (std::size_t i = 0; i < level.targets.size(); ++i) {
    level.index.at<int>(level.targets[i]) = static_cast<int>(i);
  }
  return level;
}

// Sum of squared differences between the patches at `t` and `s`, stopping once past `bound`.
float distance(const cv::Mat& colour, cv::Point t, cv::Point s, float bound) {
  float sum = 0;
  for (int dy = -kHalf; dy <= kHalf; ++dy) {
    const int ty = std::clamp(t.y + dy, 0, colour.rows - 1);
    const cv::Vec3f* a = colour.ptr<cv::Vec3f>(ty);
    const cv::Vec3f* b = colour.ptr<cv::Vec3f>(s.y + dy);
    for (int dx = -kHalf; dx <= kHalf; ++dx) {
      const cv::Vec3f d = a[std::clamp(t.x + dx, 0, colour.cols - 1)] - b[s.x + dx];
      sum += d.dot(d);
    }
    if (sum >= bound) {
      return sum;
    }
  }
  return sum;
}

// Nearest source patches for every target (a pixel whose patch reaches into the hole), by
// alternating propagation from the neighbours and a random search in shrinking windows.
void match(const Level& level, cv::Mat& field, std::uint32_t step) {
  const cv::Mat& colour = level.colour;
  const std::vector<cv::Point>& targets = level.targets;
  // The sources: inside the picture's margin and out of the hole's reach.
  const cv::Rect inner(kHalf, kHalf, colour.cols - 2 * kHalf, colour.rows - 2 * kHalf);
  const auto usable = [&](cv::Point s) {
    return inner.contains(s) && level.reach.at<uchar>(s) == 0;
  };
  std::vector<float> cost(targets.size());
  for (std::size_t i = 0; i < targets.size(); ++i) {
    cv::Point& s = field.at<cv::Point>(targets[i]);
    if (!usable(s)) {
      s = level.sources[mixed(targets[i].x, targets[i].y, step) % level.sources.size()];
    }
    cost[i] = distance(colour, targets[i], s, std::numeric_limits<float>::max());
  }
  const auto consider = [&](std::size_t i, cv::Point s) {
    if (!usable(s)) {
      return;
    }
    const float d = distance(colour, targets[i], s, cost[i]);
    if (d < cost[i]) {
      cost[i] = d;
      field.at<cv::Point>(targets[i]) = s;
    }
  };
  const int widest = std::max(colour.cols, colour.rows);
  for (int pass = 0; pass < 4; ++pass) {
    const bool forward = pass % 2 == 0;
    const int sign = forward ? 1 : -1;
    for (std::size_t k = 0; k < targets.size(); ++k) {
      const std::size_t i = forward ? k : targets.size() - 1 - k;
      const cv::Point t = targets[i];
      // What worked for the neighbour before this one, shifted by one pixel.
      for (const cv::Point n : {cv::Point(t.x - sign, t.y), cv::Point(t.x, t.y - sign)}) {
        if (n.x >= 0 && n.y >= 0 && n.x < colour.cols && n.y < colour.rows &&
            level.index.at<int>(n) >= 0) {
          consider(i, field.at<cv::Point>(n) + (t - n));
        }
      }
      // Random candidates around the best so far, in windows halving from the whole picture.
      const cv::Point best = field.at<cv::Point>(t);
      int r = 0;
      for (int radius = widest; radius >= 1; radius /= 2, ++r) {
        const std::uint32_t h =
            mixed(t.x, t.y, step * 64 + static_cast<std::uint32_t>(pass * 16 + r));
        const int dx = static_cast<int>(h % (2 * radius + 1)) - radius;
        const int dy = static_cast<int>((h >> 16) % (2 * radius + 1)) - radius;
        consider(i, best + cv::Point(dx, dy));
      }
    }
  }
}

// Each hole pixel as the mean of what the patches over it bring.
void vote(Level& level, const cv::Mat& field) {
  cv::Mat sum(level.colour.size(), CV_32FC3, cv::Scalar::all(0));
  cv::Mat count(level.colour.size(), CV_32F, cv::Scalar(0));
  for (const cv::Point& t : level.targets) {
    const cv::Point s = field.at<cv::Point>(t);
    for (int dy = -kHalf; dy <= kHalf; ++dy) {
      const int y = t.y + dy;
      if (y < 0 || y >= sum.rows) {
        continue;
      }
      for (int dx = -kHalf; dx <= kHalf; ++dx) {
        const int x = t.x + dx;
        if (x < 0 || x >= sum.cols || level.hole.at<uchar>(y, x) == 0) {
          continue;
        }
        sum.at<cv::Vec3f>(y, x) += level.colour.at<cv::Vec3f>(s.y + dy, s.x + dx);
        count.at<float>(y, x) += 1;
      }
    }
  }
  for (int y = 0; y < sum.rows; ++y) {
    for (int x = 0; x < sum.cols; ++x) {
      const float n = count.at<float>(y, x);
      if (n > 0) {
        level.colour.at<cv::Vec3f>(y, x) = sum.at<cv::Vec3f>(y, x) / n;
      }
    }
  }
}

}  // namespace

cv::Mat patch_filled(const cv::Mat& picture, const cv::Mat& hole, const cv::Mat& start) {
  const int longest = std::max(picture.cols, picture.rows);
  const double top = std::min(1.0, double(kLongest) / longest);
  // The scales of the levels, coarsest first.
  std::vector<double> scales{top};
  while (longest * scales.back() / 2 >= kCoarsest) {
    scales.push_back(scales.back() / 2);
  }
  std::reverse(scales.begin(), scales.end());
  cv::Mat field;
  cv::Mat previous;  // the last level's fill
  for (std::size_t l = 0; l < scales.size(); ++l) {
    const cv::Size size(std::max(1, cvRound(picture.cols * scales[l])),
                        std::max(1, cvRound(picture.rows * scales[l])));
    cv::Mat level_hole;
    cv::resize(hole, level_hole, size, 0, 0, cv::INTER_AREA);
    level_hole = level_hole > 0;
    // Shrunk in 8 bits, then to floats: no float copy at the picture's own size.
    cv::Mat level_colour;
    cv::resize(picture, level_colour, size, 0, 0, cv::INTER_AREA);
    level_colour.convertTo(level_colour, CV_32FC3);
    cv::Mat guess;
    if (previous.empty()) {
      cv::resize(start, guess, size, 0, 0, cv::INTER_AREA);
      guess.convertTo(guess, CV_32FC3);
    } else {
      cv::resize(previous, guess, size, 0, 0, cv::INTER_LINEAR);
    }
    guess.copyTo(level_colour, level_hole);
    Level level = level_of(level_colour, level_hole);
    if (level.sources.empty()) {
      return start.clone();
    }
    cv::Mat next_field(size, CV_32SC2, cv::Scalar::all(-1));
    if (!field.empty()) {
      // The coarser level's matches, doubled.
      for (const cv::Point& t : level.targets) {
        const cv::Point c(std::min(t.x / 2, field.cols - 1), std::min(t.y / 2, field.rows - 1));
        const cv::Point s = field.at<cv::Point>(c);
        if (s.x >= 0) {
          next_field.at<cv::Point>(t) = s * 2 + cv::Point(t.x % 2, t.y % 2);
        }
      }
    }
    field = next_field;
    const int rounds = l + 1 == scales.size() ? 2 : 4;
    for (int round = 0; round < rounds; ++round) {
      match(level, field, static_cast<std::uint32_t>(l * 8 + round));
      vote(level, field);
    }
    previous = level.colour;
  }
  cv::Mat out;
  cv::resize(previous, out, picture.size(), 0, 0, cv::INTER_CUBIC);
  cv::Mat eight;
  out.convertTo(eight, CV_8UC3);
  return eight;
}

}  // namespace host::pixels
