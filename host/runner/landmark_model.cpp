#include "host/runner/landmark_model.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <future>
#include <istream>
#include <optional>
#include <ostream>
#include <streambuf>
#include <thread>

#include "efx/image_layer/error.hpp"

namespace host {

namespace {

// The file's bytes, mapped read-only for as long as it lives.
class Mapped {
 public:
  explicit Mapped(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || status.st_size <= 0) {
      if (fd >= 0) {
        ::close(fd);
      }
      throw efx::Error("cannot read the landmark model " + path);
    }
    size_ = static_cast<std::size_t>(status.st_size);
    void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) {
      throw efx::Error("cannot read the landmark model " + path);
    }
    data_ = static_cast<const char*>(at);
  }
  Mapped(const Mapped&) = delete;
  Mapped& operator=(const Mapped&) = delete;
  ~Mapped() { ::munmap(const_cast<char*>(data_), size_); }

  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }

  // Gives back the whole pages inside [from, to), which have been read. The mapping starts on a
  // page.
  void release(const char* from, const char* to) const {
    const auto page = static_cast<std::ptrdiff_t>(::sysconf(_SC_PAGESIZE));
    const std::ptrdiff_t first = (from - data_ + page - 1) / page * page;
    const std::ptrdiff_t last = (to - data_) / page * page;
    if (last > first) {
      ::madvise(const_cast<char*>(data_) + first, static_cast<std::size_t>(last - first),
                MADV_DONTNEED);
    }
  }

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// Bytes in memory as a stream, which is what dlib's deserializers read. Its get area is only
// read.
class Bytes : public std::streambuf {
 public:
  Bytes(const char* begin, const char* end) {
    setg(const_cast<char*>(begin), const_cast<char*>(begin), const_cast<char*>(end));
  }
  const char* at() const { return gptr(); }
  bool all_read() const { return gptr() == egptr(); }
};

// Steps over serialized values without decoding them, to find where each tree starts. An
// integer is a byte holding its sign (0x80) and the count of bytes that follow (1 to 8), least
// significant first; a float is two integers, its mantissa and its exponent; a vector is its
// length and its items; a matrix its rows and columns, negated, and its items. A value misread
// (an older text form of floats sets the bits 0x70, which no count byte has) fails the walk.
class Walk {
 public:
  Walk(const char* at, const char* end)
      : at_(reinterpret_cast<const unsigned char*>(at)),
        end_(reinterpret_cast<const unsigned char*>(end)) {}

  const char* at() const { return reinterpret_cast<const char*>(at_); }
  bool failed() const { return failed_; }

  std::int64_t integer() {
    const unsigned count = head();
    if (failed_) {
      return 0;
    }
    std::uint64_t value = 0;
    for (unsigned i = count; i > 0; --i) {
      value = value << 8 | at_[i];
    }
    const bool negative = (*at_ & 0x80) != 0;
    at_ += count + 1;
    return negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  }

  // A count of items, each of which takes at least a byte.
  std::size_t length() {
    const std::int64_t n = integer();
    if (n < 0 || n > end_ - at_) {
      failed_ = true;
      return 0;
    }
    return static_cast<std::size_t>(n);
  }

  void skip_tree() {
    for (std::size_t n = length(); n > 0 && !failed_; --n) {
      skip_integer();  // the two feature pixels compared
      skip_integer();
      skip_floats(1);  // the threshold on their difference
    }
    for (std::size_t n = length(); n > 0 && !failed_; --n) {
      const std::size_t rows = magnitude(integer());
      const std::size_t columns = magnitude(integer());
      skip_floats(rows * columns);
    }
  }

 private:
  // A float takes at most two integers of nine bytes.
  static constexpr std::size_t kLongestFloat = 18;

  static std::size_t magnitude(std::int64_t v) {
    // Any count past 2^24 is a misreading, and fails on the bytes left.
    return static_cast<std::size_t>(std::min<std::int64_t>(v < 0 ? -v : v, 1LL << 24));
  }

  unsigned head() {
    if (failed_ || at_ >= end_) {
      failed_ = true;
      return 0;
    }
    const unsigned count = *at_ & 0x0F;
    if (count == 0 || count > 8 || end_ - at_ <= count) {
      failed_ = true;
      return 0;
    }
    return count;
  }

  void skip_integer() {
    const unsigned count = head();
    if (!failed_) {
      at_ += count + 1;
    }
  }

  void skip_floats(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) < n * kLongestFloat) {
      for (; n > 0 && !failed_; --n) {
        if (at_ < end_ && (*at_ & 0x70) != 0) {
          failed_ = true;
        }
        skip_integer();
        skip_integer();
      }
      return;
    }
    // Far enough from the end: the steps are taken unchecked and their head bytes checked
    // together afterwards.
    unsigned bad = 0;
    for (; n > 0; --n) {
      const unsigned mantissa = *at_;
      at_ += (mantissa & 0x0F) + 1;
      const unsigned exponent = *at_;
      at_ += (exponent & 0x0F) + 1;
      bad |= (mantissa & 0x70) | static_cast<unsigned>((mantissa & 0x0F) - 1 > 7) |
             static_cast<unsigned>((exponent & 0x0F) - 1 > 7);
    }
    failed_ = failed_ || bad != 0;
  }

  const unsigned char* at_;
  const unsigned char* end_;
  bool failed_ = false;
};

// Trees deserialized from [begin, end) into `trees`: true when they take the bytes exactly.
bool read_trees(const char* begin, const char* end, dlib::impl::regression_tree* trees,
                std::size_t count) {
  Bytes bytes(begin, end);
  std::istream in(&bytes);
  try {
    for (std::size_t i = 0; i < count; ++i) {
      deserialize(trees[i], in);  // the tree's own, found through its namespace
    }
  } catch (const dlib::serialization_error&) {
    return false;
  }
  return bytes.all_read();
}

}  // namespace

LandmarkModel LandmarkModel::read(const std::string& path) {
  const Mapped file(path);
  LandmarkModel model;
  Bytes head(file.begin(), file.end());
  std::istream in(&head);
  int version = 0;
  try {
    dlib::deserialize(version, in);
    dlib::deserialize(model.mean_, in);
  } catch (const dlib::serialization_error&) {
    version = 0;
  }
  if (version != 1) {
    throw efx::Error("the landmark model " + path + " is not a shape predictor this program reads");
  }

  // The trees are cut into runs of about equal size as the walk finds them, and each run is
  // decoded on a thread of its own while the walk goes on.
  const std::size_t threads = std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
  const auto run_bytes = static_cast<std::ptrdiff_t>(file.size() / (2 * threads) + 1);
  Walk walk(head.at(), file.end());
  model.forests_.resize(walk.length());
  std::vector<std::future<bool>> runs;
  for (std::vector<Tree>& forest : model.forests_) {
    forest.resize(walk.length());
    std::size_t first = 0;
    const char* start = walk.at();
    for (std::size_t t = 0; t < forest.size() && !walk.failed(); ++t) {
      walk.skip_tree();
      if (!walk.failed() && (t + 1 == forest.size() || walk.at() - start >= run_bytes)) {
        const char* stop = walk.at();
        Tree* trees = forest.data() + first;
        const std::size_t count = t + 1 - first;
        runs.push_back(std::async(std::launch::async, [&file, start, stop, trees, count] {
          const bool read = read_trees(start, stop, trees, count);
          file.release(start, stop);
          return read;
        }));
        first = t + 1;
        start = stop;
      }
    }
  }
  bool read = !walk.failed();
  for (std::future<bool>& run : runs) {
    read = run.get() && read;
  }
  Bytes tail(walk.at(), file.end());
  std::istream rest(&tail);
  try {
    if (read) {
      dlib::deserialize(model.anchors_, rest);
      dlib::deserialize(model.offsets_, rest);
    }
  } catch (const dlib::serialization_error&) {
    read = false;
  }
  if (!read) {
    throw efx::Error("the landmark model " + path + " is cut short or damaged");
  }
  model.check(path);
  return model;
}

// The fit reads a leaf of every tree by the differences of feature pixels: a model whose
// indices or sizes do not agree would read past its arrays.
void LandmarkModel::check(const std::string& path) const {
  bool sound = mean_.size() > 0 && mean_.size() % 2 == 0 && anchors_.size() == forests_.size() &&
               offsets_.size() == forests_.size();
  const auto landmarks = static_cast<unsigned long>(mean_.size() / 2);
  for (std::size_t s = 0; sound && s < forests_.size(); ++s) {
    const std::size_t pixels = offsets_[s].size();
    sound =
        anchors_[s].size() == pixels && std::all_of(anchors_[s].begin(), anchors_[s].end(),
                                                    [&](unsigned long a) { return a < landmarks; });
    for (const Tree& tree : forests_[s]) {
      sound = sound && tree.leaf_values.size() == tree.splits.size() + 1 &&
              (tree.leaf_values.size() & tree.splits.size()) == 0 &&
              std::all_of(tree.splits.begin(), tree.splits.end(),
                          [&](const dlib::impl::split_feature& f) {
                            return f.idx1 < pixels && f.idx2 < pixels;
                          }) &&
              std::all_of(tree.leaf_values.begin(), tree.leaf_values.end(),
                          [&](const dlib::matrix<float, 0, 1>& leaf) {
                            return leaf.size() == mean_.size();
                          });
    }
  }
  if (!sound) {
    throw efx::Error("the landmark model " + path + " does not hold together");
  }
}

dlib::full_object_detection LandmarkModel::operator()(const dlib::cv_image<dlib::bgr_pixel>& image,
                                                      const dlib::rectangle& box) const {
  // Each stage samples its pixels around the shape as it stands, then every tree of the stage
  // adds the step of the leaf those pixels lead to.
  dlib::matrix<float, 0, 1> shape = mean_;
  std::vector<float> pixels;
  for (std::size_t s = 0; s < forests_.size(); ++s) {
    dlib::impl::extract_feature_pixel_values(image, box, shape, mean_, anchors_[s], offsets_[s],
                                             pixels);
    unsigned long leaf = 0;
    for (const Tree& tree : forests_[s]) {
      shape += tree(pixels, leaf);
    }
  }
  // The shape is in the box's units, (0, 0) its top left corner and (1, 1) its bottom right.
  const dlib::point_transform_affine to_image = dlib::impl::unnormalizing_tform(box);
  std::vector<dlib::point> points(static_cast<std::size_t>(shape.size() / 2));
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = to_image(dlib::impl::location(shape, i));
  }
  return {box, points};
}

void LandmarkModel::write(std::ostream& out) const {
  dlib::serialize(1, out);
  dlib::serialize(mean_, out);
  dlib::serialize(forests_, out);
  dlib::serialize(anchors_, out);
  dlib::serialize(offsets_, out);
}

}  // namespace host
