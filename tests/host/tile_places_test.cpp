// Operations given a tile by the tiled runner: what they take from the whole picture and where
// they lay their marks, on pictures of a few dozen pixels.
#include <gtest/gtest.h>

#include <functional>
#include <opencv2/imgproc.hpp>

#include "efx/frame/tiling.hpp"
#include "host/layer/state.hpp"
#include "host/pixels/sprites/painting.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;

// Runs `step(tile)` on every tile of `photo` (grid 3, overlap 5), in place, and checks that
// each tile comes out as the same rectangle of `whole`, the step's picture of the whole photo.
void expect_tiles_cut_from(efx_test::OnHost& host, const cv::Mat& photo, const cv::Mat& whole,
                           const std::function<void(Handle)>& step, const char* what) {
  const Handle source = host.put(photo);
  const efx::Size size{static_cast<double>(photo.cols), static_cast<double>(photo.rows)};
  const Handle result = host.layer.create_image(size);
  int tiles = 0;
  efx::split_fun(
      host.run,
      [&](Handle tile, Handle) {
        const host::LayerState::Place place = host.layer.place_of(host.at(tile));
        step(tile);
        const cv::Mat& got = host.at(tile);
        EXPECT_EQ(efx_test::max_difference(got, whole(cv::Rect(place.origin, got.size()))), 0)
            << what << ": tile at " << place.origin;
        ++tiles;
      },
      source, size, {}, result, {.size = 3, .overlap = 5});
  EXPECT_GT(tiles, 1) << what;
}

// A step whose result depends on the whole picture (here the palette of the flat colours), after
// smoothings that reach only a few pixels: every tile, the first too, is cut from the whole
// photo's smoothed and segmented picture, as if the photo had never been tiled.
TEST(TilePlaces, AWholeStepAfterSmoothingSeesTheWholeSmoothedPicture) {
  const cv::Mat photo = efx_test::photo({90, 70});
  efx_test::OnHost whole_host;
  const Handle whole = whole_host.put(photo);
  for (int pass = 0; pass < 2; ++pass) {
    whole_host.layer.wash(whole, whole, 3, 0.16);
  }
  whole_host.layer.segment(whole, whole, 20, 4, 0, efx::Colour::grey(0));
  efx_test::OnHost host;
  expect_tiles_cut_from(
      host, photo, whole_host.at(whole),
      [&](Handle tile) {
        for (int pass = 0; pass < 2; ++pass) {
          host.layer.wash(tile, tile, 3, 0.16);
        }
        host.layer.segment(tile, tile, 20, 4, 0, efx::Colour::grey(0));
      },
      "wash, wash, segment");
}

// Steps that scale by a statistic of their picture take it from the whole picture, also after
// steps at each pixel: each tile is stretched by the whole's range, not by its own, and
// sharpened by the whole's largest change (but for the rim, where its neighbours are mirrored).
TEST(TilePlaces, StatisticsAreTheWholePictures) {
  // A photo of a narrow range whose halves differ, so that no tile holds both its ends.
  cv::Mat photo = efx_test::photo({90, 70});
  photo.convertTo(photo, photo.type(), 0.25, 40);
  photo.colRange(45, 90) += cv::Scalar::all(100);
  efx_test::OnHost whole_host;
  const Handle whole = whole_host.put(photo);
  whole_host.layer.convert_to_float(whole, whole, 1);
  whole_host.layer.convert_to_char(whole, whole, 1);
  whole_host.layer.normalize_char(whole, whole);
  efx_test::OnHost host;
  expect_tiles_cut_from(
      host, photo, whole_host.at(whole),
      [&](Handle tile) {
        host.layer.convert_to_float(tile, tile, 1);
        host.layer.convert_to_char(tile, tile, 1);
        host.layer.normalize_char(tile, tile);
      },
      "convert, convert, normalize");

  const Handle sharp = whole_host.put(photo);
  whole_host.layer.sharpen(sharp, 60, 0);
  const cv::Mat sharpened = whole_host.at(sharp);
  efx_test::OnHost tiled;
  const Handle source = tiled.put(photo);
  const efx::Size size{static_cast<double>(photo.cols), static_cast<double>(photo.rows)};
  efx::split_fun(tiled.run,
                 [&](Handle tile, Handle) {
                   const cv::Point origin = tiled.layer.place_of(tiled.at(tile)).origin;
                   tiled.layer.sharpen(tile, 60, 0);
                   const cv::Mat& got = tiled.at(tile);
                   const cv::Rect inner(1, 1, got.cols - 2, got.rows - 2);
                   EXPECT_EQ(efx_test::max_difference(got(inner), sharpened(inner + origin)), 0)
                       << "sharpen: tile at " << origin;
                 },
                 source, size, {}, tiled.layer.create_image(size), {.size = 3, .overlap = 5});
}

// A tile laid over a picture of the whole's size (a texture fitted to the photo) meets the
// piece of it that lies under the tile.
TEST(TilePlaces, ABlendWithAWholeSizedPictureTakesThePieceUnderTheTile) {
  const cv::Mat photo = efx_test::photo({80, 60});
  cv::Mat texture(photo.size(), CV_8UC3);
  cv::randu(texture, cv::Scalar::all(0), cv::Scalar::all(255));
  efx_test::OnHost whole_host;
  const Handle whole = whole_host.put(photo);
  whole_host.layer.blend(whole, whole_host.put(texture), whole, efx::BlendMode::Multiply);
  efx_test::OnHost host;
  const Handle canvas = host.put(texture);
  expect_tiles_cut_from(
      host, photo, whole_host.at(whole),
      [&](Handle tile) { host.layer.blend(tile, canvas, tile, efx::BlendMode::Multiply); },
      "blend");
}

// Stamps on a piece of a picture keep the whole picture's grid and jitter: on a flat picture,
// where every stamp has one colour, the piece painted on its own is the whole painting's piece,
// but for the resampling of the stamps' rims (a stamp out of place differs by some 200 levels).
TEST(TilePlaces, StampsOnAPieceKeepTheWholePicturesGrid) {
  const cv::Size size(96, 80);
  const cv::Mat flat(size, CV_8UC3, cv::Scalar(60, 160, 220));
  cv::Mat stamp(9, 9, CV_8UC1, cv::Scalar(0));
  cv::circle(stamp, {4, 4}, 3, cv::Scalar(255), cv::FILLED);
  host::pixels::ShapePainting settings{.smallest = 8,
                                       .largest = 16,
                                       .density = 0.7,
                                       .turn = false,
                                       .refine = false,
                                       .origin = {},
                                       .picture = {}};
  cv::Mat whole(size, CV_8UC3, cv::Scalar::all(0));
  host::pixels::paint_with_stamps(flat, whole, stamp, settings);
  for (const cv::Rect piece :
       {cv::Rect(0, 0, 40, 36), cv::Rect(37, 29, 41, 33), cv::Rect(60, 50, 36, 30)}) {
    settings.origin = piece.tl();
    settings.picture = size;
    cv::Mat canvas(piece.size(), CV_8UC3, cv::Scalar::all(0));
    host::pixels::paint_with_stamps(flat(piece), canvas, stamp, settings);
    EXPECT_LE(efx_test::max_difference(canvas, whole(piece)), 8) << piece;
  }
}

}  // namespace
