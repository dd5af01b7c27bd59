// Follows an effect's progress scopes and turns them into a fraction that never runs backwards.
#pragma once

#include <functional>
#include <vector>

#include "host/layer/state.hpp"

namespace host {

class ProgressTracker : public ProgressSink {
 public:
  // `shown` receives the fraction whenever it grows.
  explicit ProgressTracker(std::function<void(double)> shown = {}) : shown_(std::move(shown)) {}

  void begin(double fraction) override;
  void end() override;
  void reset();

  double fraction() const { return shown_fraction_; }
  int depth() const { return static_cast<int>(open_.size()); }
  // Ends with no scope open, and was never closed with none open.
  bool balanced() const { return open_.empty() && !overclosed_; }

 private:
  struct Open {
    double start, width, used;
  };
  void show(double value);
  std::vector<Open> open_;
  double position_ = 0;
  double shown_fraction_ = 0;
  bool overclosed_ = false;
  std::function<void(double)> shown_;
};

}  // namespace host
