// The print, drawing and colour operations of the reference layer, on small pictures.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Colour;
using efx::Handle;
using efx_test::OnHost;

cv::Mat flat(cv::Size size, double value) {
  return cv::Mat(size, CV_8UC3, cv::Scalar::all(value));
}

double mean_of(const cv::Mat& m) {
  return cv::mean(m)[0];
}

TEST(Print, HalftoneDotsCoverTheDarkness) {
  for (const auto shape : {efx::DotShape::round, efx::DotShape::square}) {
    for (const double tone : {30.0, 128.0, 200.0, 240.0}) {
      OnHost host;
      const Handle img = host.put(flat({96, 96}, tone));
      host.layer.newsprint(img, img, shape, {{8, 8}, 15}, efx::kBlack, efx::kWhite);
      EXPECT_NEAR(mean_of(host.at(img)), tone, 8) << static_cast<int>(shape) << " " << tone;
    }
  }
  OnHost host;
  const Handle img = host.put(flat({20, 20}, 128));
  host.layer.newsprint(img, img, efx::DotShape::round, {{10, 10}, 0}, Colour::bgr(255, 0, 0),
                       Colour::bgr(0, 0, 255));
  // With the screen upright, a cell's centre is ink and its corner is paper.
  EXPECT_EQ(host.at(img).at<cv::Vec3b>(5, 5), cv::Vec3b(255, 0, 0));
  EXPECT_EQ(host.at(img).at<cv::Vec3b>(0, 0), cv::Vec3b(0, 0, 255));
}

TEST(Print, DotMatrixRowsLeavePaperBetween) {
  OnHost host;
  const Handle black = host.put(flat({40, 28}, 0));
  host.layer.matrixprinter(black, black, 6, {6, 6}, 2, efx::kBlack, efx::kWhite);
  const cv::Mat& out = host.at(black);
  EXPECT_EQ(out.at<cv::Vec3b>(3, 3)[0], 0) << "a dot at the first cell's centre";
  EXPECT_EQ(out.at<cv::Vec3b>(6, 3)[0], 255) << "the gap between the printer's rows";
  EXPECT_EQ(out.at<cv::Vec3b>(11, 3)[0], 0) << "the next row starts after the gap";
  const Handle white = host.put(flat({40, 28}, 255));
  host.layer.matrixprinter(white, white, 6, {6, 6}, 2, efx::kBlack, efx::kWhite);
  EXPECT_EQ(mean_of(host.at(white)), 255);
}

TEST(Print, EngravedLinesFollowTheToneAndTheAngle) {
  OnHost host;
  const Handle img = host.put(flat({60, 60}, 128));
  host.layer.color_stomp(img, img, Colour::grey(200), 10, 0, 0, 0);
  const cv::Mat& out = host.at(img);
  EXPECT_NEAR(mean_of(out), 100, 6) << "half of each spacing is ink at middle grey";
  cv::Mat row_spread;
  cv::reduce(out.reshape(1, 60), row_spread, 1, cv::REDUCE_AVG, CV_32F);
  for (int y = 0; y < 60; ++y) {
    EXPECT_EQ(out.at<cv::Vec3b>(y, 0), out.at<cv::Vec3b>(y, 59)) << "lines run along rows";
  }
  const Handle light = host.put(flat({60, 60}, 230));
  host.layer.color_stomp(light, light, Colour::grey(200), 10, 0, 0, 0);
  EXPECT_GT(mean_of(host.at(light)), mean_of(out) + 50) << "lines thin out in the light";
}

TEST(Print, AtkinsonDitherKeepsTheToneInTwoLevels) {
  OnHost host;
  cv::Mat grey(64, 64, CV_8U, cv::Scalar(64));
  const Handle img = host.put(grey);
  host.layer.dither_atkinson(img, img, 127);
  const cv::Mat& out = host.at(img);
  ASSERT_EQ(out.type(), CV_8U);
  EXPECT_EQ(cv::countNonZero(out) + cv::countNonZero(out == 0), 64 * 64) << "black or white";
  // Three quarters of the error is passed on, so the tone comes out a little darker.
  EXPECT_NEAR(mean_of(out), 56, 12);
}

TEST(Relief, LooksAlikeAtAnySize) {
  // A soft grey dome, and the same dome enlarged four times: lit alike, the large relief shrunk
  // back matches the small one. Heights or smoothing fixed in pixels flatten the large one.
  cv::Mat dome(32, 32, CV_8UC3, cv::Scalar::all(60));
  cv::circle(dome, {16, 16}, 9, cv::Scalar::all(200), cv::FILLED);
  cv::GaussianBlur(dome, dome, {}, 0.7);
  cv::Mat large;
  cv::resize(dome, large, {128, 128}, 0, 0, cv::INTER_CUBIC);
  const struct {
    const char* look;
    double ambient, specular, size, smoothness, darkness, xl, yl, zl;
  } cases[] = {
      {"lamp high over the middle", 1.7, 0.1, 0.1, 0.3, 0.6, 0.5, 0.5, 3},
      {"lamp in a corner", 1.35, 0.35, 0.4, 0.8, 0.4, 0.1, 0.1, 0.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    OnHost host;
    const Handle small_relief = host.put(dome);
    const Handle large_relief = host.put(large);
    for (const Handle h : {small_relief, large_relief}) {
      host.layer.light_relief(h, h, c.ambient, c.specular, c.size, c.smoothness, c.darkness, c.xl,
                              c.yl, c.zl);
    }
    cv::Mat shrunk;
    cv::resize(host.at(large_relief), shrunk, dome.size(), 0, 0, cv::INTER_AREA);
    const cv::Mat& small = host.at(small_relief);
    // The flank facing away from the lamp (at the centre or the top left) lies in shadow.
    double darkest = 0, lightest = 0;
    cv::minMaxLoc(small.reshape(1), &darkest, &lightest);
    EXPECT_GT(lightest - darkest, 100);
    EXPECT_LT(cv::norm(small, shrunk, cv::NORM_L1) / small.total() / 3, 6);
  }
}

TEST(Print, ContourLinesOnARamp) {
  OnHost host;
  cv::Mat ramp(20, 100, CV_8UC3);
  for (int x = 0; x < 100; ++x) {
    const int grey = x * 255 / 99;
    ramp.col(x).setTo(cv::Scalar::all(grey));
  }
  const Handle img = host.put(ramp);
  host.layer.topographic(img, img, 10);
  const cv::Mat& out = host.at(img);
  ASSERT_EQ(out.type(), CV_8U);
  int lines = 0;
  for (int x = 1; x < 100; ++x) {
    lines += out.at<uchar>(10, x) < 160 && out.at<uchar>(10, x - 1) >= 160;
  }
  EXPECT_GE(lines, 9);
  EXPECT_LE(lines, 11);
  const Handle plain = host.put(flat({20, 20}, 100));
  host.layer.topographic(plain, plain, 10);
  EXPECT_EQ(mean_of(host.at(plain)), 255) << "a flat picture has no contour";
}

TEST(Colour, WhiteBalanceNeutralisesTheBrightestShare) {
  OnHost host;
  cv::Mat tinted(20, 20, CV_8UC3, cv::Scalar(60, 70, 90));
  tinted(cv::Rect(0, 0, 20, 2)).setTo(cv::Scalar(180, 210, 240));
  const Handle img = host.put(tinted);
  host.layer.whitebalance(img, img, 10);
  const cv::Vec3b white = host.at(img).at<cv::Vec3b>(0, 0);
  EXPECT_NEAR(white[0], white[2], 2) << "the highlight comes out neutral";
  EXPECT_NEAR((white[0] + white[1] + white[2]) / 3.0, 210, 3) << "at its own brightness";
  const Handle world = host.put(tinted);
  host.layer.whitebalance(world, world, 100);
  const cv::Scalar all = cv::mean(host.at(world));
  EXPECT_NEAR(all[0], all[2], 2) << "100 percent balances the whole picture";
}

TEST(Sketch, FibresGlowAlongLines) {
  OnHost host;
  const Handle plain = host.put(flat({50, 50}, 120));
  host.layer.rodilius(plain, plain, 4, 20, 1, 1, 0);
  cv::Scalar mean, deviation;
  cv::meanStdDev(host.at(plain), mean, deviation);
  EXPECT_LT(deviation[0], 1) << "nothing glows on a flat picture";
  cv::Mat line = flat({50, 50}, 40);
  line(cv::Rect(10, 25, 30, 1)).setTo(cv::Scalar::all(250));
  const Handle img = host.put(line);
  host.layer.rodilius(img, img, 4, 20, 3, 2, 0);
  const cv::Mat& out = host.at(img);
  EXPECT_GT(out.at<cv::Vec3b>(24, 25)[0], out.at<cv::Vec3b>(15, 25)[0] + 40)
      << "light along the line, beside it";
  EXPECT_GT(out.at<cv::Vec3b>(24, 42)[0], out.at<cv::Vec3b>(15, 42)[0] + 15)
      << "and beyond its end";
}

// Dark upright folds on the left, light paper on the right: paper where the photo is light,
// graphite where it is dark, and the graphite in strokes that run along the folds, so the
// picture changes less down a column than across a row.
TEST(Sketch, PencilShadesTheDarkInStrokesAlongTheForms) {
  cv::Mat photo = flat({96, 64}, 225);
  for (int x = 0; x < 48; ++x) {
    photo.col(x).setTo(cv::Scalar::all(x % 8 < 4 ? 60 : 85));
  }
  OnHost host;
  const Handle img = host.put(photo);
  host.layer.sketch_bw(img, img, 3, 1.6);
  cv::Mat grey;
  cv::cvtColor(host.at(img), grey, cv::COLOR_BGR2GRAY);
  grey.convertTo(grey, CV_32F);
  EXPECT_GT(cv::mean(grey(cv::Rect(60, 8, 28, 48)))[0], 225) << "paper in the light";
  const cv::Mat dark = grey(cv::Rect(8, 8, 30, 48));
  EXPECT_LT(cv::mean(dark)[0], 150) << "graphite in the dark";
  cv::Mat down, across;
  cv::absdiff(dark.rowRange(1, dark.rows), dark.rowRange(0, dark.rows - 1), down);
  cv::absdiff(dark.colRange(1, dark.cols), dark.colRange(0, dark.cols - 1), across);
  EXPECT_LT(cv::mean(down)[0] * 1.5, cv::mean(across)[0]) << "strokes run up and down";
}

// A step from dark to light, and the same enlarged twentyfold, where the step is soft: both draw
// the one line along it and leave the canvas elsewhere.
TEST(Sketch, HoughLinesDrawnOverTheCanvas) {
  cv::Mat small = flat({80, 60}, 30);
  small(cv::Rect(0, 30, 80, 30)).setTo(cv::Scalar::all(220));
  for (const int scale : {1, 20}) {
    OnHost host;
    cv::Mat photo;
    cv::resize(small, photo, {}, scale, scale, cv::INTER_LINEAR);
    const Handle src = host.put(photo);
    const Handle canvas = host.put(cv::Mat(photo.size(), CV_8UC3, cv::Scalar(0, 255, 0)));
    host.layer.houghsketch(src, canvas, 50, 150, 2, Colour::bgr(0, 0, 255));
    const cv::Mat& out = host.at(canvas);
    EXPECT_EQ(out.at<cv::Vec3b>(5 * scale, 40 * scale), cv::Vec3b(0, 255, 0))
        << scale << ": the canvas stays";
    int red = 0;
    for (int y = 26 * scale; y <= 33 * scale; ++y) {
      red += out.at<cv::Vec3b>(y, 40 * scale)[2] > 200;
    }
    EXPECT_GE(red, 1) << scale << ": the edge is drawn as a line";
  }
}

}  // namespace
