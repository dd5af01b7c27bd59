// A lake under a pale sky: the person stands on the shore line, the water below.
#include <opencv2/imgproc.hpp>

#include "efx/montages/cut_out_scenes.hpp"
#include "host/examples/drawings/cut_out_drawings.hpp"
#include "host/examples/drawings/scene_kit.hpp"

namespace host {

namespace {

cv::Mat lake(const DrawContext& context) {
  using efx::scenes::kWaterSplash;
  const cv::Size size = kit::pixels(kWaterSplash.canvas.at(context.preset));
  const int shore = kit::pixel(kWaterSplash.anchor.at(context.preset)).y;
  cv::Mat scene = kit::gradient(size, cv::Scalar(250, 225, 200), cv::Scalar(245, 240, 235));
  const cv::Rect below(0, shore, size.width, std::max(1, size.height - shore));
  kit::water(below.size(), cv::Scalar(120, 80, 30), cv::Scalar(200, 170, 120), size.width / 40.0)
      .copyTo(scene(below));
  return scene;
}

}  // namespace

void add_water_drawings(Drawings& drawings) {
  drawings.add("lake", lake);
}

}  // namespace host
