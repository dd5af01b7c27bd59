#include "host/runner/media.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <sstream>

#include "efx/image_layer/error.hpp"
#include "host/layer/state.hpp"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string extension_of(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return ext;
}

// Codec libraries write to standard error of their own accord (a container's complaint, a
// decoder's warning). While one works for us that text goes nowhere: what fails reaches the user
// as one line of ours. Standard error is the process's, so quiet stretches are taken one thread
// at a time, and one within another leaves the outer one to restore it.
class QuietErrors {
 public:
  QuietErrors() : lock_(turn()) {
    if (depth()++ > 0) {
      return;
    }
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) {
      ::dup2(null, STDERR_FILENO);
    }
    if (null >= 0) {
      ::close(null);
    }
  }
  ~QuietErrors() {
    --depth();
    if (saved_ >= 0) {
      std::fflush(stderr);
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietErrors(const QuietErrors&) = delete;
  QuietErrors& operator=(const QuietErrors&) = delete;

 private:
  static std::recursive_mutex& turn() {
    static std::recursive_mutex mutex;
    return mutex;
  }
  static int& depth() {  // guarded by `turn`
    static int count = 0;
    return count;
  }
  std::lock_guard<std::recursive_mutex> lock_;
  int saved_ = -1;
};

std::vector<uchar> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw efx::Error("cannot read '" + path + "'");
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big- and little-endian fields of a header; 0 past its end.
std::uint32_t field(const std::vector<uchar>& b, std::size_t at, int bytes, bool big) {
  if (at + static_cast<std::size_t>(bytes) > b.size()) {
    return 0;
  }
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    const std::uint32_t byte = b[at + static_cast<std::size_t>(big ? i : bytes - 1 - i)];
    v = (v << 8) | byte;
  }
  return v;
}

bool starts_with(const std::vector<uchar>& b, std::string_view text, std::size_t at = 0) {
  return b.size() >= at + text.size() &&
         std::equal(text.begin(), text.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char t, uchar byte) { return static_cast<uchar>(t) == byte; });
}

// JPEG and PNG carry an end marker: a file cut short lacks it, though the decoder would still
// hand back a partly grey picture.
bool looks_complete(const std::vector<uchar>& bytes) {
  const std::size_t n = bytes.size();
  if (n >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
    for (std::size_t i = n; i >= 2 && i + 64 >= n; --i) {
      if (bytes[i - 2] == 0xFF && bytes[i - 1] == 0xD9) {
        return true;
      }
    }
    return false;
  }
  if (n >= 8 && starts_with(bytes, "\x89PNG")) {
    return n >= 12 && starts_with(bytes, "IEND", n - 8);
  }
  return true;
}

std::optional<cv::Size> sized(std::uint64_t w, std::uint64_t h) {
  constexpr std::uint64_t kMost = 1U << 30;  // a side beyond this is no picture of ours either
  if (w == 0 || h == 0) {
    return std::nullopt;
  }
  return cv::Size(static_cast<int>(std::min(w, kMost)), static_cast<int>(std::min(h, kMost)));
}

// The frame size of a JPEG: the first start-of-frame segment (any coding but the tables).
std::optional<cv::Size> jpeg_size(const std::vector<uchar>& b) {
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) {
      return std::nullopt;
    }
    const uchar marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // segments without a length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) {  // the image ended or began before a frame header
      return std::nullopt;
    }
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      return sized(field(b, at + 7, 2, true), field(b, at + 5, 2, true));
    }
    at += 2 + field(b, at + 2, 2, true);
  }
  return std::nullopt;
}

// The first image of a TIFF: tags 256 (width) and 257 (height) of its first directory. A
// BigTIFF (version 43) has offsets and counts of 8 bytes and entries of 20.
std::optional<cv::Size> tiff_size(const std::vector<uchar>& b) {
  const bool big = b[0] == 'M';
  const bool wide = field(b, 2, 2, big) == 43;
  auto long_field = [&](std::size_t at) -> std::uint64_t {  // an offset or a count
    if (!wide) {
      return field(b, at, 4, big);
    }
    const std::uint64_t high = field(b, big ? at : at + 4, 4, big);
    return (high << 32) | field(b, big ? at + 4 : at, 4, big);
  };
  const std::uint64_t dir = long_field(wide ? 8 : 4);
  if (dir >= b.size()) {
    return std::nullopt;
  }
  const std::uint64_t entries = wide ? long_field(dir) : field(b, dir, 2, big);
  const std::size_t entry_size = wide ? 20 : 12;
  std::uint64_t w = 0;
  std::uint64_t h = 0;
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::size_t entry = dir + (wide ? 8 : 2) + entry_size * i;
    if (entry + entry_size > b.size()) {
      return std::nullopt;
    }
    const std::uint32_t tag = field(b, entry, 2, big);
    const std::uint32_t type = field(b, entry + 2, 2, big);
    const std::size_t at = entry + (wide ? 12 : 8);
    const std::uint64_t value = type == 3    ? field(b, at, 2, big)
                                : type == 16 ? long_field(at)
                                             : field(b, at, 4, big);
    if (tag == 256) {
      w = value;
    } else if (tag == 257) {
      h = value;
    }
  }
  return sized(w, h);
}

// The portable maps: "P1".."P6" and "Pf"/"PF" give width and height as the first two numbers
// (comments from '#' to the line's end); "P7" names them WIDTH and HEIGHT.
std::optional<cv::Size> portable_map_size(const std::vector<uchar>& b) {
  std::size_t at = 2;
  auto token = [&]() {
    std::string word;
    while (at < b.size() && word.size() < 32) {
      const char c = static_cast<char>(b[at++]);
      if (c == '#') {
        while (at < b.size() && b[at] != '\n') {
          ++at;
        }
      } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        if (!word.empty()) {
          break;
        }
      } else if (word == "0") {
        word = c;  // a leading zero adds nothing, nor may it push the number past the cap
      } else {
        word += c;
      }
    }
    return word;
  };
  auto number = [](const std::string& word) {
    std::uint64_t v = 0;
    for (char c : word) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0 || v > (1U << 31)) {
        return std::uint64_t{0};
      }
      v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return v;
  };
  if (b[1] == '7') {
    std::uint64_t w = 0;
    std::uint64_t h = 0;
    for (std::string word = token(); !word.empty() && word != "ENDHDR"; word = token()) {
      if (word == "WIDTH") {
        w = number(token());
      } else if (word == "HEIGHT") {
        h = number(token());
      }
    }
    return sized(w, h);
  }
  const std::uint64_t w = number(token());
  return sized(w, number(token()));
}

// A Radiance picture: text lines to an empty one, then its resolution ("-Y 480 +X 640"; the axis
// named first runs down the picture).
std::optional<cv::Size> radiance_size(const std::vector<uchar>& b) {
  constexpr std::string_view kEnd = "\n\n";
  const auto end = std::search(b.begin(), b.end(), kEnd.begin(), kEnd.end());
  if (end == b.end()) {
    return std::nullopt;
  }
  const auto from = end + static_cast<std::ptrdiff_t>(kEnd.size());
  const auto last = from + std::min<std::ptrdiff_t>(64, b.end() - from);
  const std::string line(from, std::find(from, last, '\n'));
  std::array<char, 2> axes{};
  std::array<std::uint64_t, 2> sides{};
  std::istringstream in(line);
  for (std::size_t i = 0; i < 2; ++i) {
    std::string axis;
    if (!(in >> axis >> sides.at(i)) || axis.size() != 2 || (axis[0] != '-' && axis[0] != '+')) {
      return std::nullopt;
    }
    axes.at(i) = axis[1];
  }
  if (axes == std::array<char, 2>{'Y', 'X'}) {
    return sized(sides[1], sides[0]);
  }
  if (axes == std::array<char, 2>{'X', 'Y'}) {
    return sized(sides[0], sides[1]);
  }
  return std::nullopt;
}

// An OpenEXR picture: its "dataWindow" attribute, a box of four little-endian int32 (the first
// and last column and row), among the attributes of its first header.
std::optional<cv::Size> openexr_size(const std::vector<uchar>& b) {
  std::size_t at = 8;
  auto name = [&]() {
    std::string text;
    while (at < b.size() && b[at] != 0 && text.size() < 256) {
      text += static_cast<char>(b[at++]);
    }
    ++at;
    return text;
  };
  for (std::string attribute = name(); !attribute.empty() && at < b.size(); attribute = name()) {
    const std::string type = name();
    const std::uint32_t bytes = field(b, at, 4, false);
    at += 4;
    if (attribute == "dataWindow" && type == "box2i" && bytes == 16) {
      auto side = [&](std::size_t low, std::size_t high) {
        const std::int64_t first = static_cast<std::int32_t>(field(b, at + low, 4, false));
        const std::int64_t last = static_cast<std::int32_t>(field(b, at + high, 4, false));
        return static_cast<std::uint64_t>(std::max<std::int64_t>(0, last - first + 1));
      };
      return sized(side(0, 8), side(4, 12));
    }
    at += bytes;
  }
  return std::nullopt;
}

// A JPEG 2000 picture: the image header box in the header box of a JP2 file (height, then
// width), or the size marker of a bare codestream (the grid less its offset).
std::optional<cv::Size> jpeg2000_size(const std::vector<uchar>& b) {
  if (b[0] == 0xFF) {
    const std::uint64_t w = field(b, 8, 4, true);
    const std::uint64_t h = field(b, 12, 4, true);
    const std::uint64_t x = field(b, 16, 4, true);
    const std::uint64_t y = field(b, 20, 4, true);
    return sized(w > x ? w - x : 0, h > y ? h - y : 0);
  }
  std::size_t at = 0;
  std::size_t end = b.size();
  while (at + 8 <= end) {
    const std::uint64_t length = field(b, at, 4, true);
    if (starts_with(b, "jp2h", at + 4)) {  // a box of boxes: look inside
      end = length < 8 ? end : std::min<std::uint64_t>(end, at + length);
      at += 8;
      continue;
    }
    if (starts_with(b, "ihdr", at + 4)) {
      return sized(field(b, at + 12, 4, true), field(b, at + 8, 4, true));
    }
    if (length < 8) {  // to the file's end, or a length of 64 bits: no header box before it
      return std::nullopt;
    }
    at += length;
  }
  return std::nullopt;
}

// A DICOM file: Rows (0028,0010) and Columns (0028,0011), unsigned 16-bit, as the data set holds
// them in the clear before its pixel data, in explicit ("US", length 2) or implicit (length 4)
// form. A deflated data set shows neither.
std::optional<cv::Size> dicom_size(const std::vector<uchar>& b) {
  std::array<std::uint32_t, 2> sides{};  // rows, columns
  for (std::size_t at = 132; at + 10 <= b.size(); ++at) {
    const std::uint32_t group = field(b, at, 2, false);
    const std::uint32_t element = field(b, at + 2, 2, false);
    if (group == 0x7FE0 && element == 0x0010) {
      break;
    }
    const bool two_bytes = (starts_with(b, "US", at + 4) && field(b, at + 6, 2, false) == 2) ||
                           field(b, at + 4, 4, false) == 2;
    if (group == 0x0028 && (element == 0x0010 || element == 0x0011) && two_bytes &&
        sides.at(element - 0x0010) == 0) {
      sides.at(element - 0x0010) = field(b, at + 8, 2, false);
    }
  }
  return sized(sides[1], sides[0]);
}

cv::Mat to_8bit(cv::Mat picture) {
  if (picture.depth() == CV_16U) {
    picture.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()), 1.0 / 257);
  } else if (picture.depth() == CV_32F) {
    picture.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()), 255);
  } else if (picture.depth() != CV_8U) {
    picture.convertTo(picture, CV_MAKETYPE(CV_8U, picture.channels()));
  }
  return picture;
}

// The kind of a picture file an extension names, and what that kind holds.
struct PictureKind {
  std::string_view ext;
  bool grey;    // one channel
  bool colour;  // three channels
  bool alpha;   // four
  bool floats;  // 32-bit float, 0..1
};

constexpr std::array<PictureKind, 20> kPictureKinds{{
    {".png", true, true, true, false},   {".tif", true, true, true, false},
    {".tiff", true, true, true, false},  {".webp", false, true, true, false},
    {".pam", true, true, true, false},   {".jpg", true, true, false, false},
    {".jpeg", true, true, false, false}, {".jpe", true, true, false, false},
    {".jp2", true, true, false, false},  {".bmp", true, true, false, false},
    {".dib", true, true, false, false},  {".pnm", true, true, false, false},
    {".ras", false, true, false, false}, {".sr", false, true, false, false},
    {".ppm", false, true, false, false}, {".pgm", true, false, false, false},
    {".pbm", true, false, false, false}, {".exr", true, true, true, true},
    {".hdr", false, true, false, true},  {".pfm", true, true, false, true},
}};

// The entry of a table of kinds (pictures or videos) that an extension names; null for none.
template <typename Kind, std::size_t N>
const Kind* kind_named(const std::array<Kind, N>& kinds, std::string_view ext) {
  for (const Kind& kind : kinds) {
    if (kind.ext == ext) {
      return &kind;
    }
  }
  return nullptr;
}

const PictureKind* picture_kind(std::string_view ext) {
  return kind_named(kPictureKinds, ext);
}

// The picture as `kind` holds it: alpha dropped where the kind has none, grey made colour and
// colour grey as it must, 8-bit or float as it takes them.
cv::Mat held_as(const cv::Mat& picture, const PictureKind& kind) {
  cv::Mat out = picture;
  const int channels = out.channels();
  if (channels == 4 && !kind.alpha) {
    cv::cvtColor(out, out, kind.colour ? cv::COLOR_BGRA2BGR : cv::COLOR_BGRA2GRAY);
  } else if (channels == 3 && !kind.colour) {
    cv::cvtColor(out, out, cv::COLOR_BGR2GRAY);
  } else if (channels == 1 && !kind.grey) {
    cv::cvtColor(out, out, cv::COLOR_GRAY2BGR);
  } else if (channels == 2) {
    cv::Mat first;
    cv::extractChannel(out, first, 0);
    return held_as(first, kind);
  }
  const int depth = out.depth();
  if (kind.floats && depth != CV_32F) {
    const double scale = depth == CV_8U ? 1.0 / 255 : depth == CV_16U ? 1.0 / 65535 : 1.0;
    out.convertTo(out, CV_MAKETYPE(CV_32F, out.channels()), scale);
  } else if (!kind.floats) {
    out = to_8bit(out);
  }
  return out;
}

// Encodes and writes a picture into `partial`; false when the codec refused it.
// The picture in the bytes of a file of `kind`; false when the codec refused it.
bool encoded(const cv::Mat& picture, const PictureKind& kind, std::vector<uchar>& bytes) {
  try {
    const QuietErrors quiet;
    cv::Mat held = held_as(picture, kind);
    std::vector<int> options;
    if (kind.ext == ".pam") {
      // Without its tuple type a reader cannot tell grey from alpha; OpenCV writes the channels
      // in its own order, where the format has red first.
      const int channels = held.channels();
      options = {cv::IMWRITE_PAM_TUPLETYPE, channels == 1   ? cv::IMWRITE_PAM_FORMAT_GRAYSCALE
                                            : channels == 3 ? cv::IMWRITE_PAM_FORMAT_RGB
                                                            : cv::IMWRITE_PAM_FORMAT_RGB_ALPHA};
      if (channels >= 3) {
        cv::Mat red_first;  // a new picture: `held` may share the caller's pixels
        cv::cvtColor(held, red_first, channels == 3 ? cv::COLOR_BGR2RGB : cv::COLOR_BGRA2RGBA);
        held = red_first;
      }
    } else if (kind.ext == ".pbm") {
      // OpenCV makes only a black pixel black; a bilevel picture splits at mid-grey.
      cv::Mat bilevel;
      cv::threshold(held, bilevel, 127, 255, cv::THRESH_BINARY);
      held = bilevel;
    }
    if (!cv::imencode(std::string(kind.ext), held, bytes, options)) {
      return false;
    }
  } catch (const cv::Exception&) {
    return false;
  }
  return true;
}

// Encodes and writes a picture into `partial`; false when the codec refused it or the file could
// not be written whole.
bool write_encoded(const std::string& partial, const cv::Mat& picture, const PictureKind& kind) {
  std::vector<uchar> bytes;
  if (!encoded(picture, kind, bytes)) {
    return false;
  }
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

// The video kinds written, with their encoder: .avi through OpenCV's own Motion JPEG writer,
// which keeps any size; the others through FFmpeg, whose writer takes even sizes only.
struct VideoKind {
  std::string_view ext;
  int backend;
  std::array<char, 4> fourcc;
  bool odd_sizes;
};

constexpr std::array<VideoKind, 7> kVideoKinds{{
    {".avi", cv::CAP_OPENCV_MJPEG, {'M', 'J', 'P', 'G'}, true},
    {".mp4", cv::CAP_FFMPEG, {'m', 'p', '4', 'v'}, false},
    {".m4v", cv::CAP_FFMPEG, {'m', 'p', '4', 'v'}, false},
    {".mov", cv::CAP_FFMPEG, {'m', 'p', '4', 'v'}, false},
    {".mkv", cv::CAP_FFMPEG, {'m', 'p', '4', 'v'}, false},
    {".mpg", cv::CAP_FFMPEG, {'m', 'p', '4', 'v'}, false},
    {".webm", cv::CAP_FFMPEG, {'V', 'P', '8', '0'}, false},
}};

const VideoKind* video_kind(std::string_view ext) {
  return kind_named(kVideoKinds, ext);
}

bool open_writer(cv::VideoWriter& writer, const std::string& path, const VideoKind& kind,
                 double fps, cv::Size size) {
  const QuietErrors quiet;
  const int fourcc =
      cv::VideoWriter::fourcc(kind.fourcc[0], kind.fourcc[1], kind.fourcc[2], kind.fourcc[3]);
  try {
    // FFmpeg's writer refuses a quality setting; OpenCV's own takes it (percent).
    const std::vector<int> quality = kind.backend == cv::CAP_OPENCV_MJPEG
                                         ? std::vector<int>{cv::VIDEOWRITER_PROP_QUALITY, 95}
                                         : std::vector<int>{};
    return writer.open(path, kind.backend, fourcc, fps, size, quality);
  } catch (const cv::Exception&) {
    return false;
  }
}

// Whether a pattern holds exactly one number, such as out_%03d.png ("%%" stands for '%').
bool one_number(const std::string& pattern) {
  int numbers = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    if (j < pattern.size() && pattern[j] == '0') {
      ++j;
    }
    while (j < pattern.size() && j - i < 4 &&
           std::isdigit(static_cast<unsigned char>(pattern[j])) != 0) {
      ++j;
    }
    if (j >= pattern.size() || pattern[j] != 'd') {
      return false;
    }
    ++numbers;
    i = j;
  }
  return numbers == 1;
}

std::string temporary_beside(const std::string& path, const std::string& tag = "") {
  const fs::path p(path);
  return (p.parent_path() / ("." + p.stem().string() + ".partial" + tag + p.extension().string()))
      .string();
}

std::string numbered(const std::string& pattern, int number) {
  if (!one_number(pattern)) {
    throw efx::Error("'" + pattern +
                     "' is no numbered pattern: it holds one %d, such as in_%03d.png");
  }
  std::vector<char> buffer(pattern.size() + 32);
  std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), number);
  return buffer.data();
}

std::string pixels(cv::Size size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// A picture or frame of more pixels than an image may hold is refused before it is decoded.
void check_pixels(const std::string& what, cv::Size size) {
  if (static_cast<double>(size.width) * size.height > kMostPixels) {
    throw efx::Error(what + " is " + pixels(size) + " pixels, more than an image may hold (2^28)");
  }
}

}  // namespace

std::optional<cv::Size> declared_size(const std::vector<uchar>& b) {
  if (b.size() < 16) {
    return std::nullopt;
  }
  if (starts_with(b, "\x89PNG\r\n\x1a\n") && starts_with(b, "IHDR", 12)) {
    return sized(field(b, 16, 4, true), field(b, 20, 4, true));
  }
  if (b[0] == 0xFF && b[1] == 0xD8) {
    return jpeg_size(b);
  }
  if (starts_with(b, "RIFF") && starts_with(b, "WEBP", 8)) {
    if (starts_with(b, "VP8 ", 12) && field(b, 23, 3, true) == 0x9D012A) {
      return sized(field(b, 26, 2, false) & 0x3FFF, field(b, 28, 2, false) & 0x3FFF);
    }
    if (starts_with(b, "VP8L", 12) && b.size() >= 25 && b[20] == 0x2F) {
      const std::uint32_t bits = field(b, 21, 4, false);
      return sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
    }
    if (starts_with(b, "VP8X", 12)) {
      return sized(field(b, 24, 3, false) + 1, field(b, 27, 3, false) + 1);
    }
    return std::nullopt;
  }
  if ((starts_with(b, "II") && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
      (starts_with(b, "MM") && b[2] == 0 && (b[3] == 42 || b[3] == 43))) {
    return tiff_size(b);
  }
  if (b[0] == 'P' &&
      std::string_view("1234567fF").find(static_cast<char>(b[1])) != std::string_view::npos) {
    return portable_map_size(b);
  }
  if (starts_with(b, "#?")) {
    return radiance_size(b);
  }
  if (field(b, 0, 4, true) == 0x59A66A95) {  // Sun raster
    return sized(field(b, 4, 4, true), field(b, 8, 4, true));
  }
  if (field(b, 0, 4, false) == 20000630) {  // OpenEXR
    return openexr_size(b);
  }
  if (starts_with(b, std::string_view("\0\0\0\x0cjP  \r\n\x87\n", 12)) ||
      starts_with(b, "\xff\x4f\xff\x51")) {
    return jpeg2000_size(b);
  }
  if (starts_with(b, "DICM", 128)) {
    return dicom_size(b);
  }
  if (starts_with(b, "BM")) {
    if (field(b, 14, 4, false) == 12) {  // the old core header: 16-bit sides
      return sized(field(b, 18, 2, false), field(b, 20, 2, false));
    }
    const auto w = static_cast<std::int32_t>(field(b, 18, 4, false));
    const auto h = static_cast<std::int32_t>(field(b, 22, 4, false));  // negative: top-down
    return sized(static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(w))),
                 static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(h))));
  }
  return std::nullopt;
}

cv::Mat read_picture(const std::string& path) {
  const std::vector<uchar> bytes = read_bytes(path);
  if (bytes.empty() || !looks_complete(bytes)) {
    throw efx::Error("'" + path + "' is empty or cut short");
  }
  if (const std::optional<cv::Size> size = declared_size(bytes)) {
    check_pixels("'" + path + "'", *size);
  } else if (starts_with(bytes, "DICM", 128)) {
    // Its decoder inflates the whole file before it looks at the size.
    throw efx::Error("'" + path + "' is a DICOM file whose size is not in the clear");
  }
  cv::Mat picture;
  try {
    const QuietErrors quiet;
    picture = cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
    if (!picture.empty() && picture.channels() != 4) {
      // Read again with the EXIF orientation applied; depth and grey kept.
      picture = cv::imdecode(bytes, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR);
    }
    // OpenCV reads a PAM's channels as they lie, where the format has red first.
    if (starts_with(bytes, "P7") && picture.channels() >= 3) {
      cv::cvtColor(picture, picture,
                   picture.channels() == 3 ? cv::COLOR_RGB2BGR : cv::COLOR_RGBA2BGRA);
    }
  } catch (const cv::Exception& error) {
    // The decoder's own limit, for kinds whose header is not read above.
    if (error.err.find("CV_IO_MAX_IMAGE") != std::string::npos) {
      throw efx::Error("'" + path + "' declares more pixels than an image may hold (2^28)");
    }
    picture.release();
  }
  if (picture.empty()) {
    throw efx::Error("'" + path + "' is not a picture that can be read");
  }
  return to_8bit(picture);
}

void write_picture(const std::string& path, const cv::Mat& picture) {
  const PictureKind* kind = picture_kind(extension_of(path));
  if (kind == nullptr) {
    throw efx::Error("cannot write '" + path + "': unknown picture format '" + extension_of(path) +
                     "'");
  }
  const std::string partial = temporary_beside(path);
  const bool written = write_encoded(partial, picture, *kind);
  std::error_code error;
  if (!written) {
    fs::remove(partial, error);
    throw efx::Error("cannot write '" + path + "'");
  }
  fs::rename(partial, path, error);
  if (error) {
    fs::remove(partial, error);
    throw efx::Error("cannot write '" + path + "'");
  }
}

bool is_pattern(const std::string& path) {
  return path.find('%') != std::string::npos;
}

bool is_video_path(const std::string& path) {
  static const char* kVideo[] = {".mp4", ".avi", ".mov", ".mkv", ".webm", ".m4v", ".mpg", ".gif"};
  const std::string ext = extension_of(path);
  return is_pattern(path) ||
         std::any_of(std::begin(kVideo), std::end(kVideo), [&](const char* v) { return ext == v; });
}

struct FrameStream::Video {
  cv::VideoCapture capture;
};

FrameStream::FrameStream(std::string path) : path_(std::move(path)) {
  if (is_pattern(path_)) {
    while (fs::exists(numbered(path_, count_ + 1))) {
      ++count_;
    }
    if (count_ == 0) {
      throw efx::Error("no frames match '" + path_ + "' (counted from 1)");
    }
    return;
  }
  video_ = std::make_unique<Video>();
  const QuietErrors quiet;
  if (!fs::exists(path_) || !video_->capture.open(path_, cv::CAP_FFMPEG)) {
    throw efx::Error("cannot read the video '" + path_ + "'");
  }
  // The frame size the stream declares, before a frame is decoded.
  check_pixels("a frame of '" + path_ + "'",
               {static_cast<int>(video_->capture.get(cv::CAP_PROP_FRAME_WIDTH)),
                static_cast<int>(video_->capture.get(cv::CAP_PROP_FRAME_HEIGHT))});
  fps_ = video_->capture.get(cv::CAP_PROP_FPS);
  if (!(fps_ > 0 && fps_ < 1000)) {
    fps_ = 25;
  }
  // Count by decoding: the container's own count is not always right.
  while (video_->capture.grab()) {
    ++count_;
  }
  video_->capture.release();
  if (count_ == 0 || !video_->capture.open(path_, cv::CAP_FFMPEG)) {
    throw efx::Error("the video '" + path_ + "' has no frames");
  }
}

FrameStream::~FrameStream() = default;

const cv::Mat& FrameStream::frame(int index) {
  index = std::clamp(index, 0, count_ - 1);
  if (index == at_) {
    return current_;
  }
  if (!video_) {
    current_ = read_picture(numbered(path_, index + 1));
    at_ = index;
    return current_;
  }
  const QuietErrors quiet;
  if (index < at_) {
    video_->capture.release();
    video_->capture.open(path_, cv::CAP_FFMPEG);
    at_ = -1;
  }
  cv::Mat frame;
  while (at_ < index) {
    if (!video_->capture.read(frame)) {
      break;  // a short video repeats its last frame
    }
    ++at_;
    if (at_ == index) {
      current_ = frame.clone();
    }
  }
  at_ = index;
  if (current_.empty()) {
    throw efx::Error("cannot read frame " + std::to_string(index + 1) + " of '" + path_ + "'");
  }
  return current_;
}

std::string output_problem(const std::string& path) {
  const std::string cannot = "cannot write '" + path + "': ";
  const bool pattern = is_pattern(path);
  if (pattern && !one_number(path)) {
    return cannot + "a numbered pattern holds one %d, such as out_%03d.png";
  }
  const std::string first = pattern ? numbered(path, 1) : path;
  std::error_code error;
  if (fs::is_directory(first, error) || fs::path(first).filename().empty()) {
    return cannot + "it is a folder";
  }
  const std::string ext = extension_of(first);
  if (ext.empty()) {
    return cannot + "no extension tells its format (.png, .jpg, .mp4 ...)";
  }
  const VideoKind* video = pattern ? nullptr : video_kind(ext);
  if (!pattern && is_video_path(path) && video == nullptr) {
    return cannot + "videos are not written as '" + ext + "' (.mp4, .avi, .mov, .mkv, .webm can)";
  }
  const PictureKind* picture = video != nullptr ? nullptr : picture_kind(ext);
  if (video == nullptr && picture == nullptr) {
    return cannot + "unknown picture format '" + ext + "'";
  }
  const fs::path parent = fs::path(first).parent_path();
  if (!parent.empty() && !fs::is_directory(parent, error)) {
    return cannot + "no folder '" + parent.string() + "'";
  }
  // The file the output is first written into, made and removed again; then a tiny video of
  // this kind written in its place, or a tiny picture encoded.
  const std::string partial = temporary_beside(first);
  const int file = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) {
    return cannot + "no file can be made there (" + std::strerror(errno) + ")";
  }
  ::close(file);
  bool written = false;
  if (video != nullptr) {
    cv::VideoWriter writer;
    written = open_writer(writer, partial, *video, 25, {16, 16});
    const QuietErrors quiet;
    writer.release();
  } else {
    // Encoded in memory: a disk that is full says nothing of the encoder. 32 pixels a side:
    // JPEG 2000's encoder refuses a picture smaller than its levels of detail.
    std::vector<uchar> bytes;
    written = encoded(cv::Mat(32, 32, CV_8UC3, cv::Scalar::all(128)), *picture, bytes);
  }
  fs::remove(partial, error);
  if (!written && video != nullptr) {
    return cannot + "no '" + ext + "' video could be started there (no encoder, or no room)";
  }
  if (!written) {
    return cannot + "this build has no encoder for '" + ext + "'";
  }
  return "";
}

// Whether a video file just written holds all its `frames`, counted by decoding: the writers do
// not tell when the disk took only part of what they wrote, and a container cut short may still
// seek to where its last frame should be.
bool holds_frames(const std::string& path, int frames) {
  const QuietErrors quiet;
  try {
    cv::VideoCapture capture;
    if (!capture.open(path, cv::CAP_FFMPEG)) {
      return false;
    }
    int count = 0;
    while (capture.grab()) {
      ++count;
    }
    return count == frames;
  } catch (const cv::Exception&) {
    return false;
  }
}

struct OutputFile::Video {
  cv::VideoWriter writer;
  std::string partial;
  cv::Size size;
  int frames = 0;  // written
};

OutputFile::OutputFile(std::string path, double fps) : path_(std::move(path)), fps_(fps) {
  if (const std::string problem = output_problem(path_); !problem.empty()) {
    throw efx::Error(problem);
  }
}

OutputFile::~OutputFile() {
  std::error_code error;
  if (video_) {
    {
      const QuietErrors quiet;  // the run's own error line is still to come
      video_->writer.release();
    }
    fs::remove(video_->partial, error);
  }
  for (const std::string& file : pending_) {
    fs::remove(file, error);
  }
}

void OutputFile::take(const cv::Mat& picture) {
  ++stored_;
  if (is_pattern(path_)) {
    const std::string target = numbered(path_, stored_);
    const std::string partial = temporary_beside(target);
    pending_.push_back(partial);
    const PictureKind* kind = picture_kind(extension_of(target));
    if (kind == nullptr || !write_encoded(partial, picture, *kind)) {
      throw efx::Error("cannot write '" + target + "'");
    }
    return;
  }
  if (const VideoKind* kind = video_kind(extension_of(path_))) {
    static constexpr PictureKind kFrame{".frame", false, true, false, false};
    cv::Mat frame = held_as(picture, kFrame);
    if (!video_) {
      video_ = std::make_unique<Video>();
      video_->partial = temporary_beside(path_);
      video_->size = frame.size();
      if (!open_writer(video_->writer, video_->partial, *kind, fps_, frame.size())) {
        throw efx::Error("cannot write the video '" + path_ + "'");
      }
      const cv::Size even(frame.cols & ~1, frame.rows & ~1);
      if (!kind->odd_sizes && even != frame.size()) {
        std::fprintf(stderr,
                     "efx: note: '%s' is %s pixels, not %s: its encoder takes even sizes only "
                     "(an .avi keeps any size)\n",
                     path_.c_str(), pixels(even).c_str(), pixels(frame.size()).c_str());
      }
    }
    if (frame.size() != video_->size) {
      cv::resize(frame, frame, video_->size, 0, 0, cv::INTER_AREA);
    }
    const QuietErrors quiet;
    video_->writer.write(frame);
    ++video_->frames;
    return;
  }
  last_ = picture;
}

void OutputFile::commit() {
  std::error_code error;
  if (stored_ == 0) {
    throw efx::Error("the effect stored no picture");
  }
  if (video_) {
    {
      const QuietErrors quiet;
      video_->writer.release();
    }
    if (!holds_frames(video_->partial, video_->frames)) {
      fs::remove(video_->partial, error);
      video_.reset();
      throw efx::Error("cannot write the video '" + path_ + "' whole (is the disk full?)");
    }
    fs::rename(video_->partial, path_, error);
    video_.reset();
  } else if (!pending_.empty()) {
    for (std::size_t i = 0; i < pending_.size() && !error; ++i) {
      fs::rename(pending_[i], numbered(path_, static_cast<int>(i) + 1), error);
    }
    pending_.clear();
  } else {
    write_picture(path_, last_);
    if (stored_ > 1) {
      std::fprintf(stderr, "efx: note: the effect stored %d pictures; '%s' holds the last\n",
                   stored_, path_.c_str());
    }
  }
  if (error) {
    throw efx::Error("cannot write '" + path_ + "'");
  }
}

}  // namespace host
