#include <algorithm>
#include <chrono>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include "bench/yardstick.hpp"
#include "tests/support/fixture.hpp"

namespace efx_bench {

const cv::Mat& photo() {
  static const cv::Mat picture = [] {
    const char* sample = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";
    cv::Mat source = std::filesystem::exists(sample) ? cv::imread(sample, cv::IMREAD_COLOR)
                                                     : efx_test::photo({1920, 1280});
    // Enlarged to cover 1920 x 1280 and cut, keeping the upper part where a portrait's face is:
    // a stretched face is no longer found by the landmark detector.
    const double scale = std::max(1920.0 / source.cols, 1280.0 / source.rows);
    cv::Mat enlarged;
    cv::resize(source, enlarged, {}, scale, scale, cv::INTER_CUBIC);
    const int x = (enlarged.cols - 1920) / 2;
    const int y = (enlarged.rows - 1280) / 4;
    return cv::Mat(enlarged(cv::Rect(x, y, 1920, 1280))).clone();
  }();
  return picture;
}

double yardstick_seconds() {
  static const double seconds = [] {
    cv::Mat out;
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      cv::edgePreservingFilter(photo(), out, cv::RECURS_FILTER, 20, 0.16f);
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  }();
  return seconds;
}

void report_in_y(benchmark::State& state, double seconds_per_iteration) {
  state.counters["Y"] = seconds_per_iteration / yardstick_seconds();
}

}  // namespace efx_bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("yardstick Y = %.3f s\n", efx_bench::yardstick_seconds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
