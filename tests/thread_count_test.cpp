// Every effect in the table gives the same bytes on one thread as on eight: no reduction whose
// order depends on the split of the work, no random numbers shared between threads.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include "host/runner/landmarks.hpp"
#include "tests/support/fixture.hpp"

namespace {

class ThreadCount : public testing::TestWithParam<std::string> {
 protected:
  void TearDown() override { cv::setNumThreads(-1); }

  // The pictures the effect stores on its example, on a photo with features, with `threads`.
  std::vector<cv::Mat> pictures(int threads) {
    const host::Example* example = host::Examples::built_in().find(GetParam());
    EXPECT_NE(example, nullptr);
    if (example == nullptr) {
      return {};
    }
    const cv::Size size(64, 48);
    cv::setNumThreads(threads);
    EXPECT_EQ(cv::getNumThreads(), threads);
    host::Runner runner;
    runner.set_slot(example->input_slot, efx_test::photo(size));
    efx_test::apply_example(runner, *example, size);
    if (const auto units = host::landmark_units(GetParam())) {
      const auto face =
          efx_test::face_landmarks({size.width / 2.0, size.height / 2.0}, size.height * 0.6);
      runner.params().set(
          "points_str", efx_test::points_text({face}, size, *units == host::LandmarkUnits::pixels));
    }
    return efx_test::run(runner, GetParam()).stored;
  }
};

TEST_P(ThreadCount, OneThreadGivesTheBytesOfEight) {
  const std::vector<cv::Mat> one = pictures(1);
  const std::vector<cv::Mat> eight = pictures(8);
  ASSERT_EQ(one.size(), eight.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "stored picture " << i);
    ASSERT_EQ(one[i].size(), eight[i].size());
    ASSERT_EQ(one[i].type(), eight[i].type());
    EXPECT_EQ(cv::norm(one[i], eight[i], cv::NORM_INF), 0) << "largest difference in levels";
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, ThreadCount, testing::ValuesIn(efx_test::effect_names()),
                         [](const auto& effect) { return effect.param; });

}  // namespace
