// Where a picture lies in a larger one that it was cut from, for algorithms that lay grids,
// hash positions or size their work from the picture: a piece at `origin` of a `whole`-sized
// picture gives there what the whole picture gives.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

struct Placement {
  cv::Point origin;  // the piece's top-left corner in the whole picture
  cv::Size whole;    // the whole picture's size
};

}  // namespace host::pixels
