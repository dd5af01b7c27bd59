// The benchmark's yardstick Y and its photo: every figure is also given in Y, the time of
// OpenCV's recursive edge-preserving filter (20, 0.16) on the same 1920 x 1280 photo, measured
// in the same run, so that figures compare across machines.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <opencv2/core.hpp>
#include <vector>

namespace efx_bench {

// The 1920 x 1280 photo: the sample portrait when installed, else a drawn one.
const cv::Mat& photo();
// The same portrait enlarged and cut to another size.
const cv::Mat& photo(cv::Size size);
// Adds a benchmark for every effect on its example: "effect/NAME" on the 1920 x 1280 photo, or,
// given sizes, "effect/NAME/WxH" for each of them in turn.
void register_effects(const std::vector<cv::Size>& sizes);
// Seconds of one yardstick run.
double yardstick_seconds();
// Adds the counter "Y": the benchmark's time per iteration over the yardstick's.
void report_in_y(benchmark::State& state, double seconds_per_iteration);
// Times `body` once an iteration, by the wall clock, and reports Y.
void time_in_y(benchmark::State& state, const std::function<void()>& body);

}  // namespace efx_bench
