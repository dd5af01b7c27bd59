// The edge-preserving operations and the filters on them, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "efx/filters/edge_preserving.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;

using efx_test::OnHost;

// Left half dark, right half light, with a fixed grain of +-12 levels.
cv::Mat grained_step(cv::Size size) {
  cv::Mat m(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const int grain = ((x * 7 + y * 13) % 5 - 2) * 6;
      m.at<cv::Vec3b>(y, x) =
          cv::Vec3b::all(cv::saturate_cast<uchar>((x < size.width / 2 ? 60 : 190) + grain));
    }
  }
  return m;
}

double spread(const cv::Mat& m) {
  cv::Scalar mean, deviation;
  cv::meanStdDev(m, mean, deviation);
  return deviation[0];
}

TEST(EdgePreserving, WashSmoothsGrainAndKeepsTheStep) {
  OnHost host;
  const Handle img = host.put(grained_step({40, 20}));
  host.layer.wash(img, img, 20, 0.16);
  const cv::Mat& out = host.at(img);
  EXPECT_LT(spread(out(cv::Rect(2, 2, 14, 16))), 4.0) << "the grain of 8.5 levels is washed out";
  EXPECT_LT(out.at<cv::Vec3b>(10, 18)[0], 75);
  EXPECT_GT(out.at<cv::Vec3b>(10, 21)[0], 175) << "the step stays sharp";
}

// The wash of a photo is the same picture in every kind: float on 0..1 as 8-bit, grey as a
// colour picture of equal channels, and an alpha passes through untouched.
TEST(EdgePreserving, WashAgreesAcrossKinds) {
  OnHost host;
  const cv::Mat photo = efx_test::photo({37, 23});
  const auto washed = [&](const cv::Mat& m) {
    const Handle h = host.put(m);
    host.layer.wash(h, h, 8, 0.2);
    return host.at(h).clone();
  };
  const cv::Mat colour = washed(photo);
  EXPECT_GT(efx_test::max_difference(colour, photo), 10) << "the wash smooths";

  EXPECT_LE(efx_test::max_difference(efx_test::through_unit_floats(photo, washed), colour), 1);

  cv::Mat grey;
  cv::extractChannel(photo, grey, 1);
  cv::Mat grey_as_colour;
  cv::merge(std::vector<cv::Mat>(3, grey), grey_as_colour);
  // Three equal channels change three times as much as one between neighbours.
  const Handle g = host.put(grey);
  host.layer.wash(g, g, 8, 0.2 / 3);
  cv::Mat washed_grey;
  cv::extractChannel(washed(grey_as_colour), washed_grey, 0);
  EXPECT_LE(efx_test::max_difference(host.at(g), washed_grey), 1);

  cv::Mat with_alpha;
  cv::cvtColor(photo, with_alpha, cv::COLOR_BGR2BGRA);
  cv::Mat alpha(photo.size(), CV_8U);
  cv::randu(alpha, 0, 256);
  cv::insertChannel(alpha, with_alpha, 3);
  const cv::Mat out = washed(with_alpha);
  ASSERT_EQ(out.type(), CV_8UC4);
  cv::Mat out_colour;
  cv::Mat out_alpha;
  cv::cvtColor(out, out_colour, cv::COLOR_BGRA2BGR);
  cv::extractChannel(out, out_alpha, 3);
  EXPECT_EQ(efx_test::max_difference(out_colour, colour), 0);
  EXPECT_EQ(efx_test::max_difference(out_alpha, alpha), 0);
}

TEST(EdgePreserving, DetailsLiftTextureAndLeaveFlatAreas) {
  OnHost host;
  cv::Mat flat(20, 30, CV_8UC3, cv::Scalar::all(128));
  const Handle a = host.put(flat);
  host.layer.details(a, a, 10, 0.15);
  EXPECT_LE(efx_test::max_difference(host.at(a), flat), 1);

  cv::Mat line = flat.clone();
  line.col(15).setTo(cv::Scalar::all(140));
  const Handle b = host.put(line);
  host.layer.details(b, b, 10, 0.15);
  const cv::Mat& out = host.at(b);
  EXPECT_GE(out.at<cv::Vec3b>(10, 15)[0] - out.at<cv::Vec3b>(10, 5)[0], 25)
      << "a faint line of 12 levels comes out about three times as strong";
}

TEST(EdgePreserving, StylizeOutlinesEdgesOnly) {
  OnHost host;
  cv::Mat step(20, 30, CV_8UC3, cv::Scalar(40, 90, 200));
  step(cv::Rect(15, 0, 15, 20)).setTo(cv::Scalar(200, 200, 60));
  const Handle img = host.put(step);
  host.layer.stylize(img, img, 60, 0.45);
  const cv::Mat& out = host.at(img);
  EXPECT_LE(cv::norm(out.at<cv::Vec3b>(10, 3), step.at<cv::Vec3b>(10, 3)), 3)
      << "flat regions keep their colour";
  EXPECT_LT(out.at<cv::Vec3b>(10, 15)[1], 40) << "a dark outline along the edge";
}

TEST(EdgePreserving, PencilDrawsEdgesOnWhitePaper) {
  OnHost host;
  cv::Mat line(30, 40, CV_8UC3, cv::Scalar::all(180));
  line.col(20).setTo(cv::Scalar::all(60));
  const Handle img = host.put(line);
  const Handle out = host.put(line);
  host.layer.pencilsketch(img, out, 60, 0.07, 0.05, 1);
  ASSERT_EQ(host.at(out).type(), CV_8UC3);
  EXPECT_EQ(host.at(out).at<cv::Vec3b>(15, 5)[0], 255) << "flat areas are paper";
  // A faint shade keeps the paper below white: the short windows on the line draw it darker.
  for (const int bw : {1, 0}) {
    host.layer.pencilsketch(img, out, 60, 0.07, 0.005, bw);
    const cv::Mat& sketch = host.at(out);
    EXPECT_LT(sketch.at<cv::Vec3b>(15, 20)[0] + 20, sketch.at<cv::Vec3b>(15, 5)[0]) << bw;
  }
}

TEST(EdgePreserving, NewbilateralRunsItsPasses) {
  OnHost host;
  const cv::Mat photo = efx_test::photo({40, 30});
  const Handle source = host.put(photo);
  // No pass: the result stays as it was.
  const Handle untouched = host.put(cv::Mat(30, 40, CV_8UC3, cv::Scalar::all(9)));
  efx::newbilateral(host.run, source, untouched, 20, 0);
  EXPECT_EQ(host.at(untouched).at<cv::Vec3b>(0, 0)[0], 9);
  // Two passes: the first from the source, the second on the result.
  const Handle twice = host.put(photo);
  efx::newbilateral(host.run, source, twice, 20);
  const Handle expected = host.put(photo);
  host.layer.wash(expected, expected, 20, 0.16);
  host.layer.wash(expected, expected, 20, 0.16);
  EXPECT_EQ(efx_test::max_difference(host.at(twice), host.at(expected)), 0);
  EXPECT_EQ(efx_test::max_difference(host.at(source), photo), 0) << "the source is only read";
}

// Runs an effect on its example, with some parameters changed.
cv::Mat run_example(const std::string& effect,
                    const std::vector<std::pair<std::string, double>>& changes,
                    const cv::Mat& photo) {
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  efx_test::apply_example(runner, *host::Examples::built_in().find(effect), photo.size());
  for (const auto& [name, value] : changes) {
    runner.params().set(name, value);
  }
  const efx_test::Outcome outcome = efx_test::run(runner, effect);
  EXPECT_TRUE(outcome.balanced);
  return outcome.stored.at(0);
}

TEST(EdgePreservingEffects, OnlyABoostOfOneSpreadsTheContrast) {
  const cv::Mat photo = efx_test::photo({48, 36});
  for (const std::string effect : {"stylize", "pencilsketch"}) {
    const cv::Mat plain = run_example(effect, {{"boost", 0.0}}, photo);
    EXPECT_EQ(efx_test::max_difference(run_example(effect, {{"boost", 2.0}}, photo), plain), 0);
    // The boost spreads contrast within a bound on its gain, so on this smooth photo it moves
    // some pixels by a few levels, never none.
    EXPECT_GT(efx_test::max_difference(run_example(effect, {{"boost", 1.0}}, photo), plain), 2)
        << effect;
  }
}

TEST(EdgePreservingEffects, TiledWashMatchesTheWholePhotoAwayFromSeams) {
  const cv::Mat photo = efx_test::photo({90, 60});
  const std::vector<std::pair<std::string, double>> small{{"sigma_s", 3.0}};
  const cv::Mat whole = run_example("wash", small, photo);
  auto tiled_settings = small;
  tiled_settings.emplace_back("split_grid_size", 3.0);
  tiled_settings.emplace_back("split_overlap", 8.0);
  const cv::Mat tiled = run_example("wash", tiled_settings, photo);
  EXPECT_LE(efx_test::max_difference(tiled, whole), 12);
  cv::Mat difference;
  cv::absdiff(tiled, whole, difference);
  EXPECT_LT(cv::mean(difference)[0], 1.0);
}

}  // namespace
