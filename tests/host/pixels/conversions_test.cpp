// Conversions run on all cores give the bytes of OpenCV's own, whatever the picture's size, kind
// and layout; a channel multiplied in place gives those of the channel converted on its own, and
// leaves the other channels and the source picture as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <opencv2/core.hpp>
#include <vector>

#include "host/pixels/kinds.hpp"
#include "host/pixels/values.hpp"
#include "tests/support/on_host.hpp"

namespace {

// Values that meet every rounding case: halves, values past the ends, and negative zeros.
cv::Mat values(cv::Size size, int type) {
  cv::Mat out(size, type);
  cv::RNG rng(7);
  if (CV_MAT_DEPTH(type) == CV_8U) {
    rng.fill(out, cv::RNG::UNIFORM, 0, 256);
    return out;
  }
  rng.fill(out, cv::RNG::UNIFORM, -20.0, 280.0);
  auto* v = out.ptr<float>(0);
  v[0] = -0.0f;
  v[1] = 0.5f;
  v[2] = 1.5f;
  v[3] = 254.5f;
  return out;
}

bool same_bytes(const cv::Mat& a, const cv::Mat& b) {
  if (a.size() != b.size() || a.type() != b.type()) {
    return false;
  }
  const std::size_t row = a.cols * a.elemSize();
  for (int y = 0; y < a.rows; ++y) {
    if (std::memcmp(a.ptr(y), b.ptr(y), row) != 0) {
      return false;
    }
  }
  return true;
}

TEST(Converted, GivesTheBytesOfConvertTo) {
  // Some of these hold more values than one piece of the run, and none a whole number of
  // pieces; the last case is a view into a wider picture, its rows apart.
  const struct {
    cv::Size size;
    int type;
    int depth;
    double scale;
    bool view;
  } cases[] = {
      {{301, 253}, CV_8UC3, CV_32F, 1, false},     {{301, 253}, CV_8UC4, CV_32F, 1 / 255.0, false},
      {{257, 129}, CV_32FC3, CV_8U, 1, false},     {{257, 129}, CV_32FC1, CV_8U, 255 / 7.0, false},
      {{129, 257}, CV_32FC4, CV_32F, 0.85, false}, {{7, 5}, CV_8UC1, CV_32F, 3, false},
      {{203, 101}, CV_32FC3, CV_8U, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " type " << c.type << " scale " << c.scale);
    cv::Mat picture = values(c.size, c.type);
    if (c.view) {
      picture = values({c.size.width + 9, c.size.height}, c.type)(cv::Rect({3, 0}, c.size));
      ASSERT_FALSE(picture.isContinuous());
    }
    cv::Mat expected;
    picture.convertTo(expected, CV_MAKETYPE(c.depth, picture.channels()), c.scale);
    EXPECT_TRUE(same_bytes(
        host::pixels::converted(picture, CV_MAKETYPE(c.depth, picture.channels()), c.scale),
        expected));
  }
}

TEST(MultiplyChannel, GivesTheBytesOfTheChannelConvertedAlone) {
  for (const int type : {CV_8UC4, CV_32FC4, CV_32FC3}) {
    for (const double factor : {0.7, 1.15, 0.0, 1.0 / 3}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " factor " << factor);
      const cv::Mat picture = values({67, 43}, type);
      const int channel = picture.channels() - 1;
      std::vector<cv::Mat> planes;
      cv::split(picture, planes);
      planes[static_cast<std::size_t>(channel)].convertTo(planes[static_cast<std::size_t>(channel)],
                                                          -1, factor);
      cv::Mat expected;
      cv::merge(planes, expected);
      cv::Mat out = picture.clone();
      host::pixels::multiply_channel(out, channel, factor);
      EXPECT_TRUE(same_bytes(out, expected));
    }
  }
}

TEST(MultiplyChannel, IntoAnotherPictureLeavesTheSourceAndAnythingSharingIt) {
  efx_test::OnHost host;
  const cv::Mat picture = values({9, 7}, CV_32FC4);
  const efx::Handle source = host.put(picture);
  const efx::Handle shared = host.layer.clone_image(source);
  const efx::Handle out = host.layer.create_image({1, 1});
  host.layer.multiply_f_channel(source, 3, 0.5, out);
  EXPECT_TRUE(same_bytes(host.at(source), picture));
  host.layer.multiply_f_channel(shared, 3, 0.5, shared);
  EXPECT_TRUE(same_bytes(host.at(source), picture)) << "a clone is multiplied on its own";
  EXPECT_TRUE(same_bytes(host.at(shared), host.at(out)));
  EXPECT_FALSE(same_bytes(host.at(out), picture));
}

}  // namespace

namespace {

// A converter gives its input back when it already has the kind or size asked for: `writable`
// makes such a result a picture of its own, so that writing it leaves the input, and keeps one
// that already is.
TEST(Writable, UnsharesWhatAConverterGaveBack) {
  const cv::Mat colour = values({7, 6}, CV_8UC3);
  const cv::Mat grey = values({7, 6}, CV_32FC1);
  const struct {
    const char* name;
    cv::Mat input, result;
  } cases[] = {
      {"as_kind to the same kind", colour, host::pixels::as_kind(colour, 3, CV_8U)},
      {"like a picture of the same kind", grey, host::pixels::like(grey, grey)},
      {"fitted to the same size", colour, host::pixels::fitted(colour, colour.size())},
      {"cut to the same size", grey, host::pixels::cropped_or_repeated(grey, grey.size())},
      {"the luminance of grey", grey, host::pixels::luminance(grey)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.result.data, c.input.data) << c.name << ": given back";
    const cv::Mat before = c.input.clone();
    cv::Mat mine = host::pixels::writable(c.result);
    mine.setTo(cv::Scalar::all(3));
    EXPECT_TRUE(same_bytes(c.input, before)) << c.name;
  }
  cv::Mat own = host::pixels::as_kind(colour, 1, CV_8U);
  const uchar* data = own.data;
  EXPECT_EQ(host::pixels::writable(std::move(own)).data, data) << "a picture of its own is kept";
}

// A picture the layer loads lies in read-only memory: an operation that wrote it through a
// shared header would change the photo that every later load gives, and stops there instead.
// The layer's own writes unshare it first.
TEST(ReadOnlyDeathTest, ALoadedPictureIsWrittenOnlyThroughTheLayer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const cv::Mat photo = values({7, 6}, CV_8UC3);
  efx_test::OnHost host;
  host.runner.set_slot("photo", photo);
  const efx::Handle loaded = host.layer.load_image("photo");
  const efx::Handle again = host.layer.load_image("photo");
  EXPECT_TRUE(host::pixels::is_read_only(host.at(loaded)));
  EXPECT_FALSE(host::pixels::sole_holder(host.at(loaded)));
  EXPECT_EQ(host.at(loaded).data, host.at(again).data) << "one copy for every load of a still";
  EXPECT_DEATH(cv::Mat(host.at(loaded)).setTo(cv::Scalar::all(0)), "");
  host.layer.fill(loaded, efx::kWhite);
  EXPECT_EQ(host.at(loaded).at<cv::Vec3b>(0, 0), cv::Vec3b(255, 255, 255));
  EXPECT_TRUE(same_bytes(host.at(again), photo));
  // A host may decode the next frame into the buffer of the last.
  cv::Mat buffer = photo.clone();
  host.runner.set_slot("frame", buffer);
  const efx::Handle first = host.layer.load_image("frame");
  buffer.setTo(cv::Scalar(1, 2, 3));
  host.layer.set_frame(1);
  const efx::Handle second = host.layer.load_image("frame");
  EXPECT_TRUE(same_bytes(host.at(first), photo));
  EXPECT_TRUE(same_bytes(host.at(second), buffer));
}

}  // namespace
