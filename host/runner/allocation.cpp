#include "host/runner/allocation.hpp"

#include <malloc.h>

#include <opencv2/core.hpp>

#include "host/pixels/huge_pages.hpp"

namespace host {

namespace {

// OpenCV's own allocator, with each large block laid on huge pages before anything touches it. It
// keeps no state of its own: the blocks it hands out are the standard allocator's, and they go back
// to it.
class LargePictures final : public cv::MatAllocator {
 public:
  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, std::size_t* step,
                         cv::AccessFlag flags, cv::UMatUsageFlags usage) const override {
    cv::UMatData* block = standard()->allocate(dims, sizes, type, data, step, flags, usage);
    if (data == nullptr && block != nullptr && block->size >= kLargePicture) {
      pixels::advise_huge_pages(block->data, block->size);
    }
    return block;
  }
  bool allocate(cv::UMatData* block, cv::AccessFlag flags,
                cv::UMatUsageFlags usage) const override {
    return standard()->allocate(block, flags, usage);
  }
  void deallocate(cv::UMatData* block) const override { standard()->deallocate(block); }

 private:
  static cv::MatAllocator* standard() { return cv::Mat::getStdAllocator(); }
};

}  // namespace

void reuse_large_buffers() {
  constexpr int kLargest = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargest);
  // The free top of the heap is given back only past twice that, as the library's own
  // adjustment would set it.
  mallopt(M_TRIM_THRESHOLD, 2 * kLargest);
  constexpr int kHeaps = 4;
  mallopt(M_ARENA_MAX, kHeaps);
  // Never destroyed: pictures may still be made while the process exits, by threads still at
  // work or by OpenCV's own teardown, after a static of this function would have gone.
  static LargePictures* const large_pictures = new LargePictures;
  cv::Mat::setDefaultAllocator(large_pictures);
}

}  // namespace host
