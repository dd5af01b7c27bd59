#include "host/runner/landmark_model.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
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
};

// Reads dlib's serialized values. An integer is a byte holding its sign (0x80) and the count
// of bytes that follow (1 to 8), least significant first; a float is two integers, its mantissa
// and its exponent, which dlib's float_details turns into the float; a vector is its length and
// its items; a matrix its rows and columns, negated, and its items. A value misread (an older
// text form of floats sets the bits 0x70, which no count byte has) fails the reading.
class Reader {
 public:
  Reader(const char* at, const char* end)
      : at_(reinterpret_cast<const unsigned char*>(at)),
        end_(reinterpret_cast<const unsigned char*>(end)) {}

  const char* at() const { return reinterpret_cast<const char*>(at_); }
  bool failed() const { return failed_; }

  // An integer of at most `longest` bytes.
  std::int64_t integer(unsigned longest = 8) {
    if (failed_ || end_ - at_ < 2) {
      failed_ = true;
      return 0;
    }
    const unsigned head = *at_;
    const unsigned count = head & 0x0F;
    if (count == 0 || count > longest || end_ - at_ <= count) {
      failed_ = true;
      return 0;
    }
    std::uint64_t value = 0;
    for (unsigned i = count; i > 0; --i) {
      value = value << 8 | at_[i];
    }
    at_ += count + 1;
    // Negated as unsigned: a damaged value of 2^63 has no signed negation.
    return static_cast<std::int64_t>((head & 0x80) != 0 ? std::uint64_t{0} - value : value);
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

  float number() {
    if (at_ < end_ && (*at_ & 0x70) != 0) {
      failed_ = true;
    }
    const std::int64_t mantissa = integer();
    const std::int64_t exponent = integer(2);
    // A mantissa of a float's 24 bits times a power of two that keeps the product normal is
    // exact, as float_details's scaling is: the common case, without a call into the library.
    if (mantissa > -(1 << 24) && mantissa < (1 << 24) && exponent >= -126 && exponent <= 103) {
      const auto power = static_cast<std::uint32_t>(exponent + 127) << 23;
      return static_cast<float>(mantissa) * std::bit_cast<float>(power);
    }
    return static_cast<float>(dlib::float_details(mantissa, static_cast<dlib::int16>(exponent)));
  }

  // A tree of `splits` splits and leaves of `size` numbers, decoded into `tree` or, without
  // one, stepped over; false when the bytes are no such tree.
  bool tree(std::size_t splits, std::size_t size, dlib::impl::regression_tree* tree) {
    if (length() != splits) {
      return false;
    }
    // Each leaf takes at least its two sizes and its numbers, four bytes and four a number: a
    // damaged count of splits that the bytes left cannot hold is refused before it is allocated.
    if (splits + 1 > static_cast<std::size_t>(end_ - at_) / (4 + 4 * size)) {
      failed_ = true;
      return false;
    }
    if (tree != nullptr) {
      tree->splits.resize(splits);
      tree->leaf_values.resize(splits + 1);
    }
    for (std::size_t i = 0; i < splits && !failed_; ++i) {
      // The two feature pixels compared and the threshold on their difference.
      const std::int64_t first = integer();
      const std::int64_t second = integer();
      if (first < 0 || second < 0) {
        return false;
      }
      if (tree == nullptr) {
        skip_numbers(1);
      } else {
        tree->splits[i] = {static_cast<unsigned long>(first), static_cast<unsigned long>(second),
                           number()};
      }
    }
    if (length() != splits + 1) {
      return false;
    }
    for (std::size_t i = 0; i <= splits && !failed_; ++i) {
      if (integer() != -static_cast<std::int64_t>(size) || integer() != -1) {
        return false;
      }
      if (tree == nullptr) {
        skip_numbers(size);
        continue;
      }
      dlib::matrix<float, 0, 1>& leaf = tree->leaf_values[i];
      leaf.set_size(static_cast<long>(size));
      for (std::size_t k = 0; k < size; ++k) {
        leaf(static_cast<long>(k)) = number();
      }
    }
    return !failed_;
  }

 private:
  // An unchecked step over a float moves past two head bytes of any count below 16: 32 bytes at
  // most, whether or not the counts are sound.
  static constexpr std::size_t kLongestStep = 32;

  void skip_numbers(std::size_t n) {
    if (static_cast<std::size_t>(end_ - at_) / kLongestStep < n) {
      for (; n > 0 && !failed_; --n) {
        number();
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
             static_cast<unsigned>((exponent & 0x0F) - 1 > 1);
    }
    failed_ = failed_ || bad != 0;
  }

  const unsigned char* at_;
  const unsigned char* end_;
  bool failed_ = false;
};

// The trees between two places in the file, and the stages that begin among them.
struct Segment {
  std::vector<dlib::impl::regression_tree> trees;
  struct Stage {
    std::size_t first;  // the index in `trees` of its first tree
    std::size_t trees;  // its count of trees
  };
  std::vector<Stage> stages;
  const char* end = nullptr;
  bool read = false;
};

// Every tree of the model has `splits` splits and leaves of `size` numbers, and no stage has
// `splits` trees: what follows a tree is then a tree or the count of the next stage, told
// apart by the count it starts with.
struct Layout {
  std::size_t splits;
  std::size_t size;
};

// The first place at or after `from` where a tree starts, or `end`.
const char* tree_start(const char* from, const char* end, Layout layout) {
  for (const char* at = from; at < end; ++at) {
    Reader reader(at, end);
    if (reader.tree(layout.splits, layout.size, nullptr)) {
      return at;
    }
  }
  return end;
}

// Decodes trees and stage counts from `begin`, which starts a tree, up to `stop`, which must be
// met exactly; with no `stop`, up to the first bytes that are neither a tree nor a stage count
// followed by a tree, where the model's pixels begin.
Segment read_segment(const char* begin, const char* stop, const char* end, Layout layout) {
  Segment segment;
  const char* at = begin;
  while (stop == nullptr || at < stop) {
    Reader next(at, end);
    const std::size_t count = next.length();
    if (next.failed()) {
      break;
    }
    if (count != layout.splits) {
      // A stage's count, when a tree follows it.
      if (!Reader(next.at(), end).tree(layout.splits, layout.size, nullptr)) {
        break;
      }
      segment.stages.push_back({segment.trees.size(), count});
      at = next.at();
      continue;
    }
    Reader reader(at, end);
    dlib::impl::regression_tree tree;
    if (!reader.tree(layout.splits, layout.size, &tree)) {
      break;
    }
    segment.trees.push_back(std::move(tree));
    at = reader.at();
  }
  segment.end = at;
  segment.read = stop == nullptr || at == stop;
  return segment;
}

// A thread's heap grows a page at a time as its small blocks need it, each step a system call
// that holds up every other thread's page faults. Taking and giving back one block of about what
// the thread will allocate grows it once; where the allocator gives it back at once, it costs
// nothing.
void reserve_heap(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block != nullptr) {
    static_cast<volatile char*>(block)[0] = 0;
  }
  std::free(block);
}

// Runs `read`, dlib's deserializers over the file's bytes: false when they are not what it reads.
// A length misread from damaged bytes asks for more memory than there is, or for more than a
// vector holds.
template <typename Read>
bool deserialized(Read&& read) {
  try {
    read();
    return true;
  } catch (const dlib::serialization_error&) {
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

}  // namespace

LandmarkModel LandmarkModel::read(const std::string& path) {
  const Mapped file(path);
  LandmarkModel model;
  Bytes head(file.begin(), file.end());
  std::istream in(&head);
  int version = 0;
  if (!deserialized([&] {
        dlib::deserialize(version, in);
        dlib::deserialize(model.mean_, in);
      }) ||
      version != 1) {
    throw efx::Error("the landmark model " + path + " is not a shape predictor this program reads");
  }

  // The forests are cut into segments at places where a tree starts, and each segment is
  // decoded on a thread of its own. A segment is sound when the one before it ends exactly
  // where it starts: decoding from a true start meets only true starts.
  Reader reader(head.at(), file.end());
  const std::size_t stages = reader.length();
  const std::size_t first_trees = reader.length();
  if (reader.failed()) {
    // A count of stages or trees that the file cannot hold: dlib's reader would allocate by it.
    throw efx::Error("the landmark model " + path + " is cut short or damaged");
  }
  const Layout layout{Reader(reader.at(), file.end()).length(),
                      static_cast<std::size_t>(model.mean_.size())};
  // Half the cores at most: the photo is read and searched meanwhile.
  const std::size_t threads = std::clamp(std::thread::hardware_concurrency() / 2, 2u, 8u);
  std::vector<const char*> starts{reader.at()};
  const std::ptrdiff_t span = file.end() - reader.at();
  for (std::size_t k = 1; k < threads && !reader.failed(); ++k) {
    const char* at = tree_start(
        reader.at() + span * static_cast<std::ptrdiff_t>(k) / static_cast<std::ptrdiff_t>(threads),
        file.end(), layout);
    if (at < file.end() && at > starts.back()) {
      starts.push_back(at);
    }
  }
  bool read = stages > 0 && first_trees > 0 && layout.splits != first_trees;
  std::vector<std::future<Segment>> segments;
  for (std::size_t k = 0; read && k < starts.size(); ++k) {
    const char* stop = k + 1 < starts.size() ? starts[k + 1] : nullptr;
    segments.push_back(std::async(std::launch::async, [&file, &layout, start = starts[k], stop] {
      reserve_heap(static_cast<std::size_t>((stop != nullptr ? stop : file.end()) - start));
      Segment segment = read_segment(start, stop, file.end(), layout);
      file.release(start, segment.end);
      return segment;
    }));
  }
  // The segments' trees, stage after stage, as their counts say. A forest is added as its stage
  // begins: a damaged count of stages allocates nothing.
  model.forests_.resize(1);
  std::size_t stage = 0;
  std::size_t wanted = first_trees;
  const char* forests_end = reader.at();
  for (std::future<Segment>& future : segments) {
    Segment segment = future.get();
    read = read && segment.read;
    std::size_t tree = 0;
    for (std::size_t m = 0; read && m <= segment.stages.size(); ++m) {
      const std::size_t until =
          m < segment.stages.size() ? segment.stages[m].first : segment.trees.size();
      std::vector<Tree>& forest = model.forests_[stage];
      read = forest.size() + (until - tree) <= wanted;
      for (; read && tree < until; ++tree) {
        forest.push_back(std::move(segment.trees[tree]));
      }
      if (read && m < segment.stages.size()) {
        read = forest.size() == wanted && stage + 1 < stages;
        ++stage;
        wanted = segment.stages[m].trees;
        model.forests_.emplace_back();
      }
    }
    forests_end = segment.end;
  }
  read = read && stage + 1 == stages && model.forests_[stage].size() == wanted;
  if (!read) {
    // Laid out otherwise, or damaged: the forests are read one number after another.
    Bytes bytes(head.at(), file.end());
    std::istream forests(&bytes);
    model.forests_.clear();
    read = deserialized([&] {
      dlib::deserialize(model.forests_, forests);
      forests_end = bytes.at();
    });
  }
  Bytes tail(forests_end, file.end());
  std::istream rest(&tail);
  read = read && deserialized([&] {
           dlib::deserialize(model.anchors_, rest);
           dlib::deserialize(model.offsets_, rest);
         });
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
