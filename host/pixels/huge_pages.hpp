// Large working buffers on the kernel's huge pages.
#pragma once

#include <cstddef>

namespace host::pixels {

// Asks the kernel to back the whole 2 MiB pages within `bytes` from `data` with huge pages when
// they are first touched: one fault in place of 512, and one entry of the address cache for what
// was 512, which is what a pass that visits a large picture out of order spends most on. Only
// advice: without huge pages to spare the kernel uses small ones. Call it before the first write.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace host::pixels
