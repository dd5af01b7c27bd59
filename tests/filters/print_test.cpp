// The print, relief and colour filters as effects, on the real host.
#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace {

efx_test::Outcome run_with(host::Runner& runner, const std::string& effect, const cv::Mat& photo,
                           const std::vector<std::pair<std::string, double>>& changes) {
  efx_test::apply_example(runner, effect, photo);
  for (const auto& [name, value] : changes) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect);
}

TEST(PrintEffects, NegativeFoldsAboutItsLevel) {
  // The result is the distance between value and level, |thresh - value|. At 255 that is the usual
  // negative, 255 - 200 = 55; at 0 the photo is unchanged. At 128 both 200 and 56 lie 72 away, so
  // they land on the same grey.
  const struct {
    double thresh;
    int value, expected;
  } cases[] = {{255, 200, 55}, {0, 200, 200}, {128, 200, 72}, {128, 56, 72}};
  for (const auto& c : cases) {
    host::Runner runner;
    const cv::Mat photo(4, 4, CV_8UC3, cv::Scalar::all(c.value));
    const auto outcome = run_with(runner, "negative", photo, {{"thresh", c.thresh}});
    EXPECT_EQ(outcome.stored.at(0).at<cv::Vec3b>(1, 1)[0], c.expected) << c.thresh;
  }
}

TEST(PrintEffects, BilateralWithoutPassesStoresThePhoto) {
  host::Runner runner;
  const cv::Mat photo = efx_test::photo({30, 20});
  const auto outcome = run_with(runner, "bilateral", photo, {{"iters", 0.0}});
  EXPECT_TRUE(outcome.balanced);
  EXPECT_EQ(efx_test::max_difference(outcome.stored.at(0), photo), 0);
}

// The layer's white balance receives 101 - `size` in every frame, and `size` stays.
class BalanceRecorder : public host::Layer {
 public:
  // Notes the size and then forwards to the real layer, so the effect still gets a balanced
  // picture to store.
  void whitebalance(efx::Handle src, efx::Handle dst, double size) override {
    sizes.push_back(size);
    host::Layer::whitebalance(src, dst, size);
  }
  std::vector<double> sizes;
};

TEST(PrintEffects, WhiteBalanceSizeCountsDown) {
  auto layer = std::make_unique<BalanceRecorder>();
  // Taken before the move below: the runner then owns the layer, the object itself stays where it
  // is, and this reference is good for as long as the runner lives.
  BalanceRecorder& recorder = *layer;
  host::Runner runner(std::move(layer));
  const auto outcome =
      run_with(runner, "whitebalance", efx_test::photo({20, 20}), {{"size", 91}, {"frames", 3}});
  EXPECT_EQ(outcome.stored.size(), 3u);
  // 101 - 91 = 10 in all three frames. If the effect wrote its result back into `size`, the second
  // frame would receive 101 - 10 = 91 instead.
  EXPECT_EQ(recorder.sizes, (std::vector<double>{10, 10, 10}));
  EXPECT_EQ(std::get<double>(*runner.params().find("size")), 91);
}

}  // namespace

namespace {

// A layer without the optional dithering.
class OlderLayer : public host::Layer {
 public:
  // Answers no whatever is asked, which sends the effect down its fallback path.
  bool provides(efx::Optional) const override { return false; }
};

TEST(PrintEffects, MonochromeAdjustsOnlyBeforeDithering) {
  const cv::Mat photo(6, 6, CV_8UC3, cv::Scalar::all(100));
  const struct {
    bool newer;
    std::string algo;
    int expected;
  } cases[] = {
      {true, "plain", 255},  // brightened to 140 first, above 128
      {false, "floyd", 0},   // an older layer thresholds the photo as it is
      {false, "atkinson", 0},
  };
  // The photo is 100, the level 128 and the brightness 40. Adjusted first, 100 + 40 = 140 passes
  // the level and turns white; left as it is, 100 stays below and turns black. The expected value
  // therefore tells whether the adjustment took place.
  for (const auto& c : cases) {
    host::Runner runner = c.newer ? host::Runner() : host::Runner(std::make_unique<OlderLayer>());
    runner.set_slot("userPhotoSrc", photo);
    efx_test::apply_example(runner, *host::Examples::built_in().find("monochrome"), photo.size());
    runner.params().set("dither_algo", c.algo);
    runner.params().set("thresh", 128.0);
    runner.params().set("contrast", 1.0);
    runner.params().set("brightness", 40.0);
    const auto outcome = efx_test::run(runner, "monochrome");
    EXPECT_EQ(outcome.stored.at(0).at<cv::Vec3b>(3, 3)[0], c.expected) << c.algo;
  }
}

}  // namespace

namespace {

TEST(PrintEffects, NeutralMapsLeaveThePhoto) {
  const cv::Mat photo = efx_test::photo({40, 30});
  for (const std::string effect : {"screen", "displacement"}) {
    host::Runner runner;
    efx_test::apply_example(runner, effect, photo);
    // A mid-grey map is neutral for both effects. Its 20 by 50 pixels differ from the photo's 40
    // by 30 in size and proportion, so the effect has to cope with a map that does not match.
    runner.set_slot("res1", cv::Mat(50, 20, CV_8UC3, cv::Scalar::all(128)));
    runner.params().set("compose_with_map", 0.0);
    const auto outcome = efx_test::run(runner, effect);
    // One level of slack allows for rounding.
    EXPECT_LE(efx_test::max_difference(outcome.stored.at(0), photo), 1) << effect;
    runner.set_slot("res1", cv::Mat(50, 20, CV_8UC3, cv::Scalar::all(255)));
    // The same runner with a white map must alter the photo clearly; otherwise an effect that
    // ignored its map would pass the neutral check too.
    EXPECT_GT(efx_test::max_difference(efx_test::run(runner, effect).stored.at(0), photo), 20);
  }
}

}  // namespace
