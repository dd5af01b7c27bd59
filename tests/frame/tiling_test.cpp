// The tiled runners, through pixels: tiles laid back together give the photo.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "efx/frame/tiling.hpp"
#include "host/layer/state.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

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

// Each worker is told where its tile lies and sees the photo there, of the photo's kind even
// where the worker before it left its tile grey and in floats; a tile that would reach past the
// photo's edge ends at it, as the photo does.
TEST(Tiling, WorkersSeeTheirPlaceAndTheirPieceOfThePhoto) {
  for (const cv::Size size : {cv::Size(97, 61), cv::Size(203, 151)}) {
    for (const int grid : {2, 3, 7, 11}) {
      efx_test::OnHost host;
      const cv::Mat photo = efx_test::photo(size);
      const efx::Handle source = host.put(photo);
      const efx::Handle result = host.layer.create_image(
          {static_cast<double>(size.width), static_cast<double>(size.height)});
      int tiles = 0;
      bool reached_the_corner = false;
      efx::split_fun(
          host.run,
          [&](efx::Handle tile, efx::Handle) {
            const cv::Mat& seen = host.at(tile);
            ASSERT_EQ(seen.type(), photo.type());
            const auto place = host.layer.place_of(seen);
            ASSERT_TRUE(place.in_tile);
            EXPECT_EQ(place.picture, size);
            const cv::Rect area(place.origin, seen.size());
            ASSERT_EQ(area & cv::Rect({0, 0}, size), area) << "the tile lies in the photo";
            EXPECT_EQ(efx_test::max_difference(seen, photo(area)), 0)
                << size << " grid " << grid << " tile at " << place.origin;
            reached_the_corner |= area.br() == cv::Point(size.width, size.height);
            ++tiles;
            host.layer.convert_rgb_to_bw(tile, tile);
            host.layer.convert_to_float(tile, tile, 1);
          },
          source, {static_cast<double>(size.width), static_cast<double>(size.height)}, {}, result,
          {.size = static_cast<double>(grid), .overlap = 6});
      EXPECT_GT(tiles, 1);
      EXPECT_TRUE(reached_the_corner) << size << " grid " << grid;
      EXPECT_FALSE(host.layer.place_of(photo).in_tile) << "no tile is open after the run";
    }
  }
}

// Tiles that each give one flat grey meet without a step anywhere, also where four of them
// cross: each tile's weight falls to nothing only at its own edge.
TEST(Tiling, FlatTilesMeetWithoutSteps) {
  const cv::Size size(150, 120);
  for (const int grid : {3, 5}) {
    efx_test::OnHost host;
    const efx::Handle source = host.put(efx_test::photo(size));
    const efx::Handle result = host.layer.create_image({150, 120});
    int tile = 0;
    constexpr int kOverlap = 8;
    efx::split_fun(host.run,
                   [&](efx::Handle, efx::Handle out) {
                     // An odd count of tiles a row: neighbours across rows and columns differ by
                     // 120.
                     host.layer.fill(out, efx::Colour::grey(tile % 2 == 0 ? 60 : 180));
                     ++tile;
                   },
                   source, {150, 120}, {.start = efx::TileStart::black, .colour = {}}, result,
                   {.size = static_cast<double>(grid), .overlap = kOverlap});
    cv::Mat grey;
    cv::cvtColor(host.at(result), grey, cv::COLOR_BGR2GRAY);
    grey.convertTo(grey, CV_32F);
    cv::Mat dx, dy;
    cv::absdiff(grey.colRange(1, grey.cols), grey.colRange(0, grey.cols - 1), dx);
    cv::absdiff(grey.rowRange(1, grey.rows), grey.rowRange(0, grey.rows - 1), dy);
    double worst_x = 0, worst_y = 0;
    cv::minMaxLoc(dx, nullptr, &worst_x);
    cv::minMaxLoc(dy, nullptr, &worst_y);
    // A ramp of 120 levels over 2 x 8 pixels steps by 8; a tile cut off at a crossing by 60 or
    // more.
    EXPECT_LE(std::max(worst_x, worst_y), 12) << "grid " << grid;
  }
}

// What depends on the whole picture is made once, from the whole, and cut to each tile; a
// picture that is not the tile as it was cut is taken as it is.
TEST(Tiling, WholePictureStepsAreMadeOnceAndCutToTheTile) {
  efx_test::OnHost host;
  const cv::Size size(90, 70);
  const cv::Mat photo = efx_test::photo(size);
  const efx::Handle source = host.put(photo);
  const efx::Handle result = host.layer.create_image({90, 70});
  int made = 0;
  // The picture less its own mean: on a tile, less the whole picture's mean.
  const auto centred = [&](const cv::Mat& picture) {
    ++made;
    cv::Mat out;
    cv::subtract(picture, cv::mean(picture), out);
    return out;
  };
  const cv::Mat whole = centred(photo);
  made = 0;
  efx::split_fun(
      host.run,
      [&](efx::Handle tile, efx::Handle) {
        const cv::Mat& seen = host.at(tile);
        const auto place = host.layer.place_of(seen);
        const cv::Mat got = host.layer.through_whole(seen, "centred", centred);
        EXPECT_EQ(efx_test::max_difference(got, whole(cv::Rect(place.origin, seen.size()))), 0);
        // A changed tile is a picture of its own.
        cv::Mat changed = seen + cv::Scalar::all(1);
        const int before = made;
        host.layer.through_whole(changed, "centred", centred);
        EXPECT_EQ(made, before + 1);
      },
      source, {90, 70}, {}, result, {.size = 3, .overlap = 5});
  // Once for the whole picture, once for each changed tile.
  EXPECT_EQ(made, 1 + 9);
}

}  // namespace
