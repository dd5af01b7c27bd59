// The restoration, flow and mosaic operations through pixels on the real host.
#include <gtest/gtest.h>

#include <functional>
#include <opencv2/imgproc.hpp>
#include <string>

#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;

// Discs, a diagonal bar and fine curves, softened a little as a photo is: edges in every direction.
cv::Mat shapes(cv::Size size) {
  // Scalars are in BGR order, so this background is a dark brown, and the later shapes are drawn
  // over it in sequence.
  cv::Mat m(size, CV_8UC3, cv::Scalar(40, 60, 80));
  cv::circle(m, {size.width / 3, size.height / 2}, size.height / 3, cv::Scalar(220, 200, 120), -1,
             cv::LINE_AA);
  cv::line(m, {0, size.height}, {size.width, 0}, cv::Scalar(30, 180, 240), 5, cv::LINE_AA);
  cv::ellipse(m, {size.width * 2 / 3, size.height / 3}, {size.width / 5, size.height / 6}, 30, 0,
              360, cv::Scalar(250, 250, 250), 2, cv::LINE_AA);
  // A {0, 0} kernel size makes OpenCV derive the size from the sigma, here 0.7.
  cv::GaussianBlur(m, m, {0, 0}, 0.7);
  return m;
}

// Mean squared difference of channel 0 alone, which is blue in these pictures. The difference goes
// to float before it is squared, because an 8-bit product saturates at 255: a difference of 20
// would count as 255 instead of 400.
double mse(const cv::Mat& a, const cv::Mat& b) {
  cv::Mat d;
  cv::absdiff(a, b, d);
  d.convertTo(d, CV_32F);
  return cv::mean(d.mul(d))[0];
}

TEST(Dcci2x, OnAPhotoHalvedByDroppingPixelsComesCloserThanBicubic) {
  // The sizes are tied together: 96 x 72 halves to 48 columns by 36 rows, and the destination, the
  // warp and the inner rectangle below all assume them.
  const cv::Mat original = shapes({96, 72});
  cv::Mat halved(36, 48, CV_8UC3);
  for (int y = 0; y < halved.rows; ++y) {
    for (int x = 0; x < halved.cols; ++x) {
      // Takes the even pixels with no averaging, so pixel (15, 10) here is exactly pixel (30, 20)
      // of the original, which the equality check below relies on.
      halved.at<cv::Vec3b>(y, x) = original.at<cv::Vec3b>(2 * y, 2 * x);
    }
  }
  efx_test::OnHost host;
  const Handle small = host.put(halved);
  const Handle big = host.layer.create_image({96, 72});
  host.layer.dcci2x(small, big, 1);
  const cv::Mat& ours = host.at(big);
  // Fatal on purpose: the pixel reads and the cropping below need both pictures to have the same
  // size.
  ASSERT_EQ(ours.size(), original.size());
  // The source pixels stay where they were taken.
  EXPECT_EQ(ours.at<cv::Vec3b>(20, 30), original.at<cv::Vec3b>(20, 30));
  // Bicubic interpolation on the same grid: pixel x of the halved picture at 2x.
  cv::Mat bicubic;
  // With WARP_INVERSE_MAP the matrix leads from a destination pixel to its source: column 30 reads
  // source column 15 exactly, and column 31 reads 15.5, between two pixels. Even pixels therefore
  // line up with the grid the halving used.
  const cv::Matx23d grid(0.5, 0, 0, 0, 0.5, 0);
  cv::warpAffine(halved, bicubic, grid, original.size(), cv::INTER_CUBIC | cv::WARP_INVERSE_MAP,
                 cv::BORDER_REFLECT101);
  // Leaves out 4 pixels on each side (96 - 8 = 88, 72 - 8 = 64), where the result depends on how
  // each method continues the picture past its border.
  const cv::Rect inner(4, 4, 88, 64);
  // Being merely closer is not enough: the error has to be at least a tenth below bicubic's.
  EXPECT_LT(mse(ours(inner), original(inner)), 0.9 * mse(bicubic(inner), original(inner)));
}

TEST(Restoration, SmoothingKeepsEdgesAndSharpeningSteepensThem) {
  // A step from 60 to 180 with noise on both sides.
  cv::Mat step(40, 40, CV_8UC3, cv::Scalar::all(60));
  // Columns 20 to 39 are the bright half, so the edge lies between columns 19 and 20; the column
  // numbers in the lambdas below are chosen around it.
  step.colRange(20, 40).setTo(cv::Scalar::all(180));
  cv::Mat noise(step.size(), CV_8UC3);
  // Storing into 8 bits clips the negative samples to 0, so this noise only ever brightens, and
  // about half of the samples add nothing.
  cv::randn(noise, cv::Scalar::all(0), cv::Scalar::all(8));
  cv::Mat noisy;
  cv::add(step, noise, noisy, cv::noArray(), CV_8UC3);
  efx_test::OnHost host;
  // Spread of channel 0 over columns 2 to 15 and rows 2 to 37: the flat dark side, clear of the
  // border and of the edge, so that only noise is measured.
  const auto deviation = [](const cv::Mat& m) {
    cv::Scalar mean, dev;
    cv::meanStdDev(m(cv::Rect(2, 2, 14, 36)), mean, dev);
    return dev[0];
  };
  // Height of the edge in row 20, four columns out on either side. The clean step gives 180 - 60 =
  // 120, so the bound of 100 below allows a loss of about a sixth.
  const auto jump = [](const cv::Mat& m) {
    return m.at<cv::Vec3b>(20, 23)[0] - static_cast<double>(m.at<cv::Vec3b>(20, 16)[0]);
  };
  struct Case {
    const char* name;
    std::function<void(host::Layer&, Handle)> op;
  };
  const Case smoothers[] = {
      {"bilateral", [](host::Layer& l, Handle h) { l.cimg_blur_bilateral(h, h, 10, 30); }},
      {"anisotropic",
       [](host::Layer& l, Handle h) { l.cimg_blur_anisotropic(h, h, {.alpha = 0.6, .sigma = 2}); }},
      {"median", [](host::Layer& l, Handle h) { l.median(h, h, 5); }},
  };
  for (const Case& c : smoothers) {
    // The operations write over their own source, so each case needs a fresh copy of the noisy
    // picture.
    const Handle img = host.put(noisy);
    c.op(host.layer, img);
    EXPECT_LT(deviation(host.at(img)), 0.6 * deviation(noisy)) << c.name;
    EXPECT_GT(jump(host.at(img)), 100) << c.name << " keeps the edge";
  }
  // Sharpening and deblurring a softened step make it steeper, within the picture's range.
  cv::Mat soft;
  cv::GaussianBlur(step, soft, {0, 0}, 1.5);
  // Measured nearer the edge than the jump, two columns out on either side, where the blur shows.
  // The softened step gives about 83 here and a perfectly sharp one 120, so the 15 levels asked
  // for below leave room to spare.
  const auto slope = [](const cv::Mat& m) {
    return m.at<cv::Vec3b>(20, 21)[0] - static_cast<double>(m.at<cv::Vec3b>(20, 18)[0]);
  };
  const Case sharpeners[] = {
      {"inverse diffusion",
       [](host::Layer& l, Handle h) { l.cimg_sharpen(h, h, {.amplitude = 60}); }},
      {"inverse diffusion of the smoothed picture",
       [](host::Layer& l, Handle h) { l.cimg_sharpen(h, h, {.amplitude = 60, .alpha = 1}); }},
      {"shock filter",
       [](host::Layer& l, Handle h) { l.cimg_sharpen(h, h, {.amplitude = 60, .type = 1}); }},
      {"deblur", [](host::Layer& l, Handle h) { l.deblur(h, h, 1.5, 10, 20, 0.1); }},
  };
  for (const Case& c : sharpeners) {
    const Handle img = host.put(soft);
    c.op(host.layer, img);
    EXPECT_GT(slope(host.at(img)), slope(soft) + 15) << c.name;
    // Sharpening keeps the picture's range; deblurring may ring a little beyond it.
    const double margin = std::string(c.name) == "deblur" ? 12 : 0;
    double low = 0, high = 0;
    // minMaxLoc wants a single channel, so the picture is viewed as one, and the extremes cover
    // all three colours.
    cv::minMaxLoc(host.at(img).reshape(1), &low, &high);
    EXPECT_GE(low, 60 - margin) << c.name;
    EXPECT_LE(high, 180 + margin) << c.name;
  }
}

// Inverse diffusion works in bands of rows: a grey picture of soft steps across the bands' seams
// sharpens to the same bytes as its transpose, whose steps run along the rows, with or without
// smoothing before the derivatives.
TEST(Restoration, InverseDiffusionHasNoSeamsBetweenBands) {
  efx_test::OnHost host;
  cv::Mat column(150, 1, CV_8U, cv::Scalar(40));
  // Assigning a number to a rowRange fills those rows of the column itself. Rows 0 to 2 and 147 to
  // 149 keep 40, which puts steps close to both ends as well.
  column.rowRange(3, 64) = 90;
  column.rowRange(64, 128) = 150;
  column.rowRange(128, 147) = 200;
  // Kernel width 1 with sigma 1.2 downwards only: the steps soften along the column.
  cv::GaussianBlur(column, column, {1, 0}, 0, 1.2);
  cv::Mat grey, picture;
  cv::repeat(column, 1, 130, grey);
  cv::cvtColor(grey, picture, cv::COLOR_GRAY2BGR);
  cv::Mat plain;
  for (const double alpha : {0.0, 1.5}) {
    // Each call works on its own handle, and the clone detaches the result from the layer's
    // picture.
    const auto sharpened = [&](const cv::Mat& m) {
      const Handle h = host.put(m);
      host.layer.cimg_sharpen(h, h, {.amplitude = 60, .alpha = alpha});
      return host.at(h).clone();
    };
    const cv::Mat down = sharpened(picture);
    cv::Mat across;
    // The input is transposed, sharpened and transposed back, so both results have the same
    // orientation and can be compared byte by byte.
    cv::transpose(sharpened(picture.t()), across);
    EXPECT_EQ(efx_test::max_difference(down, across), 0) << alpha;
    // Without this, an operation that did nothing would pass the comparison above.
    EXPECT_GT(efx_test::max_difference(down, picture), 10) << alpha << ": the steps are sharpened";
    // The turn with alpha 0 has to come first in the list. Were `plain` still empty, the
    // comparison in the other branch would return 1e9 and pass without testing anything.
    if (alpha == 0) {
      plain = down;
    } else {
      EXPECT_GT(efx_test::max_difference(down, plain), 2) << "the smoothing changes the change";
    }
  }
}

// The bilateral grid smooths each channel on its own, and reads a float picture on 0..1 as the
// 8-bit one: a picture of equal channels gives equal channels, and the kinds agree.
TEST(Restoration, BilateralGridAgreesAcrossKindsAndChannels) {
  efx_test::OnHost host;
  const auto smoothed = [&](const cv::Mat& m) {
    const Handle h = host.put(m);
    host.layer.cimg_blur_bilateral(h, h, 3, 20);
    return host.at(h).clone();
  };
  const cv::Mat colour = shapes({45, 31});
  const cv::Mat out = smoothed(colour);
  EXPECT_GT(efx_test::max_difference(out, colour), 5) << "the grid smooths";

  // One level of slack covers the rounding on the way back from floats.
  EXPECT_LE(efx_test::max_difference(efx_test::through_unit_floats(colour, smoothed), out), 1);

  std::vector<cv::Mat> planes;
  cv::split(colour, planes);
  for (int c = 0; c < 3; ++c) {
    cv::Mat alone;
    // Repeats one plane in all three channels; if another channel influenced the smoothing, the
    // result would differ from that of the colour picture.
    cv::merge(std::vector<cv::Mat>(3, planes[static_cast<std::size_t>(c)]), alone);
    cv::Mat expected;
    cv::extractChannel(out, expected, c);
    cv::Mat got;
    // Reads the mirrored channel, so for blue (0) the result is taken from channel 2. Equal inputs
    // must give equal outputs wherever they sit.
    cv::extractChannel(smoothed(alone), got, 2 - c);
    EXPECT_EQ(efx_test::max_difference(got, expected), 0) << "channel " << c;
  }
}

TEST(Colour, IdentityTableMatchedHistogramAndHueTurningRound) {
  efx_test::OnHost host;
  const cv::Mat photo = efx_test::photo({30, 20});
  // A Hald table of level 4 (64 x 64) that maps every colour to itself.
  cv::Mat table(64, 64, CV_8UC3);
  for (int i = 0; i < 64 * 64; ++i) {
    // Red runs fastest, then green, then blue, with 16 levels each, and 15 * 17 = 255 reaches full
    // scale. Entry 273 = 1 + 16 + 256 has all three at 1, so row 4, column 17 holds (17, 17, 17).
    const int r = i % 16, g = i / 16 % 16, b = i / 256;
    table.at<cv::Vec3b>(i / 64, i % 64) =
        cv::Vec3b(cv::saturate_cast<uchar>(b * 17), cv::saturate_cast<uchar>(g * 17),
                  cv::saturate_cast<uchar>(r * 17));
  }
  const Handle img = host.put(photo);
  host.layer.clut_correct(img, host.put(table), img);
  EXPECT_LE(efx_test::max_difference(host.at(img), photo), 1.0);
  // A table of 40 x 30 is not even square, so its size alone must get it refused; its pixels are
  // left unset.
  EXPECT_THROW(host.layer.clut_correct(img, host.put(cv::Mat(30, 40, CV_8UC3)), img), efx::Error);

  // Matched to a dark reference, the photo takes its histogram.
  const Handle dark = host.put(cv::Mat(10, 10, CV_8UC3, cv::Scalar(20, 30, 40)));
  // Starts at 1 x 1, so the size check below shows that the operation gives the destination the
  // photo's size.
  const Handle matched = host.layer.create_image({1, 1});
  host.layer.hist_match(host.put(photo), dark, matched);
  EXPECT_EQ(host.at(matched).size(), photo.size());
  // The reference has a single colour, so every red value has to land on its 40.
  EXPECT_NEAR(cv::mean(host.at(matched))[2], 40, 1);

  const Handle hsv = host.put(cv::Mat(1, 1, CV_8UC3, cv::Scalar(170, 100, 100)));
  // 170 + 20 = 190 passes the end of the scale and has to come out as 190 - 180 = 10.
  host.layer.add_f_channel(hsv, 0, 20, hsv);
  EXPECT_EQ(host.at(hsv).at<cv::Vec3b>(0, 0)[0], 10) << "8-bit hue turns round at 180";
}

TEST(Liquify, EveryModeMovesPixelsOnlyWithinItsRadius) {
  efx_test::OnHost host;
  cv::Mat grid(60, 60, CV_8UC3, cv::Scalar::all(255));
  // Black lines every 6 pixels on white: even a small shift near the centre swaps black and white
  // somewhere, which the bound of 50 below detects.
  for (int k = 0; k < 60; k += 6) {
    grid.row(k).setTo(cv::Scalar::all(0));
    grid.col(k).setTo(cv::Scalar::all(0));
  }
  const Handle src = host.put(grid);
  for (const char* mode : {"move", "grow", "shrink", "swirl"}) {
    const Handle dst = host.layer.create_image({1, 1});
    // Only the swirl is given a turning sense; the other modes share "right". The centre is the
    // middle of the grid, and the rows compared as outside, 0 to 11, stay at least 19 rows away
    // from it.
    const efx::Warp warp =
        efx::warp_of(mode, std::string(mode) == "swirl" ? "ccw" : "right", {30, 30}, 15, 6);
    host.layer.liquify(src, dst, warp);
    const cv::Mat& out = host.at(dst);
    EXPECT_GT(
        efx_test::max_difference(out(cv::Rect(20, 20, 20, 20)), grid(cv::Rect(20, 20, 20, 20))), 50)
        << mode;
    EXPECT_EQ(efx_test::max_difference(out(cv::Rect(0, 0, 60, 12)), grid(cv::Rect(0, 0, 60, 12))),
              0)
        << mode << " leaves the outside";
  }
  EXPECT_THROW(efx::warp_of("twist", "", {0, 0}, 1, 1), efx::Error);
  // The mode is valid here, so the refusal must come from the direction.
  EXPECT_THROW(efx::warp_of("swirl", "sideways", {0, 0}, 1, 1), efx::Error);
}

TEST(Mosaic3, TilesTakeTheMeanBeneathWithGroutBetween) {
  efx_test::OnHost host;
  cv::Mat halves(20, 20, CV_8UC3, cv::Scalar(0, 0, 200));
  // Red on the left and green on the right, changing at column 10, where one tile ends and the
  // next begins, so no tile averages both colours.
  halves.colRange(10, 20).setTo(cv::Scalar(0, 200, 0));
  const Handle img = host.put(halves);
  host.layer.mosaic3(img, img, 10, 128, 2);
  const cv::Mat& out = host.at(img);
  EXPECT_EQ(out.at<cv::Vec3b>(10, 0), cv::Vec3b(128, 128, 128)) << "grout at a tile's edge";
  // at() takes the row first: (5, 5) is in the red tile and (5, 15) in the green one.
  EXPECT_GT(out.at<cv::Vec3b>(5, 5)[2], 150);
  EXPECT_LT(out.at<cv::Vec3b>(5, 5)[1], 20);
  EXPECT_GT(out.at<cv::Vec3b>(5, 15)[1], 150);
}

}  // namespace
