#include "host/pixels/kinds.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/huge_pages.hpp"

namespace host::pixels {

namespace {

cv::Mat with_channels(const cv::Mat& m, int channels) {
  if (m.channels() == channels) {
    return m;
  }
  cv::Mat out;
  switch (m.channels() * 10 + channels) {
    case 13:
      cv::cvtColor(m, out, cv::COLOR_GRAY2BGR);
      return out;
    case 14:
      cv::cvtColor(m, out, cv::COLOR_GRAY2BGRA);
      break;
    case 31:
      cv::cvtColor(m, out, cv::COLOR_BGR2GRAY);
      return out;
    case 34:
      cv::cvtColor(m, out, cv::COLOR_BGR2BGRA);
      break;
    case 41:
      cv::cvtColor(m, out, cv::COLOR_BGRA2GRAY);
      return out;
    case 43:
      cv::cvtColor(m, out, cv::COLOR_BGRA2BGR);
      return out;
    default: {
      // Two channels or another odd count: take the first as grey.
      cv::Mat first;
      cv::extractChannel(m, first, 0);
      return with_channels(first, channels);
    }
  }
  // An added alpha is opaque at 255, in float pictures as well; an 8-bit one is 255 already.
  if (out.depth() == CV_8U) {
    return out;
  }
  cv::Mat alpha(out.size(), CV_MAKETYPE(out.depth(), 1), cv::Scalar(255));
  cv::insertChannel(alpha, out, 3);
  return out;
}

// Pictures on pages of their own, made read-only once filled.
class ReadOnlyAllocator : public cv::MatAllocator {
 public:
  cv::UMatData* allocate(int dims, const int* sizes, int type, void* data0, size_t* step,
                         cv::AccessFlag /*flags*/, cv::UMatUsageFlags /*usage*/) const override {
    CV_Assert(data0 == nullptr);
    std::size_t total = CV_ELEM_SIZE(type);
    for (int i = dims - 1; i >= 0; --i) {
      if (step != nullptr) {
        step[i] = total;
      }
      total *= static_cast<std::size_t>(sizes[i]);
    }
    void* pages =
        mmap(nullptr, rounded(total), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
      throw std::bad_alloc();
    }
    advise_huge_pages(pages, total);
    auto* u = new cv::UMatData(this);
    u->data = u->origdata = static_cast<uchar*>(pages);
    u->size = total;
    return u;
  }
  bool allocate(cv::UMatData* u, cv::AccessFlag /*flags*/,
                cv::UMatUsageFlags /*usage*/) const override {
    return u != nullptr;
  }
  void deallocate(cv::UMatData* u) const override {
    if (u == nullptr) {
      return;
    }
    CV_Assert(u->urefcount == 0 && u->refcount == 0);
    munmap(u->origdata, rounded(u->size));
    delete u;
  }
  void seal(const cv::Mat& m) const {
    CV_Assert(mprotect(m.u->origdata, rounded(m.u->size), PROT_READ) == 0);
  }

 private:
  static std::size_t rounded(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return std::max(page, (bytes + page - 1) / page * page);
  }
};

ReadOnlyAllocator& read_only_allocator() {
  // Stateless: one for the process, so that a picture tells by its allocator that it is read-only.
  static ReadOnlyAllocator allocator;
  return allocator;
}

}  // namespace

cv::Mat read_only_copy(const cv::Mat& m) {
  if (m.empty()) {
    return m;
  }
  ReadOnlyAllocator& allocator = read_only_allocator();
  cv::Mat out;
  out.allocator = &allocator;
  out.create(m.dims, m.size.p, m.type());
  // Later pictures made from this header's `create` are ordinary ones.
  out.allocator = nullptr;
  m.copyTo(out);
  allocator.seal(out);
  return out;
}

bool is_read_only(const cv::Mat& m) {
  return m.u != nullptr && m.u->currAllocator == &read_only_allocator();
}

bool sole_holder(const cv::Mat& m) {
  return m.u != nullptr && m.u->refcount == 1 && !is_read_only(m);
}

cv::Mat writable(cv::Mat m) {
  if (!m.empty() && !sole_holder(m)) {
    m = m.clone();
  }
  return m;
}

cv::Mat as_kind(const cv::Mat& m, int channels, int depth) {
  cv::Mat out = m;
  if (m.depth() != CV_8U && m.depth() != CV_32F) {
    out = cv::Mat();  // converted into pixels of its own
    m.convertTo(out, CV_32F);
  }
  out = with_channels(out, channels);
  if (out.depth() != depth) {
    out = converted(out, CV_MAKETYPE(depth, out.channels()), 1);
  }
  return out;
}

cv::Mat converted(const cv::Mat& m, int type, double scale) {
  cv::Mat out(m.size(), type);
  // Each value on its own, so bands of rows give the bytes of the whole.
  cv::parallel_for_(cv::Range(0, m.rows), [&](const cv::Range& rows) {
    cv::Mat band = out.rowRange(rows.start, rows.end);
    m.rowRange(rows.start, rows.end).convertTo(band, type, scale);
  });
  return out;
}

cv::Mat fitted(const cv::Mat& m, cv::Size size) {
  if (m.size() == size) {
    return m;
  }
  cv::Mat out;
  const bool shrinks = size.width <= m.cols && size.height <= m.rows;
  cv::resize(m, out, size, 0, 0, shrinks ? cv::INTER_AREA : cv::INTER_LINEAR);
  return out;
}

Scaling scaling_of(cv::Size size, double factor) {
  const cv::Size rounded(cvRound(size.width * factor), cvRound(size.height * factor));
  return {{std::max(1, rounded.width), std::max(1, rounded.height)},
          rounded.width >= 1 && rounded.height >= 1};
}

cv::Mat scaled(const cv::Mat& m, double factor, int interpolation) {
  cv::Mat out;
  const Scaling scaling = scaling_of(m.size(), factor);
  if (scaling.by_factor) {
    // By the factor itself: resizing to the size would scale by a slightly different one.
    cv::resize(m, out, {}, factor, factor, interpolation);
  } else {
    cv::resize(m, out, scaling.size, 0, 0, interpolation);
  }
  return out;
}

cv::Mat cropped_or_repeated(const cv::Mat& m, cv::Size size) {
  if (m.size() == size) {
    return m;
  }
  if (m.cols >= size.width && m.rows >= size.height) {
    return m(cv::Rect(0, 0, size.width, size.height));
  }
  cv::Mat repeated;
  cv::repeat(m, (size.height + m.rows - 1) / m.rows, (size.width + m.cols - 1) / m.cols, repeated);
  return repeated(cv::Rect(0, 0, size.width, size.height));
}

cv::Mat luminance(const cv::Mat& m) {
  return with_channels(m, 1);
}

}  // namespace host::pixels
