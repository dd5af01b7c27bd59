/*
 * Rounds the start up and the end down to 2 MiB bounds, leaving partial pages out.
 */
#include "host/pixels/huge_pages.hpp"

#include <sys/mman.h>

#include <cstdint>

namespace host::pixels {

void advise_huge_pages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  // From 1 MiB to 7 MiB, this advises 2 to 6.
  if (last > first) {
    madvise(static_cast<char*>(data) + (first - start), last - first, MADV_HUGEPAGE);
  }
}

}  // namespace host::pixels
