// The `efx` command as a user meets it: exit status, one clear line, outputs whole or not at all.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>
#include <string>

#include "host/runner/media.hpp"
#include "tests/support/fixture.hpp"

namespace {

namespace fs = std::filesystem;

// What one call of the command left behind: its exit status and all it wrote to standard error.
// Standard output is thrown away.
struct Result {
  int status;
  std::string err;
};

// `before` runs in the same shell first, to limit what the command may do.
Result efx(const std::string& args, const std::string& before = "") {
  // The counter, with the test's name and the process id, gives each call a standard error file of
  // its own.
  static int call = 0;
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string err_file = testing::TempDir() + "efx_stderr_" + test->name() + "_" +
                               std::to_string(::getpid()) + "_" + std::to_string(++call) + ".txt";
  // The shell reads this line as it stands: `before` has to end in its own separator, and a caller
  // quotes whatever must stay one word.
  const std::string command =
      before + std::string(EFX_COMMAND) + " " + args + " 2>" + err_file + " >/dev/null";
  const int raw = std::system(command.c_str());
  std::ifstream in(err_file);
  std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::remove(err_file.c_str());
  return {WEXITSTATUS(raw), err};
}

// Gives each test a folder of its own that holds one 64 x 48 photo, and removes it afterwards with
// all the test put there. `dir_` ends in a slash, so a file name is appended to it directly.
class Command : public testing::Test {
 protected:
  void SetUp() override {
    // A folder of this process's own: the same tests of other checkouts may run beside it.
    dir_ = testing::TempDir() + "efx_cli_" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
           std::to_string(::getpid()) + "/";
    fs::create_directories(dir_);
    // The photo is an entry of the folder too: tests that count what is left in `dir_` count it as
    // one.
    photo_ = dir_ + "photo.png";
    cv::imwrite(photo_, efx_test::photo({64, 48}));
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_, photo_;
};

TEST_F(Command, RunsAnEffectQuietly) {
  const Result r = efx("run glow " + photo_ + " -o " + dir_ + "glow.png");
  EXPECT_EQ(r.status, 0) << r.err;
  // An empty standard error means that the run gave no warning either, not just that it succeeded.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(cv::imread(dir_ + "glow.png").size(), cv::Size(64, 48));
}

// Each case has to fail with status 1, say why in exactly one line, and leave the file already
// standing at the output path untouched.
TEST_F(Command, BadInputGivesOneLineAndStatusOne) {
  // A JPEG cut short.
  std::vector<uchar> jpeg;
  cv::imencode(".jpg", efx_test::photo({64, 48}), jpeg);
  std::ofstream(dir_ + "cut.jpg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()),
             static_cast<std::streamsize>(jpeg.size() / 2));
  // At 100 x 100 this scene is smaller than the 814 x 700 that the last case expects to be asked
  // for.
  cv::imwrite(dir_ + "small_scene.png", efx_test::photo({100, 100}));
  // A PNG whole to its end, with a byte of its pixel data spoilt, and a video that is none:
  // their codecs' own complaints stay off the terminal.
  std::vector<uchar> png;
  cv::imencode(".png", efx_test::photo({64, 48}), png);
  // XOR with 0xFF changes the byte whatever its value and keeps the file's length, so the damage
  // shows in the chunk's checksum and not as a file cut short.
  png[png.size() / 2] ^= 0xFF;
  std::ofstream(dir_ + "spoilt.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::ofstream(dir_ + "fake.mp4") << "not a video";
  const struct {
    std::string args, message;
  } cases[] = {
      {"run nonesuch " + photo_ + " -o OUT", "unknown effect 'nonesuch'"},
      {"run glow " + dir_ + "missing.png -o OUT", "cannot read"},
      {"run glow " + dir_ + "cut.jpg -o OUT", "cut short"},
      {"run glow " + dir_ + "spoilt.png -o OUT", "not a picture that can be read"},
      {"run glow " + dir_ + "fake.mp4 -o OUT", "cannot read the video"},
      {"run glow " + photo_ + " --unset intensity -o OUT", "parameter 'intensity' is not set"},
      {"run glow " + photo_ + " --set intensity=much -o OUT", "must be a number"},
      {"run dices " + photo_ + " --set mode=Shiny -o OUT", "unknown blend mode 'Shiny'"},
      {"run dices " + photo_ + " --slot backgroundImg=" + dir_ + "small_scene.png -o OUT",
       "needs 814 x 700"},
  };
  const std::string out = dir_ + "kept.png";
  for (const auto& c : cases) {
    // Written anew for each case, so that one case cannot spoil the next. The temporary stream
    // closes at the end of the statement, so the text is on disk before the command starts.
    std::ofstream(out) << "what stood there";
    std::string args = c.args;
    // OUT is a placeholder in the table for the path of the file that must survive.
    if (const auto at = args.find("OUT"); at != std::string::npos) {
      args.replace(at, 3, out);
    }
    const Result r = efx(args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Counting line ends catches a second message, such as a codec's own complaint, as well as a
    // message without a line end.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    std::ifstream kept(out);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "what stood there") << "a failed run leaves the output as it was";
  }
}

// One line lacks -o and the other names no known command. Both are misuse of the command line,
// which status 2 tells apart from the 1 of a run that failed.
TEST_F(Command, WrongCommandLineIsStatusTwo) {
  EXPECT_EQ(efx("run glow " + photo_).status, 2);
  EXPECT_EQ(efx("frobnicate").status, 2);
}

TEST_F(Command, AnOutputThatCannotBeWrittenIsRefusedBeforeTheRun) {
  // A plain file, so that `a_file/out.png` has a parent that exists but is no folder.
  std::ofstream(dir_ + "a_file") << "x";
  fs::create_directories(dir_ + "folder");
  // Each output is refused for a different property of its path. The last name has 250 + 4 = 254
  // bytes, which fits the usual limit of 255 by itself; the longer name of the file written beside
  // it does not.
  const struct {
    std::string output, message;
  } cases[] = {
      {"out.xyz", "unknown picture format '.xyz'"},
      {"out", "no extension"},
      {"no/such/folder/out.png", "no folder"},
      {"a_file/out.png", "no folder"},
      {"folder", "it is a folder"},
      {"out.gif", "videos are not written as '.gif'"},
      {"out_%s.png", "holds one %d"},
      {"out_%d_%d.png", "holds one %d"},
      {std::string(250, 'a') + ".png", "no file can be made there"},  // its partial file's name
  };
  for (const auto& c : cases) {
    // The input does not exist: a check made after reading it would say so instead.
    const Result r = efx("run shapeism " + dir_ + "missing.png -o '" + dir_ + c.output + "'");
    // Status 2 shows that the output was judged first: the missing input would have ended in
    // status 1.
    EXPECT_EQ(r.status, 2) << c.output << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir_ + "no")) << "refusing makes no folder";
  // The three entries are photo.png, a_file and folder, all made by the test itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
      << "nor leaves a file behind";
}

TEST_F(Command, EveryResultIsStoredInEveryFormat) {
  // Pairs effects with formats so that the result has to be converted on its way to some of the
  // files; where `channels` is 0, only the size is checked.
  const struct {
    std::string effect, ext;
    int channels;  // what the file holds; 0: as the result has them
  } cases[] = {
      {"threshold", ".ppm", 3}, {"glow", ".pgm", 1}, {"threshold", ".jpg", 0}, {"glow", ".pbm", 1},
      {"glow", ".tif", 0},      {"glow", ".bmp", 0}, {"glow", ".webp", 3},     {"glow", ".pfm", 0},
      {"glow", ".hdr", 3},      {"glow", ".jp2", 3},
  };
  for (const auto& c : cases) {
    const std::string out = dir_ + "out" + c.ext;
    const Result r = efx("run " + c.effect + " " + photo_ + " -o " + out);
    EXPECT_EQ(r.status, 0) << c.effect << c.ext << ": " << r.err;
    EXPECT_EQ(r.err, "") << "no codec text reaches the terminal";
    // IMREAD_UNCHANGED keeps the file's own channel count. The default would turn a grey file into
    // three channels, and the count below would say nothing about the file.
    const cv::Mat stored = cv::imread(out, cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(stored.empty()) << out;
    EXPECT_EQ(stored.size(), cv::Size(64, 48)) << out;
    if (c.channels != 0) {
      EXPECT_EQ(stored.channels(), c.channels) << out;
    }
  }
}

// Every kind of picture in every format: grey, colour, colour with alpha and float, each of one
// tone that must come back as it went in, channel by channel (within the lossy formats' error),
// made grey or colour as the format holds it.
TEST(PictureFiles, HoldWhatTheFormatTakes) {
  const std::string dir = testing::TempDir() + "efx_cli_kinds_" + std::to_string(::getpid()) + "/";
  fs::create_directories(dir);
  // Both sides are odd and differ, so swapped sides show, and a row of 9 one-bit pixels needs a
  // second, partly filled byte.
  const cv::Size size(9, 7);
  const cv::Scalar colour(40, 100, 200);  // blue, green, red
  // The weights OpenCV uses for grey: 4.56 + 58.7 + 59.8 = 123.06, the tone expected where a
  // colour picture goes into a grey format.
  const double grey_of_colour = 0.114 * 40 + 0.587 * 100 + 0.299 * 200;
  // The float picture is the same colour scaled to 0..1, so once read back as 8-bit it is held to
  // the same 40, 100 and 200.
  const cv::Mat pictures[] = {
      cv::Mat(size, CV_8UC1, cv::Scalar::all(100)),
      cv::Mat(size, CV_8UC3, colour),
      cv::Mat(size, CV_8UC4, cv::Scalar(40, 100, 200, 160)),
      cv::Mat(size, CV_32FC3, colour / 255),
  };
  // What each format is expected to keep. `tolerance` is in levels of 0..255 and applies to the
  // mean of a channel.
  const struct {
    std::string ext;
    int channels;  // 0: as given, alpha dropped where `alpha` is false
    bool alpha;    // kept
    double tolerance;
  } formats[] = {
      {".png", 0, true, 0},  {".tif", 0, true, 0},  {".pam", 0, true, 0},  {".jpg", 0, false, 4},
      {".bmp", 0, false, 0}, {".pnm", 0, false, 0}, {".ppm", 3, false, 0}, {".pgm", 1, false, 1},
      {".webp", 0, true, 4}, {".ras", 3, false, 0}, {".sr", 3, false, 0},  {".exr", 0, true, 1},
      {".pfm", 0, false, 1}, {".hdr", 3, false, 3}, {".pbm", 1, false, 0},
  };
  for (const auto& format : formats) {
    for (const cv::Mat& picture : pictures) {
      const std::string path = dir + "p" + format.ext;
      const std::string what = format.ext + " from " + std::to_string(picture.channels());
      ASSERT_NO_THROW(host::write_picture(path, picture)) << what;
      const cv::Mat back = host::read_picture(path);
      int expected = format.channels;
      if (expected == 0) {
        // The picture with alpha is expected back with 4 channels from .png but with 3 from .bmp;
        // grey and plain colour keep their own count.
        expected = picture.channels() == 4 && !format.alpha ? 3 : picture.channels();
      }
      if (format.ext == ".webp" && picture.channels() == 1) {
        expected = 3;  // WebP has no grey
      }
      ASSERT_EQ(back.channels(), expected) << what;
      EXPECT_EQ(back.size(), size) << what;
      // Each picture has a single tone, so the mean of a channel stands for all its pixels, and
      // the scatter of a lossy format largely evens out.
      const cv::Scalar mean = cv::mean(back);
      // Stops at three channels: the value of alpha is not compared, only its presence through the
      // channel count above.
      for (int c = 0; c < std::min(expected, 3); ++c) {
        // A grey picture gives 100 in every channel, a colour picture in a grey format gives
        // 123.06, and otherwise each channel keeps its own tone.
        double want = picture.channels() == 1 ? 100 : expected == 1 ? grey_of_colour : colour[c];
        if (format.ext == ".pbm") {
          // One bit a pixel leaves only black and white. Both 100 and 123.06 lie below 128, so
          // black is expected from all four pictures.
          want = want < 128 ? 0 : 255;
        }
        EXPECT_NEAR(mean[c], want, format.tolerance) << what << ", channel " << c;
      }
    }
  }
  // A PAM has red first, whatever order the host keeps.
  host::write_picture(dir + "p.pam", pictures[1]);
  std::ifstream in(dir + "p.pam", std::ios::binary);
  const std::string pam{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Seven is the length of the marker with its line end, so `pixels` is the offset of the first
  // pixel's first byte.
  const std::size_t pixels = pam.find("ENDHDR\n") + 7;
  ASSERT_LT(pixels + 3, pam.size());
  // Red, 200, lies at the first byte and blue, 40, at the third; the reverse would mean that
  // OpenCV's blue-first order had reached the file.
  EXPECT_EQ(static_cast<unsigned char>(pam[pixels]), 200);
  EXPECT_EQ(static_cast<unsigned char>(pam[pixels + 2]), 40);
  fs::remove_all(dir);
}

// The headers of pictures far larger than an image may hold: a few dozen bytes each, and one
// PNG that decodes whole, 20000 x 20000 of grey from 300 kB.
namespace bombs {

// Appends the low `bytes` bytes of `v`, at most 4 of them; higher ones are dropped. With 17 and 2
// bytes, big gives 00 11 and little gives 11 00 in hex.
void put(std::string& s, std::uint32_t v, int bytes, bool big) {
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (big ? bytes - 1 - i : i);
    s += static_cast<char>((v >> shift) & 0xFF);
  }
}

// The checksum that ends each PNG chunk, worked out bit by bit. The header must carry the right
// one, or a decoder could refuse the file for that and not for its size.
std::uint32_t crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (char c : data) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) {
      // `0U - (crc & 1)` is all ones when the low bit is set and 0 otherwise, so the constant is
      // applied only for a set bit, without a branch.
      crc = (crc >> 1) ^ (0xEDB88320 & (0U - (crc & 1)));
    }
  }
  return ~crc;
}

// `count` zero bytes as a zlib stream: one fixed-code block of a literal 0 and repeats of it.
std::string zeros(std::uint64_t count) {
  std::string out = "\x78\x01";
  std::uint32_t bits = 0;
  int used = 0;
  // Whole bytes leave as soon as they fill, so `used` is at most 7 between calls and a short value
  // shifted by it stays within 32 bits.
  auto emit = [&](std::uint32_t value, int n) {  // value's bits, lowest first
    bits |= value << used;
    used += n;
    while (used >= 8) {
      out += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      used -= 8;
    }
  };
  // Deflate packs Huffman codes from their highest bit but its other fields from the lowest, so a
  // code has to go out one bit at a time.
  auto code = [&](std::uint32_t value, int n) {  // a Huffman code, highest bit first
    for (int i = n - 1; i >= 0; --i) {
      emit((value >> i) & 1, 1);
    }
  };
  emit(1, 1);  // the last block
  emit(1, 2);  // fixed codes
  // `count` must be at least 1: a zero is written before the loop, and taking it off an empty
  // count would wrap round to a huge number.
  std::uint64_t left = count;
  // A repeat at distance 1 copies the byte before it, so one zero has to be there first.
  code(0x30, 8);  // literal 0
  --left;
  // Each turn spends 13 bits on 258 zeros, and what remains goes out as single literals. For a
  // count of 600, `left` goes from 599 to 341 to 83, and 83 literals follow.
  while (left >= 258 + 3 || left == 258) {
    code(0xC5, 8);  // length 258
    code(0, 5);     // distance 1
    left -= 258;
  }
  for (; left > 0; --left) {
    code(0x30, 8);
  }
  code(0, 7);  // end of block
  if (used > 0) {
    // Fills the last byte with zero bits, as the checksum after it starts on a byte boundary.
    emit(0, 8 - used);
  }
  // Adler-32 keeps a sum that starts at 1 and a sum of those sums. Zeros leave the first at 1 and
  // add 1 to the second each time, so the result is `count` modulo 65521 in the high half and 1 in
  // the low half.
  put(out, static_cast<std::uint32_t>(1 + ((count % 65521) << 16)), 4, true);  // Adler-32
  return out;
}

// The length counts the data alone, while the checksum covers the type as well.
std::string png_chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  put(chunk, static_cast<std::uint32_t>(data.size()), 4, true);
  chunk += type + data;
  put(chunk, crc32(type + data), 4, true);
  return chunk;
}

// A 1-bit grey PNG of w x h, all black, that a decoder reads whole.
std::string png(std::uint32_t w, std::uint32_t h) {
  std::string header;
  put(header, w, 4, true);
  put(header, h, 4, true);
  // The length is given because the bytes include zeros, at which a plain C string would end.
  header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, no interlace
  // Each row is a filter byte and then 8 pixels to a byte: 20000 pixels take 1 + 2500 = 2501
  // bytes, so 20000 rows unpack to about 50 MB. The 64-bit type keeps the product with `h` from
  // overflowing.
  const std::uint64_t row = 1 + (w + 7) / 8;
  return "\x89PNG\r\n\x1a\n" + png_chunk("IHDR", header) + png_chunk("IDAT", zeros(row * h)) +
         png_chunk("IEND", "");
}

// Only a start marker, a frame header and an end marker: it declares a size but holds no image
// data.
std::string jpeg(std::uint32_t w, std::uint32_t h) {
  std::string s = "\xFF\xD8\xFF\xC0";
  // The segment's length counts itself: 2 + 1 for the depth + 4 for the sides + 1 for the
  // component count + 9 for three components = 17. The height comes before the width.
  put(s, 17, 2, true);
  s += '\x08';
  put(s, h, 2, true);
  put(s, w, 2, true);
  s += std::string("\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 10);
  return s + "\xFF\xD9";
}

// An extended WebP header with no image after it. Its 10 bytes of content are 4 of flags and 3 for
// each side.
std::string webp(std::uint32_t w, std::uint32_t h) {
  std::string chunk = "VP8X";
  put(chunk, 10, 4, false);
  put(chunk, 0, 4, false);
  // The format stores each side less one in 24 bits, so 20000 is written as 19999.
  put(chunk, w - 1, 3, false);
  put(chunk, h - 1, 3, false);
  std::string s = "RIFF";
  // The outer size counts the WEBP tag and the 18 bytes of the chunk: 22.
  put(s, static_cast<std::uint32_t>(4 + chunk.size()), 4, false);
  return s + "WEBP" + chunk;
}

// A big-endian TIFF whose directory holds just the width (tag 256) and the height (tag 257).
std::string tiff(std::uint32_t w, std::uint32_t h) {
  std::string s = "MM";
  put(s, 42, 2, true);
  // The directory starts at offset 8, right after this header of 2 + 2 + 4 bytes.
  put(s, 8, 4, true);
  put(s, 2, 2, true);
  for (const auto& [tag, value] : {std::pair{256U, w}, std::pair{257U, h}}) {
    put(s, tag, 2, true);
    put(s, 4, 2, true);  // LONG
    put(s, 1, 4, true);
    put(s, value, 4, true);
  }
  put(s, 0, 4, true);
  return s;
}

// A BigTIFF: offsets and counts of 8 bytes, little-endian.
std::string big_tiff(std::uint32_t w, std::uint32_t h) {
  std::string s = "II";
  put(s, 43, 2, false);
  put(s, 8, 2, false);
  put(s, 0, 2, false);
  // Each pair of words is one 64-bit number, low half first: the directory lies at 16, the end of
  // this header, and has 2 entries.
  for (const std::uint32_t v : {16U, 0U, 2U, 0U}) {  // the directory's offset, its entries
    put(s, v, 4, false);
  }
  for (const auto& [tag, value] : {std::pair{256U, w}, std::pair{257U, h}}) {
    put(s, tag, 2, false);
    put(s, 4, 2, false);  // LONG
    // Again 64-bit numbers in two halves: a count of 1, then the value itself in place of an
    // offset.
    for (const std::uint32_t v : {1U, 0U, value, 0U}) {
      put(s, v, 4, false);
    }
  }
  return s + std::string(8, '\0');
}

// The 54 stands for 14 bytes of file header and 40 of picture header: first as the file's size,
// then as the offset where pixels would begin.
std::string bmp(std::uint32_t w, std::uint32_t h) {
  std::string s = "BM";
  put(s, 54, 4, false);
  put(s, 0, 4, false);
  put(s, 54, 4, false);
  put(s, 40, 4, false);
  put(s, w, 4, false);
  // A negative height, in two's complement, means that rows run from the top. 40000 is stored as
  // 0xFFFF63C0, so a reader has to take its absolute value to get the size.
  put(s, 0U - h, 4, false);  // top-down
  put(s, 1, 2, false);
  put(s, 24, 2, false);
  // These 24 zero bytes complete the 40-byte picture header, of which 16 are written above.
  return s + std::string(24, '\0');
}

// The comment line stands between the magic and the sides, so a reader has to skip it to find
// them. The 12 bytes at the end are only four pixels.
std::string ppm(std::uint32_t w, std::uint32_t h) {
  return "P6\n# made by hand\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n" +
         std::string(12, '\0');
}

// The whole header is these eight big-endian words, with the width and height second and third; no
// pixel follows.
std::string sun_raster(std::uint32_t w, std::uint32_t h) {
  std::string s;
  for (const std::uint32_t v : {0x59A66A95U, w, h, 24U, 0U, 1U, 0U, 0U}) {
    put(s, v, 4, true);
  }
  return s;
}

// The resolution line gives the height first, the reverse of this function's parameters.
std::string radiance(std::uint32_t w, std::uint32_t h) {
  return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(h) + " +X " +
         std::to_string(w) + "\n";
}

std::string openexr(std::uint32_t w, std::uint32_t h) {
  std::string s;
  put(s, 20000630, 4, false);
  put(s, 2, 4, false);
  // An attribute is its name and its type, each ended by a zero byte, and then its size and value.
  // The explicit 17 keeps both zeros.
  s += std::string("dataWindow\0box2i\0", 17);
  // The 16 is the size of the four corner numbers. The window's far corner is included in it, so a
  // width of 20000 ends at 19999.
  for (const std::uint32_t v : {16U, 0U, 0U, w - 1, h - 1}) {
    put(s, v, 4, false);
  }
  return s + '\0';
}

// Nested boxes, whose lengths include their own 8-byte heads: the ihdr box is 8 + 14 = 22, and the
// jp2h box around it 8 + 22 = 30. Here too the height precedes the width.
std::string jpeg2000(std::uint32_t w, std::uint32_t h) {
  std::string s("\0\0\0\x0cjP  \r\n\x87\n", 12);
  put(s, 20, 4, true);
  s += "ftypjp2 " + std::string(4, '\0') + "jp2 ";
  put(s, 30, 4, true);
  s += "jp2h";
  put(s, 22, 4, true);
  s += "ihdr";
  put(s, h, 4, true);
  put(s, w, 4, true);
  return s + std::string("\0\x03\x07\x07\0\0", 6);
}

// A DICOM header in explicit little-endian form, its data set deflated or in the clear.
std::string dicom(std::uint32_t w, std::uint32_t h, bool deflated = false) {
  // One data element in explicit form: group, number, two letters for the type, a 16-bit length,
  // then the value.
  auto element = [](std::uint32_t group, std::uint32_t number, const std::string& vr,
                    const std::string& value) {
    std::string s;
    put(s, group, 2, false);
    put(s, number, 2, false);
    s += vr;
    put(s, static_cast<std::uint32_t>(value.size()), 2, false);
    return s + value;
  };
  // A 16-bit number, which holds sides up to 65535, enough for the 40000 used below.
  auto us = [](std::uint32_t v) {
    std::string s;
    put(s, v, 2, false);
    return s;
  };
  const std::string meta = std::string(128, '\0') + "DICM";
  // The transfer syntax alone marks the data set as deflated. The bytes after it are filler, and
  // `w` and `h` go unused.
  if (deflated) {  // whatever the data set holds, it is no longer in the clear
    return meta + element(2, 0x10, "UI", "1.2.840.10008.1.2.1.99") + std::string(64, '\x5a');
  }
  // DICOM values have an even length: this identifier has 19 characters, so a zero byte pads it to
  // 20. Element 0x10 of group 0x28 is the rows and 0x11 the columns.
  return meta + element(2, 0x10, "UI", std::string("1.2.840.10008.1.2.1") + '\0') +
         element(0x28, 0x10, "US", us(h)) + element(0x28, 0x11, "US", us(w));
}

}  // namespace bombs

// Compares the declared size first with headers that real encoders write, then with the handmade
// ones. The sides 37 and 23 differ, so swapped ones would show.
TEST(PictureFiles, HeadersDeclareTheSizeTheCodecsWrite) {
  const cv::Mat colour = efx_test::photo({37, 23});
  cv::Mat grey;
  cv::Mat floats;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  colour.convertTo(floats, CV_32FC3, 1.0 / 255);
  const std::pair<const char*, cv::Mat> encoded[] = {
      {".png", colour}, {".jpg", colour}, {".webp", colour}, {".tif", colour},
      {".bmp", colour}, {".ppm", colour}, {".pgm", grey},    {".pbm", grey},
      {".pfm", floats}, {".ras", colour}, {".exr", floats},  {".hdr", floats},
  };
  for (const auto& [ext, picture] : encoded) {
    // WebP at quality 101 is lossless: its header is another kind.
    for (const std::vector<int>& options : {std::vector<int>{}, {cv::IMWRITE_WEBP_QUALITY, 101}}) {
      // The quality option belongs to WebP alone, so the other formats are encoded once, without
      // options.
      if (!options.empty() && std::string_view(ext) != ".webp") {
        continue;
      }
      std::vector<uchar> bytes;
      ASSERT_TRUE(cv::imencode(ext, picture, bytes, options));
      EXPECT_EQ(host::declared_size(bytes), cv::Size(37, 23)) << ext;
    }
  }
  // A PAM as this host writes it.
  const std::string pam = testing::TempDir() + "efx_cli_" + std::to_string(::getpid()) + ".pam";
  host::write_picture(pam, colour);
  std::ifstream in(pam, std::ios::binary);
  const std::vector<uchar> bytes{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
  EXPECT_EQ(host::declared_size(bytes), cv::Size(37, 23));
  fs::remove(pam);
  // JPEG 2000 takes a picture of 32 pixels a side at least.
  std::vector<uchar> jp2;
  ASSERT_TRUE(cv::imencode(".jp2", efx_test::photo({37, 33}), jp2));
  EXPECT_EQ(host::declared_size(jp2), cv::Size(37, 33));
  // Each header has one side of 40000, which exceeds a signed 16-bit number: a side read as one
  // would come out as -25536.
  const std::string made[] = {
      bombs::jpeg(40000, 3),
      bombs::webp(3, 40000),
      bombs::tiff(40000, 3),
      bombs::bmp(3, 40000),
      bombs::ppm(40000, 3),
      bombs::sun_raster(40000, 3),
      bombs::radiance(3, 40000),
      bombs::openexr(40000, 3),
      bombs::jpeg2000(3, 40000),
      bombs::dicom(40000, 3),
      bombs::big_tiff(3, 40000),
      "P5\n" + std::string(40, '0') + "40000 3\n255\n",  // zeros in front do not hide a side
  };
  for (const std::string& header : made) {
    const auto size = host::declared_size(std::vector<uchar>(header.begin(), header.end()));
    // Has to stop the test here, as the next line reads through `size`.
    ASSERT_TRUE(size.has_value());
    // 40000 x 3 and 3 x 40000 both come to 120000.
    EXPECT_EQ(size->area(), 120000);
  }
}

TEST_F(Command, PicturesBeyondTheLimitAreRefusedFromTheirHeaders) {
  // 20000 x 20000 is 400,000,000 pixels, above the limit of 2^28 = 268,435,456. The last file
  // serves the numbered pattern further down.
  const std::pair<std::string, std::string> files[] = {
      {"bomb.png", bombs::png(20000, 20000)},        {"bomb.jpg", bombs::jpeg(20000, 20000)},
      {"bomb.webp", bombs::webp(20000, 20000)},      {"bomb.tif", bombs::tiff(20000, 20000)},
      {"bomb.bmp", bombs::bmp(20000, 20000)},        {"bomb.ppm", bombs::ppm(20000, 20000)},
      {"bomb.ras", bombs::sun_raster(20000, 20000)}, {"bomb.hdr", bombs::radiance(20000, 20000)},
      {"bomb.exr", bombs::openexr(20000, 20000)},    {"bomb.jp2", bombs::jpeg2000(20000, 20000)},
      {"bomb.dcm", bombs::dicom(20000, 20000)},      {"frame_1.png", bombs::png(20000, 20000)},
  };
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir_ + name, std::ios::binary) << bytes;
  }
  const std::string out = " -o " + dir_ + "out.png";
  std::vector<std::string> runs;
  for (const auto& [name, bytes] : files) {
    runs.push_back("run glow " + dir_ + name + out);
  }
  // Masks, slots and frames of a pattern must meet the same limit as the main photo.
  runs.push_back("run glow " + photo_ + " --mask " + dir_ + "bomb.png" + out);
  runs.push_back("run dices " + photo_ + " --slot backgroundImg=" + dir_ + "bomb.jpg" + out);
  runs.push_back("run glow " + dir_ + "frame_%d.png -o " + dir_ + "out.avi");
  for (const std::string& args : runs) {
    const Result r = efx(args);
    EXPECT_EQ(r.status, 1) << args;
    // The message has to give the declared size, which shows that the file was refused for it and
    // not as a damaged picture.
    EXPECT_NE(r.err.find("is 20000 x 20000 pixels"), std::string::npos) << args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A deflated DICOM data set hides the size, and its decoder inflates it all before reading it.
  std::ofstream(dir_ + "deflated.dcm", std::ios::binary) << bombs::dicom(20000, 20000, true);
  const Result deflated = efx("run glow " + dir_ + "deflated.dcm" + out);
  EXPECT_EQ(deflated.status, 1);
  EXPECT_NE(deflated.err.find("size is not in the clear"), std::string::npos) << deflated.err;
  // Decoded, the PNG alone would take 400 MB, and the effect several times that.
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  // The figure is that of the largest child process waited for so far, in kB on Linux, so the
  // bound is 1 GiB for any single run and not for their sum.
  EXPECT_LT(usage.ru_maxrss, 1024L * 1024) << "kB at the peak of one run";
  EXPECT_FALSE(fs::exists(dir_ + "out.png"));
}

// The same two options in both orders: with the set last the run has its value, with the unset
// last it fails for want of one.
TEST_F(Command, TheLastSetOrUnsetOfANameWins) {
  const std::string out = " -o " + dir_ + "g.png";
  EXPECT_EQ(efx("run glow " + photo_ + " --unset intensity --set intensity=0.5" + out).status, 0);
  const Result r = efx("run glow " + photo_ + " --set intensity=0.5 --unset intensity" + out);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("parameter 'intensity' is not set"), std::string::npos) << r.err;
}

TEST_F(Command, AnErrorNamesTheEffectOnce) {
  const struct {
    std::string effect, set;
  } cases[] = {
      {"persp1454", "stretch=0.5"},    {"persp1454", "steps=0"},
      {"recursion_square", "steps=0"}, {"recursion_horizontal", "steps=0"},
      {"popquad", "gridsize=0"},       {"popquad", "colors=9"},
      {"tiled_border", "size=12"},     {"array", "size=11"},
      {"rotated_tiles", "size=0"},
  };
  for (const auto& c : cases) {
    const Result r =
        efx("run " + c.effect + " " + photo_ + " --set " + c.set + " -o " + dir_ + "out.png");
    EXPECT_EQ(r.status, 1) << c.effect;
    // `rfind` from position 0 matches only at the very start, so this asks that the line begins
    // with the program and the effect.
    EXPECT_EQ(r.err.rfind("efx: " + c.effect + ": ", 0), 0U) << r.err;
    // The search starts just past the first mention: 5 characters of "efx: " and the name itself,
    // so position 10 for `array`. A second mention would mean that two layers had both added the
    // name.
    EXPECT_EQ(r.err.find(c.effect, 5 + c.effect.size()), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// A text parameter whose other values take a default takes a number as such a value.
TEST_F(Command, ANumberGivenForATextIsThatText) {
  const std::string mask = dir_ + "mask.png";
  // Only the ice_cube case takes this mask.
  cv::imwrite(mask, efx_test::person_mask({64, 48}));
  const struct {
    std::string run, name, number;
  } cases[] = {
      {"pixelate " + photo_, "direction_enum", "3"},
      {"newspaper " + photo_, "sprite", "3"},
      {"newspaper_ad " + photo_, "sprite", "2.5"},
      {"ice_cube " + photo_ + " --mask " + mask, "platform", "2"},
  };
  for (const auto& c : cases) {
    // The number does what any other text the effect does not name does.
    const std::string args = "run " + c.run + " --set " + c.name + "=";
    const Result r = efx(args + c.number + " -o " + dir_ + "number.png");
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    EXPECT_EQ(r.err, "") << args;
    // "other" is the reference text; its run has to succeed, or there would be no picture to
    // compare with.
    ASSERT_EQ(efx(args + "other -o " + dir_ + "text.png").status, 0) << args;
    const cv::Mat number = cv::imread(dir_ + "number.png");
    const cv::Mat text = cv::imread(dir_ + "text.png");
    ASSERT_EQ(number.size(), text.size()) << args;
    // The infinity norm is the largest difference at any pixel, so 0 means that both pictures are
    // identical.
    EXPECT_EQ(cv::norm(number, text, cv::NORM_INF), 0) << args;
  }
}

TEST_F(Command, AVideoKeepsItsOddSizeOrSaysWhy) {
  // A numbered pattern counts from 1, so the frames do too. Both sides are odd, which is the case
  // in question.
  for (int i = 1; i <= 3; ++i) {
    cv::imwrite(dir_ + "in_" + std::to_string(i) + ".png", efx_test::photo({41, 21}));
  }
  const std::string in = dir_ + "in_%d.png";
  const Result avi = efx("run glow " + in + " -o " + dir_ + "out.avi");
  EXPECT_EQ(avi.status, 0) << avi.err;
  EXPECT_EQ(avi.err, "");
  cv::VideoCapture capture(dir_ + "out.avi");
  cv::Mat frame;
  ASSERT_TRUE(capture.read(frame));
  // The AVI has to keep the odd 41 x 21, and the empty message above fits that: nothing was
  // changed, so nothing is said.
  EXPECT_EQ(frame.size(), cv::Size(41, 21));

  const Result mp4 = efx("run glow " + in + " -o " + dir_ + "out.mp4");
  EXPECT_EQ(mp4.status, 0) << mp4.err;
  // The MP4 loses one column and one row. The run still succeeds, but a line has to tell the user
  // of the new size.
  EXPECT_NE(mp4.err.find("is 40 x 20 pixels, not 41 x 21"), std::string::npos) << mp4.err;
  EXPECT_EQ(std::count(mp4.err.begin(), mp4.err.end(), '\n'), 1) << mp4.err;
}

TEST_F(Command, AVideoTheDiskCannotHoldIsAnError) {
  for (int i = 1; i <= 10; ++i) {
    cv::Mat noise(120, 160, CV_8UC3);
    // Noise hardly compresses, which takes every one of the videos past the size limit set below.
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(256));
    cv::imwrite(dir_ + "in_" + std::to_string(i) + ".png", noise);
  }
  // No file may grow past 64 kB, as on a full disk; a write beyond fails instead of ending the
  // process. Each video takes over 100 kB.
  const std::string full_disk = "trap '' XFSZ; ulimit -f 128; ";
  for (const std::string ext : {".avi", ".mp4", ".mkv"}) {
    const Result r = efx("run glow " + dir_ + "in_%d.png -o " + dir_ + "out" + ext, full_disk);
    EXPECT_EQ(r.status, 1) << ext;
    EXPECT_NE(r.err.find("cannot write the video"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The eleven entries are the ten frames and photo.png.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 11)
      << "no video, whole or in part, is left behind";
}

// The name is misspelt on purpose: a value that no one read does not fail the run, but it has to
// be reported.
TEST_F(Command, WarnsOfValuesTheRunNeverRead) {
  const Result r = efx("run glow " + photo_ + " --set intensty=3 -o " + dir_ + "g.png");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("did not read --set intensty"), std::string::npos) << r.err;
}

// Only the status is checked, as the helper discards what these commands print.
TEST_F(Command, ShowsAndListsEveryEffect) {
  EXPECT_EQ(efx("show glow").status, 0);
  EXPECT_EQ(efx("list").status, 0);
}

}  // namespace
