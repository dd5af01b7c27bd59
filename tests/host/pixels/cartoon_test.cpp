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

// A face at a phone's sizes: its soft features (a lid, a lip line) blur over more pixels the
// larger the picture, and grain grows with it. The lines stay drawn whole at every size, the
// grain stays undrawn.
TEST(Cartoon, AFacesLinesAndNoSpecksAtEverySize) {
  for (const int side : {512, 1920, 3200}) {
    const double u = side / 512.0;  // the picture's unit: one pixel at 512
    cv::Mat m(side, side, CV_8UC3, cv::Scalar(150, 170, 200));
    // A lid and a lip: soft dark arcs across the middle.
    cv::ellipse(m, cv::Point(side / 2, side * 4 / 10), cv::Size(side / 4, side / 14), 0, 200, 340,
                cv::Scalar(70, 80, 100), static_cast<int>(3 * u), cv::LINE_AA);
    cv::ellipse(m, cv::Point(side / 2, side * 6 / 10), cv::Size(side / 5, side / 16), 0, 20, 160,
                cv::Scalar(70, 70, 110), static_cast<int>(3 * u), cv::LINE_AA);
    // Grain in the top band: dots a few units across, a little darker than the skin.
    for (int y = side / 20; y < side / 5; y += static_cast<int>(12 * u)) {
      for (int x = side / 20; x < side * 19 / 20; x += static_cast<int>(12 * u)) {
        cv::circle(m, {x, y}, static_cast<int>(1.5 * u), cv::Scalar(120, 140, 170), -1);
      }
    }
    cv::GaussianBlur(m, m, cv::Size(), 1.2 * u);
    cv::Mat grey;
    cv::cvtColor(host::pixels::cartoon(m, 4, 0), grey, cv::COLOR_BGR2GRAY);
    const std::string at = std::to_string(side) + " px";
    // Inked columns along each arc: the darkest pixel of a column across the arc is ink.
    for (const auto& [top, bottom] : {std::pair{side * 30 / 100, side * 42 / 100},
                                      std::pair{side * 60 / 100, side * 68 / 100}}) {
      int inked = 0;
      const int from = side * 40 / 100;
      const int to = side * 60 / 100;
      for (int x = from; x < to; ++x) {
        double darkest = 0;
        cv::minMaxLoc(grey(cv::Range(top, bottom), cv::Range(x, x + 1)), &darkest);
        inked += darkest < 60;
      }
      EXPECT_GT(inked, (to - from) * 8 / 10) << at << ", rows " << top << " to " << bottom;
      // And drawn as one stroke, not as dashes: the arc's ink is a single piece.
      cv::Mat labels;
      const int pieces = cv::connectedComponents(
                             grey(cv::Range(top, bottom), cv::Range(from, to)) < 60, labels, 8) -
                         1;
      EXPECT_EQ(pieces, 1) << at << ", rows " << top << " to " << bottom;
    }
    double darkest_grain = 0;
    cv::minMaxLoc(grey.rowRange(0, side / 4), &darkest_grain);
    EXPECT_GT(darkest_grain, 100) << at;
  }
}
