// The layout and pixelation operations of the reference layer, on pictures of a few pixels.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/layer/layer.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;

class LayoutOps : public testing::Test, protected efx_test::OnHost {};

// OpenCV's border code for `rule`, taken from the piece alone.
int opencv_border(efx::BorderRule rule) {
  static constexpr int kCodes[] = {cv::BORDER_REPLICATE, cv::BORDER_REFLECT, cv::BORDER_WRAP};
  return kCodes[static_cast<int>(rule) - 1] | cv::BORDER_ISOLATED;
}

TEST_F(LayoutOps, PolarRoundTripKeepsTheDiscAndHasNoSeam) {
  // A picture of rings: unrolled and rolled back, it comes back inside the disc, also along the
  // horizontal radius where the angle wraps.
  cv::Mat rings(41, 41, CV_8UC3);
  for (int y = 0; y < 41; ++y) {
    for (int x = 0; x < 41; ++x) {
      const double r = std::hypot(x + 0.5 - 20.5, y + 0.5 - 20.5);
      rings.at<cv::Vec3b>(y, x) = cv::Vec3b::all(static_cast<uchar>(128 + 100 * std::cos(r / 3)));
    }
  }
  const Handle img = put(rings);
  const Handle polar = layer.create_image({41, 41});
  layer.linear_polar(img, polar, 0);
  layer.linear_polar(polar, polar, 1);
  const cv::Rect inside(8, 8, 25, 25);
  EXPECT_LE(efx_test::max_difference(at(polar)(inside), rings(inside)), 40);
  // The row on the radius matches the rows beside it: no seam.
  const cv::Mat& back = at(polar);
  for (int x = 22; x < 36; ++x) {
    const int on = back.at<cv::Vec3b>(20, x)[0];
    EXPECT_NEAR(on, rings.at<cv::Vec3b>(20, x)[0], 40) << x;
  }
  // A separate canvas keeps its colour outside the disc.
  const Handle canvas = put(cv::Mat(41, 41, CV_8UC3, cv::Scalar(255, 0, 0)));
  layer.linear_polar(img, polar, 0);
  layer.linear_polar(polar, canvas, 1);
  EXPECT_EQ(at(canvas).at<cv::Vec3b>(0, 0), cv::Vec3b(255, 0, 0));
}

TEST_F(LayoutOps, TurnsHaveSmoothOutlinesAndNoDarkFringe) {
  const Handle img = put(cv::Mat(21, 31, CV_8UC3, cv::Scalar(200, 150, 100)));
  const Handle out = layer.create_image({1, 1});
  layer.rotate_in_place(img, out, 30, efx::TurnFilter::linear, efx::TurnOutput::layer, efx::kBlack);
  const cv::Mat& turned = at(out);
  ASSERT_EQ(turned.type(), CV_32FC4);
  ASSERT_EQ(turned.size(), cv::Size(31, 21));
  int partial = 0;
  for (int y = 0; y < turned.rows; ++y) {
    for (int x = 0; x < turned.cols; ++x) {
      const cv::Vec4f v = turned.at<cv::Vec4f>(y, x);
      if (v[3] > 5 && v[3] < 250) {
        ++partial;
        EXPECT_NEAR(v[0], 200, 1) << "colours stay the edge's where the alpha falls";
      }
    }
  }
  EXPECT_GT(partial, 20) << "the outline is anti-aliased";
  // A quarter turn into the bounding box swaps the sides, pixel for pixel.
  const cv::Mat photo = efx_test::photo({13, 7});
  layer.rotate_in_place(put(photo), out, 90, efx::TurnFilter::cubic, efx::TurnOutput::bounding_box,
                        efx::kWhite);
  cv::Mat expected;
  cv::rotate(photo, expected, cv::ROTATE_90_COUNTERCLOCKWISE);
  EXPECT_LE(efx_test::max_difference(at(out), expected), 1);
}

TEST_F(LayoutOps, SlideWrapsAndSquareWindowsFade) {
  cv::Mat rows(4, 2, CV_8UC1);
  for (int y = 0; y < 4; ++y) {
    rows.row(y).setTo(y * 10);
  }
  const Handle img = put(rows);
  layer.slide(img, img, 1, 0);
  EXPECT_EQ(at(img).at<uchar>(0, 0), 30);
  EXPECT_EQ(at(img).at<uchar>(1, 0), 0);
  const Handle cell = put(cv::Mat(20, 30, CV_32FC4, cv::Scalar(10, 20, 30, 255)));
  layer.mask_square(cell, cell, 0);
  EXPECT_EQ(cv::countNonZero(at(cell).reshape(1).col(3) != 255), 0) << "hard: all opaque";
  layer.mask_square(cell, cell, 1);
  const cv::Mat& faded = at(cell);
  EXPECT_LT(faded.at<cv::Vec4f>(0, 0)[3], 5);
  EXPECT_GT(faded.at<cv::Vec4f>(10, 15)[3], 240);
  EXPECT_NEAR(faded.at<cv::Vec4f>(10, 2)[3], faded.at<cv::Vec4f>(10, 27)[3], 1e-3) << "symmetric";
  EXPECT_EQ(faded.at<cv::Vec4f>(10, 15)[0], 10) << "colours stay";
}

TEST_F(LayoutOps, BorderedStripsLandInPlaceAndLeaveSharedPixelsAlone) {
  // A strip of rows 1..2 pushed left by 2, its open right edge wrapped from the strip itself:
  // out(y, x) = photo(y, 2 + x mod 6) there, and every other row as the target had it.
  const cv::Mat photo = efx_test::photo({8, 5});
  const cv::Mat grey(5, 8, CV_8UC3, cv::Scalar(90, 90, 90));
  for (const bool same : {false, true}) {
    const cv::Mat before = same ? photo : grey;
    const cv::Mat shared = before.clone();
    const Handle src = put(photo);
    const Handle dst = same ? src : layer.create_image({1, 1});
    const_cast<cv::Mat&>(layer.read(dst)) = shared;  // shares its pixels, as a load does
    layer.copyMakeBorder(src, dst, {2, 1, 6, 2}, {0, 1, 8, 2}, {0, 0, 0, 2}, efx::BorderRule::wrap);
    EXPECT_EQ(efx_test::max_difference(shared, before), 0) << "pixels shared with another";
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 8; ++x) {
        const cv::Vec3b want =
            y == 1 || y == 2 ? photo.at<cv::Vec3b>(y, 2 + x % 6) : before.at<cv::Vec3b>(y, x);
        EXPECT_EQ(at(dst).at<cv::Vec3b>(y, x), want) << same << " " << x << "," << y;
      }
    }
  }
}

TEST_F(LayoutOps, BorderedPiecesMatchOpenCvsBorders) {
  // Into a separate picture the piece is bordered row by row; it must give what OpenCV's own
  // border gives, for every rule, borders wider than the piece, and a target cut by the picture.
  struct Case {
    efx::Rect from, to;
    efx::Borders borders;
    efx::BorderRule rule;
    int type;
  };
  const Case cases[] = {
      {{2, 1, 6, 2}, {0, 1, 8, 2}, {0, 0, 0, 2}, efx::BorderRule::wrap, CV_8UC3},
      {{1, 1, 3, 4}, {2, 0, 13, 9}, {2, 3, 4, 6}, efx::BorderRule::reflect, CV_8UC3},
      {{0, 2, 2, 2}, {-3, -1, 11, 7}, {3, 2, 5, 4}, efx::BorderRule::replicate, CV_8UC1},
      {{5, 0, 9, 3}, {1, 2, 20, 20}, {1, 1, 7, 1}, efx::BorderRule::wrap, CV_32FC4},
      {{3, 3, 1, 1}, {0, 0, 9, 6}, {2, 3, 5, 3}, efx::BorderRule::reflect, CV_8UC4},
  };
  for (const Case& c : cases) {
    cv::Mat photo;
    efx_test::photo({8, 5}).convertTo(photo, CV_MAKETYPE(CV_MAT_DEPTH(c.type), 3));
    cv::Mat source;
    const int channels = CV_MAT_CN(c.type);
    if (channels == 1) {
      cv::extractChannel(photo, source, 1);
    } else if (channels == 4) {
      cv::cvtColor(photo, source, cv::COLOR_BGR2BGRA);
    } else {
      source = photo;
    }
    const cv::Mat grey(7, 10, c.type, cv::Scalar::all(90));
    const Handle src = put(source);
    const Handle dst = put(grey.clone());
    layer.copyMakeBorder(src, dst, c.from, c.to, c.borders, c.rule);

    const cv::Rect piece =
        cv::Rect(cv::Point(static_cast<int>(c.from.x), static_cast<int>(c.from.y)),
                 cv::Size(static_cast<int>(c.from.w), static_cast<int>(c.from.h))) &
        cv::Rect(0, 0, source.cols, source.rows);
    cv::Mat bordered;
    cv::copyMakeBorder(source(piece), bordered, static_cast<int>(c.borders.top),
                       static_cast<int>(c.borders.bottom), static_cast<int>(c.borders.left),
                       static_cast<int>(c.borders.right), opencv_border(c.rule));
    const cv::Rect target(static_cast<int>(c.to.x), static_cast<int>(c.to.y),
                          static_cast<int>(c.to.w), static_cast<int>(c.to.h));
    const cv::Rect fits =
        cv::Rect(target.tl(), bordered.size()) & target & cv::Rect(0, 0, grey.cols, grey.rows);
    cv::Mat want = grey.clone();
    bordered(cv::Rect(fits.tl() - target.tl(), fits.size())).copyTo(want(fits));
    EXPECT_EQ(efx_test::max_difference(at(dst), want), 0)
        << c.to.x << "," << c.to.y << " type " << c.type;
  }
}

TEST_F(LayoutOps, TallStripsOfALargePictureAreBorderedInBandsOfRows) {
  // A strip 1100 rows tall of a picture whose rows take 19,200 bytes spans more than the caches
  // hold, so its rows are copied in bands on several cores: every band must still land as
  // OpenCV's own border puts it.
  cv::Mat source(1100, 1200, CV_32FC4);
  cv::randu(source, cv::Scalar::all(0), cv::Scalar::all(1));
  for (const efx::BorderRule rule :
       {efx::BorderRule::replicate, efx::BorderRule::reflect, efx::BorderRule::wrap}) {
    const Handle src = put(source);
    const Handle dst = put(cv::Mat(1108, 112, CV_32FC4, cv::Scalar::all(0.5)));
    layer.copyMakeBorder(src, dst, {500, 0, 100, 1100}, {0, 0, 112, 1108}, {3, 5, 7, 5}, rule);
    cv::Mat want;
    cv::copyMakeBorder(source(cv::Rect(500, 0, 100, 1100)), want, 3, 5, 7, 5, opencv_border(rule));
    EXPECT_EQ(efx_test::max_difference(at(dst), want), 0) << static_cast<int>(rule);
  }
}

TEST_F(LayoutOps, BordersFarWiderThanTheirPieceAreQuickTooWideOnesAnErrorAndNegativeOnesNone) {
  // A reflected or wrapped border repeats every two widths of its piece: over a piece 2 pixels
  // wide, a left border of 10^8 + 2 shows what a left border of 2 and a right one of 4 show.
  const cv::Mat photo = efx_test::photo({8, 5});
  for (const efx::BorderRule rule : {efx::BorderRule::reflect, efx::BorderRule::wrap}) {
    const Handle src = put(photo);
    const Handle wide = put(cv::Mat(5, 8, CV_8UC3, cv::Scalar::all(90)));
    const Handle narrow = put(cv::Mat(5, 8, CV_8UC3, cv::Scalar::all(90)));
    layer.copyMakeBorder(src, wide, {3, 0, 2, 5}, {0, 0, 8, 5}, {0, 0, 1e8 + 2, 0}, rule);
    layer.copyMakeBorder(src, narrow, {3, 0, 2, 5}, {0, 0, 8, 5}, {0, 0, 2, 4}, rule);
    EXPECT_EQ(efx_test::max_difference(at(wide), at(narrow)), 0);
  }
  // A negative border is none, however far below zero.
  const Handle src = put(photo);
  const Handle none = put(cv::Mat(5, 8, CV_8UC3, cv::Scalar::all(90)));
  const Handle negative = put(cv::Mat(5, 8, CV_8UC3, cv::Scalar::all(90)));
  layer.copyMakeBorder(src, none, {3, 0, 2, 5}, {0, 0, 8, 5}, {0, 0, 0, 0}, efx::BorderRule::wrap);
  layer.copyMakeBorder(src, negative, {3, 0, 2, 5}, {0, 0, 8, 5}, {-3e9, 0, -3e9, 0},
                       efx::BorderRule::wrap);
  EXPECT_EQ(efx_test::max_difference(at(negative), at(none)), 0);
  EXPECT_THROW(layer.copyMakeBorder(src, src, {0, 0, 2, 2}, {0, 0, 8, 5}, {0, 0, 1e12, 0},
                                    efx::BorderRule::reflect),
               efx::Error);
}

TEST_F(LayoutOps, GradientTilesFitPlanes) {
  // A ramp is a plane: every tile reproduces it; a step inside a tile becomes a ramp.
  cv::Mat ramp(12, 12, CV_8UC3);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      ramp.at<cv::Vec3b>(y, x) = cv::Vec3b::all(static_cast<uchar>(10 + 5 * x + 3 * y));
    }
  }
  const Handle img = put(ramp);
  layer.direction_difference(img, img, 4);
  EXPECT_LE(efx_test::max_difference(at(img), ramp), 1);
  cv::Mat step(4, 4, CV_8UC3, cv::Scalar::all(0));
  step(cv::Rect(2, 0, 2, 4)).setTo(cv::Scalar::all(200));
  const Handle stepped = put(step);
  layer.direction_difference(stepped, stepped, 4);
  const cv::Mat& tile = at(stepped);
  EXPECT_LT(tile.at<cv::Vec3b>(0, 0)[0], tile.at<cv::Vec3b>(0, 1)[0]);
  EXPECT_LT(tile.at<cv::Vec3b>(0, 2)[0], tile.at<cv::Vec3b>(0, 3)[0]);
}

TEST_F(LayoutOps, TextureCellsTakeTheirMeanColour) {
  // Two cells on black grout: each takes the mean of the photo over it; the ground shows
  // between them unless the gaps are filled.
  cv::Mat mask(10, 20, CV_8UC1, cv::Scalar(0));
  mask(cv::Rect(1, 1, 8, 8)).setTo(255);
  mask(cv::Rect(11, 1, 8, 8)).setTo(255);
  cv::Mat photo(10, 20, CV_8UC3, cv::Scalar(0, 0, 0));
  photo(cv::Rect(0, 0, 5, 10)).setTo(cv::Scalar(200, 100, 40));
  const Handle src = put(photo);
  const Handle cells = put(mask);
  const Handle out = put(cv::Mat(10, 20, CV_8UC3, cv::Scalar(9, 9, 9)));
  layer.fill_mask(src, out, cells, {});
  EXPECT_EQ(at(out).at<cv::Vec3b>(4, 4), cv::Vec3b(100, 50, 20)) << "half of the cell";
  EXPECT_EQ(at(out).at<cv::Vec3b>(4, 15), cv::Vec3b(0, 0, 0));
  EXPECT_EQ(at(out).at<cv::Vec3b>(0, 0), cv::Vec3b(9, 9, 9)) << "the ground";
  efx::CellSettings filled;
  filled.inpaint = true;
  layer.fill_mask(src, out, cells, filled);
  EXPECT_NE(at(out).at<cv::Vec3b>(0, 0), cv::Vec3b(9, 9, 9));
  EXPECT_THROW(layer.colorMap(src, out, "nothing"), efx::Error);
}

TEST_F(LayoutOps, ChannelProductsScaleOneChannelAndLeaveSharersAlone) {
  // Alpha 200 times a factor ramp: exact in floats; the colour channels and every handle that
  // shared the pixels stay as they were, in place or into another picture.
  const cv::Mat picture(3, 5, CV_32FC4, cv::Scalar(10, 20, 30, 200));
  cv::Mat ramp(3, 5, CV_32FC1);
  for (int i = 0; i < ramp.cols * ramp.rows; ++i) {
    ramp.at<float>(i / ramp.cols, i % ramp.cols) = static_cast<float>(i) / 14;
  }
  cv::Mat ramp_8u;
  ramp.convertTo(ramp_8u, CV_8U, 255);
  const Handle original = put(picture);
  const struct {
    const char* what;
    bool in_place;
    cv::Mat factor;
  } cases[] = {{"in place", true, ramp}, {"into another", false, ramp}, {"8-bit", true, ramp_8u}};
  for (const auto& c : cases) {
    const Handle img = layer.clone_image(original);
    const Handle dst = c.in_place ? img : layer.create_image({1, 1});
    layer.multiply_channel_float(img, 3, put(c.factor), dst);
    cv::Mat planes[4];
    cv::split(at(dst), planes);
    cv::Mat expected = ramp * 200;
    if (c.factor.depth() == CV_8U) {
      ramp_8u.convertTo(expected, CV_32F, 200.0 / 255);
    }
    EXPECT_LE(efx_test::max_difference(planes[3], expected), 1e-3) << c.what;
    EXPECT_EQ(cv::countNonZero(planes[2] != 30), 0) << c.what;
    EXPECT_EQ(efx_test::max_difference(at(original), picture), 0) << c.what;
    if (!c.in_place) {
      EXPECT_EQ(efx_test::max_difference(at(img), picture), 0) << c.what;
    }
  }
}

}  // namespace
