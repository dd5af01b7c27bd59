// A line drawing of a picture that draws itself: the picture's lines, longest first, inked stroke
// by stroke over a background, a share of the whole per call.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

// The images a drawing keeps its state in (all of the picture's size, 8-bit).
struct InkState {
  cv::Mat& draft;     // colour: the drawing so far
  cv::Mat& finished;  // colour: the whole drawing
  cv::Mat& lines;     // grey: the lines still to draw
  cv::Mat& record;    // grey: the count of strokes drawn, in its first four pixels
};

// Advances the drawing of `picture`'s lines, inked in the colours of `colours` (of its size),
// over `background` by `steps` thousandths of the lines' length (at least one stroke); returns
// the thousandths still to come, 0 when it is complete. A first call is told by `lines` equal
// to `record` (two grey copies of the picture).
double ink_run(const cv::Mat& picture, const cv::Mat& colours, const cv::Mat& background,
               InkState state, double steps);

}  // namespace host::pixels
