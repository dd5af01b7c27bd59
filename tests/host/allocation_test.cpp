// The process's allocation settings: however many threads allocate at once, their pictures come
// from a few heaps, so that memory freed by one thread serves the next frame of another.
#include <gtest/gtest.h>
#include <malloc.h>

#include <barrier>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <opencv2/core.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/runner/allocation.hpp"

namespace {

// The heaps the C library has opened so far, as it reports them.
int heaps() {
  char* text = nullptr;
  std::size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  malloc_info(0, out);
  std::fclose(out);
  const std::string report(text, length);
  std::free(text);
  int count = 0;
  for (std::size_t at = report.find("<heap nr="); at != std::string::npos;
       at = report.find("<heap nr=", at + 1)) {
    ++count;
  }
  return count;
}

// The flags the kernel keeps for the mapping that holds `address`, as /proc/self/smaps lists them.
std::string mapping_flags(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

TEST(Allocation, LargePicturesLieOnHugePagesAndSmallOnesDoNot) {
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
    GTEST_SKIP() << "the kernel has no transparent huge pages: the advice is refused";
  }
  host::reuse_large_buffers();
  const cv::Mat large(3000, 4000, CV_8UC3);
  const cv::Mat small(64, 64, CV_8UC3);
  // The middle of the large one lies within a whole huge page of it.
  EXPECT_NE(mapping_flags(large.ptr(1500)).find(" hg"), std::string::npos);
  EXPECT_EQ(mapping_flags(small.ptr(32)).find(" hg"), std::string::npos);
}

TEST(Allocation, ThreadsAllocatingAtOnceShareAFewHeaps) {
  host::reuse_large_buffers();
  constexpr int kThreads = 16;
  // Every thread allocates at the same moment, round after round, as a frame's workers do.
  std::barrier together(kThreads);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        together.arrive_and_wait();
        std::vector<std::vector<unsigned char>> pictures;
        pictures.reserve(8);
        for (int i = 0; i < 8; ++i) {
          pictures.emplace_back(640 * 360 * 3, static_cast<unsigned char>(i));
        }
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_LE(heaps(), 4);
}

}  // namespace
