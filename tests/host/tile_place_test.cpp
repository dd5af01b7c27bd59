// Operations that lay grids, hash positions, light from a lamp or lay a texture give a tile what
// they give the whole picture there: cells that cross a tile's edge take their colour from the
// whole picture beneath them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "efx/frame/tiling.hpp"
#include "host/layer/state.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

struct Placed {
  std::string name;
  int margin;     // pixels from a tile's edge where cells cut by the edge may differ
  double levels;  // largest difference allowed inside the margin
  std::function<void(host::Layer&, efx::Handle img, efx::Size size, efx::Handle texture)> op;
};

TEST(TilePlace, GridsHashesLampsAndTexturesLieWhereTheWholePictureHasThem) {
  const cv::Size size(192, 144);
  const efx::Size whole_size{192, 144};
  const std::vector<Placed> ops = {
      {"square mosaic", 0, 0,
       [](host::Layer& l, efx::Handle img, efx::Size, efx::Handle) {
         l.mosaic3(img, img, 7.3, 215, 2);
       }},
      {"stone mosaic", 0, 0,
       [](host::Layer& l, efx::Handle img, efx::Size, efx::Handle) { l.mosaic2(img, img); }},
      {"leaded glass", 0, 0,
       [](host::Layer& l, efx::Handle img, efx::Size, efx::Handle) {
         l.stained_glass(img, img, 20, 1);
       }},
      {"knitted stitches", 20, 1,
       [](host::Layer& l, efx::Handle img, efx::Size, efx::Handle) {
         l.txt_synth(img, img, 12, 10, 9, 16, -1, 0.5);
       }},
      {"lit relief", 4, 1,
       [](host::Layer& l, efx::Handle img, efx::Size, efx::Handle) {
         l.light_relief(img, img, 1, 1, 1, 0.01, 1, 0.2, 0.7, 0.5);
       }},
      {"repeated texture", 0, 0,
       [](host::Layer& l, efx::Handle img, efx::Size s, efx::Handle texture) {
         l.tile(texture, img, s, 1, 0);
       }},
      {"stretched texture", 0, 0,
       [](host::Layer& l, efx::Handle img, efx::Size s, efx::Handle texture) {
         l.resize(texture, img, s);
       }},
      {"blend over a texture", 0, 0,
       [](host::Layer& l, efx::Handle img, efx::Size, efx::Handle texture) {
         l.blend(img, texture, img, efx::BlendMode::Multiply);
       }},
  };
  const cv::Mat photo = efx_test::photo(size);
  // A texture the picture's size for the blend, and a small odd one repeated by `tile`.
  const cv::Mat big_texture = efx_test::photo({size.width + 3, size.height + 2});
  const cv::Mat small_texture = efx_test::photo({13, 9});
  for (const Placed& placed : ops) {
    efx_test::OnHost host;
    // Textures come from slots, as an effect loads them.
    host.runner.set_slot("texture",
                         placed.name == "blend over a texture" ? big_texture : small_texture);
    const efx::Handle texture = host.layer.load_image("texture");
    const efx::Handle whole = host.put(photo);
    placed.op(host.layer, whole, whole_size, texture);
    const cv::Mat expected = host.at(whole).clone();
    ASSERT_GT(efx_test::max_difference(expected, photo), 0) << placed.name;
    const efx::Handle source = host.put(photo);
    const efx::Handle result = host.layer.create_image(whole_size);
    int compared = 0;
    efx::split_fun(
        host.run,
        [&](efx::Handle tile, efx::Handle) {
          const cv::Size tile_size = host.at(tile).size();
          const auto place = host.layer.place_of(host.at(tile));
          placed.op(host.layer, tile,
                    {static_cast<double>(tile_size.width), static_cast<double>(tile_size.height)},
                    texture);
          const cv::Mat& got = host.at(tile);
          // Inside the margin and the picture.
          const cv::Rect inside =
              cv::Rect(placed.margin, placed.margin, tile_size.width - 2 * placed.margin,
                       tile_size.height - 2 * placed.margin) &
              cv::Rect(-place.origin, size);
          if (inside.empty()) {
            return;
          }
          EXPECT_LE(efx_test::max_difference(got(inside), expected(inside + place.origin)),
                    placed.levels)
              << placed.name << ", tile at " << place.origin;
          ++compared;
        },
        source, whole_size, {}, result, {.size = 3, .overlap = 6});
    EXPECT_GE(compared, 4) << placed.name;
  }
}

}  // namespace
