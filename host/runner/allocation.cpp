#include "host/runner/allocation.hpp"

#include <malloc.h>

namespace host {

void reuse_large_buffers() {
  constexpr int kLargest = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargest);
  // The free top of the heap is given back only past twice that, as the library's own
  // adjustment would set it.
  mallopt(M_TRIM_THRESHOLD, 2 * kLargest);
  constexpr int kHeaps = 4;
  mallopt(M_ARENA_MAX, kHeaps);
}

}  // namespace host
