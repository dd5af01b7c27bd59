// The morphology and line filters as effects, on the real host.
#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

// Each call builds its own runner, so a value set for one case cannot reach the next. The changes
// go in after the example has been applied, which lets them win over its settings.
efx_test::Outcome run_with(const std::string& effect, const cv::Mat& photo,
                           const std::vector<std::pair<std::string, efx::ParamValue>>& changes) {
  host::Runner runner;
  efx_test::apply_example(runner, effect, photo);
  for (const auto& [name, value] : changes) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect);
}

TEST(MorphologyEffects, ErodeOrElseDilate) {
  cv::Mat dot(21, 21, CV_8UC3, cv::Scalar::all(20));
  dot.at<cv::Vec3b>(10, 10) = cv::Vec3b::all(250);
  const struct {
    const char* choice;
    // Grey levels expected at the dot and two columns to its right. With a size of 2 the erosion
    // takes the minimum and wipes out the lone 250, while the dilation carries it as far as column
    // 12. The last case shows that the choice is compared with its case: "erode" is not "Erode",
    // so it dilates.
    int centre, beside;
  } cases[] = {{"Erode", 20, 20}, {"Dilate", 250, 250}, {"erode", 250, 250}};
  for (const auto& c : cases) {
    const auto outcome = run_with(
        "erode_dilate", dot, {{"erode_or_dilate", std::string(c.choice)}, {"erosion_size", 2.0}});
    EXPECT_EQ(outcome.stored.at(0).at<cv::Vec3b>(10, 10)[0], c.centre) << c.choice;
    EXPECT_EQ(outcome.stored.at(0).at<cv::Vec3b>(10, 12)[0], c.beside) << c.choice;
  }
}

TEST(MorphologyEffects, OldBitsNeedBlocksLeft) {
  const cv::Mat photo = efx_test::photo({40, 30});
  // Size 1: full resolution, still one pixel lost on every side before the enlargement.
  const auto one = run_with("old8bits", photo, {{"size", 1.0}});
  ASSERT_EQ(one.stored.at(0).size(), photo.size());
  // On a photo 30 pixels high, size 15 leaves 30 / 15 = 2 rows of blocks, and losing one on either
  // side leaves none.
  for (const double size : {0.0, -2.0, 15.0, 100.0}) {
    EXPECT_THROW(run_with("old8bits", photo, {{"size", size}}), efx::Error) << size;
  }
}

TEST(MorphologyEffects, ErodeNegativenessInverts) {
  const cv::Mat photo = efx_test::photo({40, 30});
  const cv::Mat plain = run_with("erode", photo, {{"negativeness", 0.0}}).stored.at(0);
  const cv::Mat inverse = run_with("erode", photo, {{"negativeness", 255.0}}).stored.at(0);
  cv::Mat expected;
  cv::subtract(cv::Scalar::all(255), plain, expected);
  EXPECT_EQ(efx_test::max_difference(inverse, expected), 0);
  // Guards the check above: the erosion itself must have changed the photo.
  EXPECT_GT(efx_test::max_difference(plain, photo), 20);
}

TEST(Compositing, SubtractSaturatesAtZero) {
  efx_test::OnHost host;
  const efx::Handle a = host.put(cv::Mat(2, 2, CV_8UC3, cv::Scalar(100, 50, 10)));
  const efx::Handle b = host.put(cv::Mat(2, 2, CV_8UC3, cv::Scalar(30, 60, 10)));
  // The second operand is also the destination: 100 - 30 = 70, 50 - 60 stops at 0, 10 - 10 = 0.
  host.layer.subtract(a, b, b);
  EXPECT_EQ(host.at(b).at<cv::Vec3b>(1, 1), cv::Vec3b(70, 0, 0));
}

}  // namespace
