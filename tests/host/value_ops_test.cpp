// The value, edge and morphology operations of the reference layer, by arithmetic on small
// pictures.
#include <gtest/gtest.h>

#include "host/layer/layer.hpp"

namespace {

using efx::Handle;

// A layer holding `picture` under a handle.
struct Held {
  host::Layer layer;
  Handle img;
  explicit Held(const cv::Mat& picture) : img(layer.create_image({1, 1})) {
    const_cast<cv::Mat&>(layer.read(img)) = picture.clone();
  }
  const cv::Mat& pixels(Handle h) const { return layer.read(h); }
};

cv::Mat ramp() {
  cv::Mat m(4, 64, CV_8U);
  for (int x = 0; x < 64; ++x) {
    m.col(x).setTo(x * 4);
  }
  return m;
}

TEST(ValueOps, LookUpTableReadAlongItsLongerSide) {
  Held held(ramp());
  // An inverting table, 256 high and 1 wide, with alpha.
  cv::Mat table(256, 1, CV_8UC4);
  for (int i = 0; i < 256; ++i) {
    table.at<cv::Vec4b>(i, 0) = cv::Vec4b::all(static_cast<uchar>(255 - i));
  }
  const Handle lut = held.layer.create_image({1, 1});
  const_cast<cv::Mat&>(held.layer.read(lut)) = table;
  held.layer.apply_lut(held.img, held.img, lut);
  const cv::Mat& out = held.pixels(held.img);
  ASSERT_EQ(out.type(), CV_8U) << "the picture keeps its kind";
  for (int x = 0; x < 64; x += 9) {
    EXPECT_NEAR(out.at<uchar>(0, x), 255 - x * 4, 1) << x;
  }
}

TEST(ValueOps, ClampsStretchAndMeans) {
  Held held(ramp());
  const Handle out = held.layer.create_image({1, 1});
  held.layer.max_f(held.img, out, 40);
  held.layer.min_f(out, out, 100);
  double lo = 0, hi = 0;
  cv::minMaxLoc(held.pixels(out), &lo, &hi);
  EXPECT_EQ(lo, 40);
  EXPECT_EQ(hi, 100);
  held.layer.normalize_char(out, out);
  cv::minMaxLoc(held.pixels(out), &lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 255);
  held.layer.add_f(held.img, 300, out);
  cv::minMaxLoc(held.pixels(out), &lo, &hi);
  EXPECT_EQ(lo, 255) << "8-bit saturates";

  Held colour(cv::Mat(3, 3, CV_8UC3, cv::Scalar(10, 20, 30)));
  EXPECT_DOUBLE_EQ(colour.layer.meanb(colour.img), 10);
  EXPECT_DOUBLE_EQ(colour.layer.meang(colour.img), 20);
  EXPECT_DOUBLE_EQ(colour.layer.meanr(colour.img), 30);
}

TEST(EdgeOps, FlatPicturesHaveNoEdgesAndStepsDo) {
  cv::Mat step(20, 20, CV_8UC3, cv::Scalar::all(40));
  step.colRange(10, 20).setTo(cv::Scalar::all(200));
  Held held(step);
  const Handle edges = held.layer.create_image({1, 1});
  held.layer.gradient_norm(held.img, edges, 0, 0.25);
  ASSERT_EQ(held.pixels(edges).channels(), 1);
  EXPECT_EQ(held.pixels(edges).at<uchar>(10, 2), 0);
  // The unnormalised Sobel of a 160-level step is 640; times 0.25, 160.
  EXPECT_NEAR(held.pixels(edges).at<uchar>(10, 10), 160, 2);
  // A step across rows of a tall picture, where it is worked in bands: the rows on both sides
  // of the step see each other, wherever a band ends.
  for (const int at : {20, 33, 66, 67}) {
    SCOPED_TRACE(testing::Message() << "step at row " << at);
    cv::Mat tall(100, 8, CV_8UC3, cv::Scalar::all(40));
    tall.rowRange(at, 100).setTo(cv::Scalar::all(200));
    Held rows(tall);
    rows.layer.gradient_norm(rows.img, rows.img, 0, 0.25);
    EXPECT_NEAR(rows.pixels(rows.img).at<uchar>(at - 1, 4), 160, 2);
    EXPECT_NEAR(rows.pixels(rows.img).at<uchar>(at, 4), 160, 2);
    EXPECT_EQ(cv::countNonZero(rows.pixels(rows.img)), 2 * 8);
  }
  held.layer.strong_sobel(held.img, edges);
  EXPECT_EQ(held.pixels(edges).at<cv::Vec3b>(10, 2), cv::Vec3b(0, 0, 0));
  EXPECT_EQ(held.pixels(edges).at<cv::Vec3b>(10, 10), cv::Vec3b(255, 255, 255));
}

TEST(EdgeOps, SharpenSubtractsTheLaplacianScaledToTheAmount) {
  // A dot of 10 has the Laplacian -40 at its centre and 10 beside it, or -20 where edges mirror
  // two or more of its neighbours back onto it; the largest magnitude becomes the amount, 8.
  const auto dot = [](cv::Size size, cv::Point at, int type, cv::Scalar value) {
    cv::Mat m(size, type, cv::Scalar::all(0));
    m(cv::Rect(at, cv::Size(1, 1))).setTo(value);
    return m;
  };
  struct Value {
    cv::Point at;
    int channel;
    double expected;
  };
  const struct {
    const char* what;
    cv::Mat picture;
    double amount;
    std::vector<Value> values;
  } cases[] = {
      {"inside",
       dot({5, 5}, {2, 2}, CV_32F, cv::Scalar(10)),
       8,
       {{{2, 2}, 0, 18}, {{1, 2}, 0, -2}, {{2, 3}, 0, -2}, {{0, 0}, 0, 0}}},
      {"in a corner",
       dot({5, 4}, {0, 0}, CV_32F, cv::Scalar(10)),
       8,
       {{{0, 0}, 0, 18}, {{1, 0}, 0, -4}, {{0, 1}, 0, -4}}},
      {"one pixel wide",
       dot({1, 5}, {0, 2}, CV_32F, cv::Scalar(10)),
       8,
       {{{0, 2}, 0, 18}, {{0, 1}, 0, -4}, {{0, 3}, 0, -4}}},
      // Per channel, scaled by the largest of all; eight bits clamp at 0.
      {"eight-bit colour",
       dot({5, 5}, {2, 2}, CV_8UC3, cv::Scalar(100, 50, 0)),
       40,
       {{{2, 2}, 0, 140}, {{2, 2}, 1, 70}, {{2, 2}, 2, 0}, {{1, 2}, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Held held(c.picture);
    held.layer.sharpen(held.img, c.amount, 0);
    const cv::Mat& out = held.pixels(held.img);
    ASSERT_EQ(out.type(), c.picture.type());
    cv::Mat values;
    out.convertTo(values, CV_MAKETYPE(CV_32F, out.channels()));
    for (const Value& v : c.values) {
      EXPECT_NEAR(values.ptr<float>(v.at.y)[v.at.x * out.channels() + v.channel], v.expected, 1e-4)
          << "at " << v.at << " channel " << v.channel;
    }
  }
}

TEST(MorphologyOps, DilationSpreadsLightErosionDark) {
  cv::Mat dot(15, 15, CV_8U, cv::Scalar(0));
  dot.at<uchar>(7, 7) = 255;
  Held held(dot);
  const Handle out = held.layer.create_image({1, 1});
  held.layer.dilation(held.img, out, efx::Tool::square, 2);
  EXPECT_EQ(cv::countNonZero(held.pixels(out)), 25);
  held.layer.dilation(held.img, out, efx::Tool::cross, 2);
  EXPECT_EQ(cv::countNonZero(held.pixels(out)), 9);
  held.layer.erosion(out, out, efx::Tool::square, 1);
  EXPECT_EQ(cv::countNonZero(held.pixels(out)), 0);
}

}  // namespace
