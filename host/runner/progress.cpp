/*
 * Maps nested scopes onto a single fraction: begin places a scope in the unused part of its
 * parent, end closes the innermost one and passes its far edge to show, which drops a value no
 * higher than the last.
 */
#include "host/runner/progress.hpp"

#include <algorithm>

namespace host {

void ProgressTracker::begin(double fraction) {
  const double width = open_.empty() ? 1.0 : open_.back().width;
  const double start = open_.empty() ? position_ : open_.back().start + open_.back().used;
  // With 0.5 opened inside 0.5, the inner width is 0.25; a negative fraction counts as 0.
  open_.push_back({start, width * std::max(0.0, fraction), 0});
}

void ProgressTracker::end() {
  if (open_.empty()) {
    overclosed_ = true;
    return;
  }
  const Open done = open_.back();
  open_.pop_back();
  if (open_.empty()) {
    position_ = done.start + done.width;
  } else {
    // Inner fractions need not add up to exactly 1: stay within the parent.
    open_.back().used = std::min(open_.back().width, open_.back().used + done.width);
  }
  show(done.start + done.width);
}

void ProgressTracker::reset() {
  open_.clear();
  position_ = 0;
  shown_fraction_ = 0;
  overclosed_ = false;
}

void ProgressTracker::show(double value) {
  value = std::clamp(value, 0.0, 1.0);
  if (value > shown_fraction_) {
    shown_fraction_ = value;
    if (shown_) {
      shown_(value);
    }
  }
}

}  // namespace host
