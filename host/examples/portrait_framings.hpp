// The framings phones take of a person, made from one portrait and its person mask by cropping
// and padding: the cases the montages' example placements are chosen for. Any half-body
// portrait with its mask serves as the source, drawn or photographed.
#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <string_view>

namespace host {

// A framing as a rectangle laid over the source, placed by the person's head: it is `width` of
// the source's width wide and `aspect` times as tall as wide, centred on the head's middle, with
// its top `headroom` of its own height above the head's top. Where it leaves the source the
// photo is padded with its blurred edge and the mask with black; below the source, in a framing
// with `legs` above 0, the person goes on down as a column of that fraction of the width the
// mask has in its bottom row.
struct PortraitFraming {
  std::string_view name;
  double width;     // fraction of the source's width
  double aspect;    // height over width
  double headroom;  // fraction of the framed height above the head's top, 0..1
  double legs;      // 0: nothing of the person below the source; else a fraction, 0..1
};

inline constexpr std::array<PortraitFraming, 4> kPortraitFramings{{
    // The head near the top, the face large: the arm's-length shot.
    {"selfie", 0.55, 4.0 / 3.0, 0.03, 0},
    // Head and shoulders with room above, cut at the chest.
    {"head_and_shoulders", 0.8, 0.9, 0.14, 0},
    // To the waist, the head close below the top edge.
    {"half_body", 1.0, 1.0, 0.025, 0},
    // The whole figure, tall and narrow in its picture.
    {"full_body", 1.1, 2.0, 0.06, 0.55},
}};

struct FramedPortrait {
  cv::Mat photo;  // three channels, 8 bits
  cv::Mat mask;   // one channel, 8 bits, white over the person
};

// `photo` (any kind) and its one-channel `mask` of the same size, in `framing`. The head is
// found as the mask's first rows: its top, and the middle of its columns just below.
FramedPortrait frame_portrait(const cv::Mat& photo, const cv::Mat& mask,
                              const PortraitFraming& framing);

// The row of `mask`'s first pixel above half, or the mask's height when there is none.
int head_top(const cv::Mat& mask);

}  // namespace host
