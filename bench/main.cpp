#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>
#include <string>
#include <vector>

#include "bench/yardstick.hpp"
#include "host/runner/allocation.hpp"
#include "tests/support/fixture.hpp"

namespace efx_bench {

const cv::Mat& photo(cv::Size size) {
  // Made once for each size; the benchmarks run one after another on one thread.
  static std::map<std::pair<int, int>, cv::Mat> made;
  cv::Mat& picture = made[{size.width, size.height}];
  if (picture.empty()) {
    const char* sample = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";
    cv::Mat source = std::filesystem::exists(sample) ? cv::imread(sample, cv::IMREAD_COLOR)
                                                     : efx_test::photo(size);
    // Enlarged to cover the size and cut, keeping the upper part where a portrait's face is:
    // a stretched face is no longer found by the landmark detector.
    const double scale = std::max(static_cast<double>(size.width) / source.cols,
                                  static_cast<double>(size.height) / source.rows);
    cv::Mat enlarged;
    cv::resize(source, enlarged, {}, scale, scale, cv::INTER_CUBIC);
    const int x = (enlarged.cols - size.width) / 2;
    const int y = (enlarged.rows - size.height) / 4;
    picture = cv::Mat(enlarged(cv::Rect(x, y, size.width, size.height))).clone();
  }
  return picture;
}

const cv::Mat& photo() {
  return photo({1920, 1280});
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

void time_in_y(benchmark::State& state, const std::function<void()>& body) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  report_in_y(state, total / static_cast<double>(state.iterations()));
}

}  // namespace efx_bench

namespace {

// "--efx_sizes=1920x1280,4000x3000": the photo sizes the effects run on, each effect at every
// size one after the other. Taken out of the arguments before the benchmark library reads them.
std::vector<cv::Size> take_sizes(int& argc, char** argv) {
  constexpr const char* kFlag = "--efx_sizes=";
  std::vector<cv::Size> sizes;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const char* at = argv[i] + std::strlen(kFlag);
    int width = 0;
    int height = 0;
    int used = 0;
    while (std::sscanf(at, "%dx%d%n", &width, &height, &used) == 2 && width > 0 && height > 0) {
      sizes.emplace_back(width, height);
      at += used;
      at += *at == ',' ? 1 : 0;
    }
    if (*at != '\0') {
      std::fprintf(stderr, "efx_bench: cannot read the sizes '%s'\n", argv[i]);
      std::exit(2);
    }
  }
  argc = kept;
  return sizes;
}

// "--efx_list_frame_loop": prints the effects that run a whole video in one call, with their own
// frame loop, a name a line, and ends; the measuring script runs those on clips.
bool list_frame_loop(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--efx_list_frame_loop") == 0) {
      const host::Runner runner;
      for (std::string_view name : runner.table().names()) {
        if (runner.table().at(name).calls == efx::Calls::frame_loop) {
          std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
        }
      }
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (list_frame_loop(argc, argv)) {
    return 0;
  }
  host::reuse_large_buffers();  // as the efx command does
  const std::vector<cv::Size> sizes = take_sizes(argc, argv);
  efx_bench::register_effects(sizes);
  benchmark::Initialize(&argc, argv);
  std::printf("yardstick Y = %.3f s\n", efx_bench::yardstick_seconds());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
