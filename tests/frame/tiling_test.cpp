// The tiled runners, through pixels: tiles laid back together give the photo.
#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace {

// The template effect copies its tiles: tiled, it must give the photo back.
TEST(Tiling, ExampleTiledGivesThePhotoBack) {
  for (const cv::Size size : {cv::Size(97, 61), cv::Size(64, 64), cv::Size(203, 151)}) {
    for (int grid = 2; grid <= 11; ++grid) {
      for (int overlap : {0, 1, 5, 10, 20, 40}) {
        host::Runner runner;
        const cv::Mat photo = efx_test::photo(size);
        runner.set_slot("userPhotoSrc", photo);
        runner.params().set("split_grid_size", static_cast<double>(grid));
        runner.params().set("split_overlap", static_cast<double>(overlap));
        const auto outcome = efx_test::run(runner, "example");
        ASSERT_EQ(outcome.stored.size(), 1u);
        EXPECT_LE(efx_test::max_difference(outcome.stored[0], photo), 1.0)
            << size << " grid " << grid << " overlap " << overlap;
        EXPECT_TRUE(outcome.balanced);
      }
    }
  }
}

}  // namespace
