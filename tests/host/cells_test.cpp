// Cells on the reference layer: glass, facets and stones, on pictures of a few dozen pixels.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/layer/layer.hpp"
#include "tests/support/fixture.hpp"

namespace {

using efx::Handle;

class Cells : public testing::Test {
 protected:
  Handle picture(const cv::Mat& m) {
    const Handle h = layer.create_image({1, 1});
    layer.resize(h, h, {static_cast<double>(m.cols), static_cast<double>(m.rows)});
    const_cast<cv::Mat&>(layer.read(h)) = m.clone();
    return h;
  }
  host::Layer layer;
};

// Red on the left, blue on the right, the border at x = 30.
cv::Mat two_halves() {
  cv::Mat m(40, 60, CV_8UC3, cv::Scalar(40, 40, 200));
  m(cv::Rect(30, 0, 30, 40)).setTo(cv::Scalar(200, 60, 40));
  return m;
}

double column_darkness(const cv::Mat& m, int x) {
  cv::Mat grey;
  cv::cvtColor(m(cv::Rect(x, 0, 1, m.rows)), grey, cv::COLOR_BGR2GRAY);
  return 255 - cv::mean(grey)[0];
}

TEST_F(Cells, GlassLeadSettlesOnTheEdgeAndPanesKeepTheirSide) {
  for (int shading : {0, 1}) {
    const Handle img = picture(two_halves());
    layer.stained_glass(img, img, 6, shading);
    const cv::Mat out = layer.read(img);
    ASSERT_EQ(out.size(), cv::Size(60, 40));
    // The lead runs down the colour edge, darker than a column inside either half.
    const double at_edge = std::max(column_darkness(out, 29), column_darkness(out, 30));
    EXPECT_GT(at_edge, column_darkness(out, 15) + 20) << shading;
    // Panes stay red on the left and blue on the right (richer, not mixed).
    const cv::Vec3b left = out.at<cv::Vec3b>(20, 8), right = out.at<cv::Vec3b>(20, 52);
    EXPECT_GT(left[2], left[0]) << shading;
    EXPECT_GT(right[0], right[2]) << shading;
  }
}

TEST_F(Cells, EveryPixelBelongsToACellWithoutCracks) {
  // On a flat picture all cells have one colour: nothing but lead may differ from it, and the
  // facets of low-poly leave no pixel uncovered.
  const cv::Mat flat(37, 53, CV_8UC3, cv::Scalar(90, 140, 190));
  const Handle img = picture(flat);
  const Handle facets = layer.create_image({1, 1});
  layer.polygonal(img, facets, 8, 0);
  EXPECT_LE(efx_test::max_difference(layer.read(facets), flat), 2);
  const Handle stones = layer.create_image({1, 1});
  layer.mosaic2(img, stones);
  cv::Mat grey;
  cv::cvtColor(layer.read(stones), grey, cv::COLOR_BGR2GRAY);
  double darkest = 0;
  cv::minMaxLoc(grey, &darkest);
  EXPECT_GT(darkest, 60) << "no black cracks between stones";
}

TEST_F(Cells, TheSamePictureGivesTheSameCells) {
  const cv::Mat photo = efx_test::photo({45, 33});
  const Handle a = picture(photo), b = picture(photo);
  layer.stained_glass(a, a, 9, 1);
  layer.stained_glass(b, b, 9, 1);
  EXPECT_EQ(efx_test::max_difference(layer.read(a), layer.read(b)), 0);
}

}  // namespace
