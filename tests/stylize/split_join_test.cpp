// The host-driven tiling: tiles cut, mirrored and stitched back, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>

#include "tests/support/fixture.hpp"

namespace {

// One case: `g` tiles along each side, and the pixels by which neighbouring tiles overlap.
struct Grid {
  int g;
  int overlap;
};

class SplitJoin : public testing::TestWithParam<Grid> {};

// Cuts every tile with `split`, hands each back unchanged, and joins them.
cv::Mat round_trip(const cv::Mat& photo, Grid grid) {
  host::Runner runner;
  // The parameters store numbers as doubles, hence the casts here and for the tile indices.
  runner.params().set("split_grid", static_cast<double>(grid.g));
  runner.params().set("split_overlap", static_cast<double>(grid.overlap));
  runner.set_slot("userPhotoSrc", photo);
  std::vector<std::pair<std::string, cv::Mat>> tiles;
  for (int j = 0; j < grid.g; ++j) {
    for (int i = 0; i < grid.g; ++i) {
      runner.params().set("i", static_cast<double>(i));
      runner.params().set("j", static_cast<double>(j));
      const efx_test::Outcome cut = efx_test::run(runner, "split");
      // A function that returns a value cannot use ASSERT, so this only records the failure; with
      // nothing stored, the at(0) below throws and ends the test.
      EXPECT_EQ(cut.stored.size(), 1u);
      // The slot name has the column before the row: i = 1, j = 0 gives "userPhotoSrc1_0". The
      // stored picture is a clone made by `run`, so it outlives the next cut.
      tiles.emplace_back("userPhotoSrc" + std::to_string(i) + "_" + std::to_string(j),
                         cut.stored.at(0));
    }
  }
  for (auto& [slot, tile] : tiles) {
    runner.set_slot(slot, tile);
  }
  const efx_test::Outcome joined = efx_test::run(runner, "join");
  EXPECT_TRUE(joined.balanced);
  return joined.stored.at(0);
}

TEST_P(SplitJoin, NothingBetweenGivesThePhotoBackOverlapsAndCornersIncluded) {
  const Grid grid = GetParam();
  const cv::Mat photo = efx_test::photo({53, 41});  // sides that are no multiple of the grid
  const cv::Mat joined = round_trip(photo, grid);
  // Whole division drops the remainder: 53 x 41 keeps 52 x 40 for a grid of 2 or 4, and 51 x 39
  // for 3.
  const cv::Rect kept(0, 0, photo.cols / grid.g * grid.g, photo.rows / grid.g * grid.g);
  ASSERT_EQ(joined.size(), kept.size());
  // One level is allowed for rounding where overlapping tiles are blended.
  EXPECT_LE(efx_test::max_difference(joined, photo(kept)), 1.0);
}

// The cases run from no overlap at all to one of 10, as large as the height of a tile in the grid
// of 4 (41 / 4 = 10).
INSTANTIATE_TEST_SUITE_P(Grids, SplitJoin,
                         testing::Values(Grid{2, 0}, Grid{2, 6}, Grid{3, 4}, Grid{4, 10}));

TEST(Split, OddColumnsAndRowsLeaveMirrored) {
  const cv::Mat photo = efx_test::photo({40, 30});
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  runner.params().set("split_grid", 2.0);
  runner.params().set("split_overlap", 4.0);
  runner.params().set("i", 1.0);
  runner.params().set("j", 1.0);
  const cv::Mat tile = efx_test::run(runner, "split").stored.at(0);
  cv::Mat expected;
  // Column 1 and row 1 are both odd, so the tile is flipped both ways (-1). It touches the photo's
  // right and bottom edges, so it stays 20 x 15 despite the overlap of 4.
  cv::flip(photo(cv::Rect(20, 15, 20, 15)), expected, -1);
  EXPECT_EQ(efx_test::max_difference(tile, expected), 0.0);
}

TEST(TestJoinSplit, GivesThePhotoBackAndLeavesItsGridBehind) {
  const cv::Mat photo = efx_test::photo({150, 150});
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  const cv::Mat joined = efx_test::run(runner, "testjoinsplit").stored.at(0);
  // 150 / 7 = 21, and 7 * 21 = 147: the last three columns and rows are dropped.
  EXPECT_LE(efx_test::max_difference(joined, photo(cv::Rect(0, 0, 147, 147))), 1.0);
  // The test set neither parameter, so these values can only come from the run.
  EXPECT_EQ(std::get<double>(*runner.params().find("split_grid")), 7.0);
  EXPECT_EQ(std::get<double>(*runner.params().find("split_overlap")), 20.0);
}

// Bad input names the tile.
TEST(SplitJoin, ATileOutsideTheGridMissingOrOfTheWrongSizeIsNamed) {
  const cv::Mat photo = efx_test::photo({40, 30});
  host::Runner runner;
  runner.set_slot("userPhotoSrc", photo);
  runner.params().set("split_grid", 2.0);
  runner.params().set("split_overlap", 4.0);
  // A grid of 2 has columns 0 and 1, so 2 is the first index outside it.
  runner.params().set("i", 2.0);
  runner.params().set("j", 0.0);
  try {
    efx_test::run(runner, "split");
    // Reached only if nothing was thrown; an exception of another type is not caught here and
    // fails the test too.
    ADD_FAILURE() << "a tile outside the grid";
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("tile (2, 0)"), std::string::npos) << error.what();
  }
  // Mat takes rows before columns. A tile is 20 x 15 plus 4 pixels towards each neighbour to the
  // right or below: (0, 0) is 24 wide and 19 high, (1, 0) is 20 x 19 and (0, 1) is 24 x 15. Tile
  // (1, 1) stays unset.
  runner.set_slot("userPhotoSrc0_0", cv::Mat(19, 24, CV_8UC3, cv::Scalar::all(9)));
  runner.set_slot("userPhotoSrc1_0", cv::Mat(19, 20, CV_8UC3, cv::Scalar::all(9)));
  runner.set_slot("userPhotoSrc0_1", cv::Mat(15, 24, CV_8UC3, cv::Scalar::all(9)));
  try {
    efx_test::run(runner, "join");
    ADD_FAILURE() << "a missing tile";
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("tile (1, 1) is missing"), std::string::npos)
        << error.what();
  }
  // One row short of the 15 it needs. The other three tiles are still in their slots, so this is
  // the only one at fault.
  runner.set_slot("userPhotoSrc1_1", cv::Mat(14, 20, CV_8UC3, cv::Scalar::all(9)));
  try {
    efx_test::run(runner, "join");
    ADD_FAILURE() << "a tile of the wrong size";
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("tile (1, 1) is 20 x 14"), std::string::npos)
        << error.what();
  }
}

}  // namespace
