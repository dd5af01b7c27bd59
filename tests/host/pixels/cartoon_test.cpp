// The cartoon's ink lines are as wide as asked, whatever the picture's size, and specks of
// texture draw no ink.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/regions/regions.hpp"

namespace {

// Light on the left with a thin dark stroke at a quarter of the width, darker on the right.
cv::Mat stroke_and_step(int side) {
  cv::Mat m(side, side, CV_8UC3, cv::Scalar::all(220));
  cv::line(m, {side / 4, 0}, {side / 4, side}, cv::Scalar::all(60), 2);
  m.colRange(side / 2, side).setTo(cv::Scalar::all(90));
  return m;
}

// Pixels of ink across the middle row between columns `from` and `to`: far darker than the
// cel they lie on.
int ink_across(const cv::Mat& cartoon, int from, int to, int below) {
  cv::Mat grey;
  cv::cvtColor(cartoon, grey, cv::COLOR_BGR2GRAY);
  int count = 0;
  for (int x = from; x < to; ++x) {
    count += grey.at<uchar>(grey.rows / 2, x) < below;
  }
  return count;
}

TEST(Cartoon, LinesAreAsWideAsAskedAtAnySize) {
  struct Case {
    int side;
    double line;
  };
  for (const Case c : {Case{120, 5}, Case{120, 10}, Case{400, 5}, Case{400, 10}, Case{900, 10}}) {
    const cv::Mat out = host::pixels::cartoon(stroke_and_step(c.side), c.line, 0);
    const int stroke = ink_across(out, 0, c.side / 2 - 5, 100);
    const int edge = ink_across(out, c.side / 2 - 5, c.side, 40);
    const std::string at = std::to_string(c.side) + " px, line " + std::to_string(c.line);
    EXPECT_GE(stroke, 2) << at;
    EXPECT_LE(stroke, c.line + 2) << at;
    EXPECT_GE(edge, c.line / 2) << at;
    EXPECT_LE(edge, c.line + 2) << at;
  }
}

// Fur and grain give dark specks a few pixels across: inked and widened to the line, they read
// as dots sprinkled over the cels. A long stroke of the same darkness is still drawn.
TEST(Cartoon, SpecksDrawNoInkButStrokesDo) {
  for (const double line : {4.0, 10.0}) {
    cv::Mat m(160, 160, CV_8UC3, cv::Scalar::all(200));
    for (int y = 20; y < 140; y += 30) {
      for (int x = 20; x < 80; x += 30) {
        cv::rectangle(m, cv::Rect(x, y, 6, 6), cv::Scalar::all(140), cv::FILLED);
      }
    }
    cv::line(m, {120, 10}, {120, 150}, cv::Scalar::all(140), 3);
    cv::Mat grey;
    cv::cvtColor(host::pixels::cartoon(m, line, 0), grey, cv::COLOR_BGR2GRAY);
    double darkest_speck = 0;
    cv::minMaxLoc(grey.colRange(0, 100), &darkest_speck);
    double darkest_stroke = 0;
    cv::minMaxLoc(grey.colRange(100, 160), &darkest_stroke);
    EXPECT_GT(darkest_speck, 120) << "line " << line;
    EXPECT_LT(darkest_stroke, 60) << "line " << line;
  }
}

}  // namespace
