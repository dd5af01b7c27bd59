// The reference layer's operations, on pictures of a few pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/layer/layer.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;

class LayerTest : public testing::Test {
 protected:
  Handle picture(const cv::Mat& m) {
    Handle h = layer.create_image({1, 1});
    put(h, m);
    return h;
  }
  void put(Handle h, const cv::Mat& m) {
    // Write through the layer's own operations: resize a 1x1 to size, then paste pixels.
    layer.resize(h, h, {static_cast<double>(m.cols), static_cast<double>(m.rows)});
    const_cast<cv::Mat&>(layer.read(h)) = m.clone();
  }
  const cv::Mat& pixels(Handle h) { return layer.read(h); }
  host::Layer layer;
};

TEST_F(LayerTest, ComplementaryTilesJoinSeamlessly) {
  // Two tiles of flat grey 200 laid with complementary ramps over an overlap.
  const Handle dst = layer.create_image({30, 10});
  const Handle tile = picture(cv::Mat(10, 20, CV_8UC3, cv::Scalar::all(200)));
  const Handle left = layer.create_image({20, 10});
  layer.convert_rgb_to_bw(left, left);
  layer.fill(left, efx::kWhite);
  layer.fill_gradient_rect(left, efx::kWhite, efx::kBlack, 90, {10, 0, 10, 10});
  const Handle right = layer.create_image({20, 10});
  layer.convert_rgb_to_bw(right, right);
  layer.fill(right, efx::kWhite);
  layer.fill_gradient_rect(right, efx::kBlack, efx::kWhite, 90, {0, 0, 10, 10});
  layer.fill(dst, efx::kBlack);
  layer.blendTo(tile, dst, left, {0, 0, 20, 10});
  layer.blendTo(tile, dst, right, {10, 0, 20, 10});
  cv::Mat expected(10, 30, CV_8UC3, cv::Scalar::all(200));
  EXPECT_LE(efx_test::max_difference(pixels(dst), expected), 1);
}

TEST_F(LayerTest, BlendModesFollowTheirFormulas) {
  const struct {
    efx::BlendMode mode;
    int top, base, expected;
  } cases[] = {
      {efx::BlendMode::Multiply, 128, 200, 100},  {efx::BlendMode::Screen, 128, 200, 228},
      {efx::BlendMode::Overlay, 255, 128, 192},   {efx::BlendMode::Softlight, 0, 128, 64},
      {efx::BlendMode::Hardlight, 64, 128, 64},   {efx::BlendMode::GrainMerge, 100, 100, 72},
      {efx::BlendMode::Dodge, 128, 64, 128},      {efx::BlendMode::Burn, 128, 192, 129},
      {efx::BlendMode::Difference, 50, 200, 150}, {efx::BlendMode::Addition, 200, 100, 255},
      {efx::BlendMode::Darken, 50, 200, 50},      {efx::BlendMode::Lighten, 50, 200, 200},
  };
  for (const auto& c : cases) {
    const Handle top = picture(cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(c.top)));
    const Handle base = picture(cv::Mat(2, 2, CV_8UC3, cv::Scalar::all(c.base)));
    layer.blend(top, base, base, c.mode);
    EXPECT_NEAR(pixels(base).at<cv::Vec3b>(0, 0)[0], c.expected, 1) << efx::name_of(c.mode);
  }
}

TEST_F(LayerTest, AFloatLayerIsLaidAsItsRoundedBytes) {
  // A float colour+alpha layer with fractions on both sides of a half, over an 8-bit picture
  // with and without alpha: the same bytes as the layer rounded to 8 bits first, and the
  // picture keeps its kind. Rows wider than a vector, so that whole and partial runs both show.
  cv::Mat top(5, 37, CV_32FC4);
  for (int y = 0; y < top.rows; ++y) {
    for (int x = 0; x < top.cols; ++x) {
      const float f = static_cast<float>((x * 7 + y * 13) % 256);
      top.at<cv::Vec4f>(y, x) = {f + 0.5f, 255.4f - f, f * 0.37f + 0.51f, (x * 19 % 256) + 0.49f};
    }
  }
  cv::Mat rounded;
  top.convertTo(rounded, CV_8UC4);
  for (const int channels : {3, 4}) {
    const cv::Mat base = efx_test::photo({37, 5});
    cv::Mat under = base;
    if (channels == 4) {
      cv::cvtColor(base, under, cv::COLOR_BGR2BGRA);
    }
    const Handle bottom = picture(under);
    const Handle laid = picture(top);
    const Handle expected = picture(rounded);
    layer.alpha_blend(laid, bottom, laid);
    layer.alpha_blend(expected, bottom, expected);
    EXPECT_EQ(pixels(laid).type(), under.type());
    EXPECT_EQ(efx_test::max_difference(pixels(laid), pixels(expected)), 0) << channels;
    EXPECT_EQ(efx_test::max_difference(pixels(bottom), under), 0) << "the picture beneath stays";
  }
}

TEST_F(LayerTest, AFloatPictureEnlargedInPlaceIsTheSameToEveryReader) {
  // A float picture enlarged in place is made only when it is used: its colour lengths, read
  // row by row, and every other reader see OpenCV's enlargement to the bit. Odd ratios, an exact
  // doubling, one side kept, and one, three or four channels (the length takes the first three).
  const struct {
    cv::Size size;
    int channels;
  } cases[] = {{{16, 11}, 3}, {{14, 10}, 3}, {{7, 12}, 1}, {{15, 5}, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " of " << c.channels << " channels");
    cv::Mat small(5, 7, CV_32FC(c.channels));
    cv::RNG(3).fill(small, cv::RNG::UNIFORM, 0.0, 255.0);
    const cv::Size size = c.size;
    cv::Mat enlarged;
    cv::resize(small, enlarged, size, 0, 0, cv::INTER_LINEAR);
    cv::Mat lengths(size, CV_32F);
    for (int y = 0; y < size.height; ++y) {
      const float* v = enlarged.ptr<float>(y);
      for (int x = 0; x < size.width; ++x) {
        float sum = 0;
        for (int k = 0; k < std::min(c.channels, 3); ++k) {
          sum += v[x * c.channels + k] * v[x * c.channels + k];
        }
        lengths.at<float>(y, x) = std::sqrt(sum);
      }
    }
    const efx::Size wanted{static_cast<double>(size.width), static_cast<double>(size.height)};
    const auto enlarge = [&] {
      const Handle h = picture(small);
      layer.resize(h, h, wanted);
      EXPECT_EQ(layer.get_w(h), size.width);
      EXPECT_EQ(layer.get_h(h), size.height);
      return h;
    };
    const Handle in_place = enlarge();
    layer.euclidean_norm(in_place, in_place);
    EXPECT_EQ(efx_test::max_difference(pixels(in_place), lengths), 0);
    const Handle kept = enlarge();
    const Handle norm = layer.create_image({1, 1});
    layer.euclidean_norm(kept, norm);
    EXPECT_EQ(efx_test::max_difference(pixels(norm), lengths), 0);
    EXPECT_EQ(efx_test::max_difference(pixels(kept), enlarged), 0);
    // Written to, cloned or copied from, it is the enlargement; a clone taken before keeps the
    // small picture.
    const Handle written = enlarge();
    layer.min_f(written, written, 1e9);
    EXPECT_EQ(efx_test::max_difference(pixels(written), enlarged), 0);
    const Handle before = picture(small);
    const Handle twin = layer.clone_image(before);
    layer.resize(before, before, wanted);
    const Handle after = layer.clone_image(before);
    EXPECT_EQ(efx_test::max_difference(pixels(after), enlarged), 0);
    EXPECT_EQ(efx_test::max_difference(pixels(twin), small), 0);
  }
}

TEST_F(LayerTest, BlendMaskWeighsByAMaskOfAnyChannelCount) {
  // a = 40, b = 240 in every channel, mixed by weights 0, 64, 128, 255 along the row: each value
  // is (a (255 - w) + b w + 127) / 255, whether the mask has one channel, three or four.
  const int weights[] = {0, 64, 128, 255};
  const int expected[] = {40, 90, 140, 240};
  for (const int channels : {1, 3, 4}) {
    SCOPED_TRACE(testing::Message() << channels << " mask channels");
    cv::Mat mask(1, 4, CV_8UC(channels));
    for (int x = 0; x < 4; ++x) {
      for (int c = 0; c < channels; ++c) {
        mask.ptr<uchar>(0)[x * channels + c] = static_cast<uchar>(weights[x]);
      }
    }
    const Handle a = picture(cv::Mat(1, 4, CV_8UC3, cv::Scalar::all(40)));
    const Handle b = picture(cv::Mat(1, 4, CV_8UC3, cv::Scalar::all(240)));
    layer.blend_mask(a, b, picture(mask), a);
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(pixels(a).at<cv::Vec3b>(0, x), cv::Vec3b::all(expected[x]))
          << "weight " << weights[x];
    }
  }
}

TEST_F(LayerTest, TrimGivesTheSizeAskedForBlackBeyond) {
  const Handle img = picture(cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(90)));
  layer.trim(img, img, {2, 2, 5, 3});
  ASSERT_EQ(pixels(img).size(), cv::Size(5, 3));
  EXPECT_EQ(pixels(img).at<cv::Vec3b>(0, 0)[0], 90);
  EXPECT_EQ(pixels(img).at<cv::Vec3b>(2, 4)[0], 0);
}

TEST_F(LayerTest, MirroredTilesLieTheSameIntoAnyCanvas) {
  // Cells of 5 x 3 over 12 x 7, every other one mirrored; the last ones cut at the edge.
  const cv::Mat cell = efx_test::photo({5, 3});
  cv::Mat expected(7, 12, CV_8UC3);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 12; ++x) {
      const int u = x % 5, v = y % 3;
      expected.at<cv::Vec3b>(y, x) =
          cell.at<cv::Vec3b>((y / 3) % 2 == 1 ? 2 - v : v, (x / 5) % 2 == 1 ? 4 - u : u);
    }
  }
  const Handle src = picture(cell);
  // A canvas of the size and kind, one of another size, one of another kind, one that shares
  // its pixels with another image, one still to be enlarged to the size, and the cell itself.
  const Handle same = layer.create_image({12, 7});
  const Handle other = layer.create_image({3, 3});
  const Handle grey = picture(cv::Mat(7, 12, CV_8UC1, cv::Scalar(9)));
  const Handle shared = layer.clone_image(same);
  const Handle pending = picture(cv::Mat(3, 4, CV_32FC3, cv::Scalar::all(9)));
  layer.resize(pending, pending, {12, 7});
  const Handle self = layer.clone_image(src);
  for (const Handle canvas : {same, other, grey, shared, pending, self}) {
    layer.tile(canvas == self ? self : src, canvas, {12, 7}, 1, 0);
    EXPECT_EQ(efx_test::max_difference(pixels(canvas), expected), 0) << canvas.id;
  }
  EXPECT_EQ(cv::countNonZero(pixels(src).reshape(1) != cell.reshape(1)), 0);
}

TEST_F(LayerTest, IdentityPerspectiveIsExact) {
  const cv::Mat photo = efx_test::photo({31, 23});
  const Handle src = picture(photo);
  const Handle dst = layer.create_image({31, 23});
  const efx::Quad whole{{0, 0}, {31, 0}, {0, 23}, {31, 23}};
  layer.perspective(src, dst, 1, efx::kBlack, whole, whole);
  EXPECT_LE(efx_test::max_difference(pixels(dst), photo), 1);
}

TEST_F(LayerTest, LoadsAndClonesShareUntilOneWrites) {
  const Handle a = picture(cv::Mat(3, 3, CV_8UC3, cv::Scalar::all(10)));
  const Handle b = layer.clone_image(a);
  EXPECT_NE(a.id, b.id);
  layer.fill(b, efx::kWhite);
  EXPECT_EQ(pixels(a).at<cv::Vec3b>(0, 0)[0], 10);
  layer.del_image(b);
  layer.del_image(b);  // a handle not held is ignored
  EXPECT_THROW(layer.create_image({1e9, 1e9}), efx::Error);
  EXPECT_THROW(layer.blur(a, a, std::nan("")), efx::Error);
}

// Pictures that share pixels, through a clone, a resize to the same size, a load or the same
// handle on both sides, are unshared before any write: a write reaches only its own handle, and
// a copy within one picture reads the pixels as they were before it.
TEST(LayerSharing, AWriteReachesOnlyItsOwnHandle) {
  const cv::Mat photo = efx_test::photo({7, 6});
  const auto white = [](host::Layer& l, Handle h) { l.fill(h, efx::kWhite); };
  const auto pasted = [](host::Layer& l, Handle h) { l.copyTo(h, h, {0, 0, 7, 6}, {1, 2}); };
  cv::Mat shifted = photo.clone();
  photo(cv::Rect(0, 0, 6, 4)).copyTo(shifted(cv::Rect(1, 2, 6, 4)));
  std::vector<uchar> outside(photo.total() * 3);
  const cv::Mat wrapped(photo.size(), CV_8UC3, outside.data());  // pixels the layer doesn't own
  photo.copyTo(wrapped);
  const struct {
    const char* name;
    std::function<Handle(efx_test::OnHost&, Handle)> share;
    std::function<void(host::Layer&, Handle)> write;
  } cases[] = {
      {"a clone", [](efx_test::OnHost& h, Handle a) { return h.layer.clone_image(a); }, white},
      {"a resize to the same size",
       [](efx_test::OnHost& h, Handle a) {
         const Handle b = h.layer.create_image({1, 1});
         h.layer.resize(a, b, {7, 6});
         return b;
       },
       white},
      {"a copy of the whole into a clone",
       [](efx_test::OnHost& h, Handle a) { return h.layer.clone_image(a); },
       [&](host::Layer& l, Handle b) {
         pasted(l, b);
         l.fill(b, efx::kWhite);
       }},
      {"a conversion to the same kind",
       [](efx_test::OnHost& h, Handle a) {
         const Handle b = h.layer.create_image({1, 1});
         h.layer.convert_bw_to_rgb(a, b);
         return b;
       },
       white},
      {"a load of a picture in the host's memory",
       [&](efx_test::OnHost& h, Handle) {
         h.runner.set_slot("wrapped", wrapped);
         return h.layer.load_image("wrapped");
       },
       white},
  };
  for (const auto& c : cases) {
    efx_test::OnHost host;
    const Handle a = host.put(photo);
    const Handle b = c.share(host, a);
    c.write(host.layer, b);
    EXPECT_EQ(efx_test::max_difference(host.at(a), photo), 0) << c.name;
    EXPECT_EQ(efx_test::max_difference(wrapped, photo), 0) << c.name;
    EXPECT_EQ(efx_test::max_difference(host.at(b), cv::Mat(6, 7, CV_8UC3, cv::Scalar::all(255))), 0)
        << c.name << ": the write lands";
  }
  // A copy within one picture, overlapping itself.
  efx_test::OnHost host;
  const Handle a = host.put(photo);
  pasted(host.layer, a);
  EXPECT_EQ(efx_test::max_difference(host.at(a), shifted), 0);
}

// An operation reads its source and writes only its destination, whatever the source's kind:
// a converter that gives a picture of the kind it asks for back as it is hands the operation the
// source's own pixels, and those of every clone of it.
TEST(LayerSharing, AnOperationLeavesItsSourceOfAnyKind) {
  const struct {
    const char* name;
    std::function<void(host::Layer&, Handle, Handle)> op;
  } ops[] = {
      {"dither", [](host::Layer& l, Handle s, Handle d) { l.dither(s, d, 100); }},
      {"gradient_norm", [](host::Layer& l, Handle s, Handle d) { l.gradient_norm(s, d, 1, 2); }},
      {"blur", [](host::Layer& l, Handle s, Handle d) { l.blur(s, d, 1.5); }},
      {"emboss", [](host::Layer& l, Handle s, Handle d) { l.emboss(s, d, 1); }},
      {"threshold", [](host::Layer& l, Handle s, Handle d) { l.threshold(s, d, 0, 100); }},
      {"euclidean_norm", [](host::Layer& l, Handle s, Handle d) { l.euclidean_norm(s, d); }},
      {"median", [](host::Layer& l, Handle s, Handle d) { l.median(s, d, 3); }},
      {"anisotropic_smooth",
       [](host::Layer& l, Handle s, Handle d) { l.anisotropic_smooth(s, d, 1, 1, 0.5); }},
      {"dither_atkinson", [](host::Layer& l, Handle s, Handle d) { l.dither_atkinson(s, d, 100); }},
      {"max_f", [](host::Layer& l, Handle s, Handle d) { l.max_f(s, d, 0.5); }},
      {"min_f", [](host::Layer& l, Handle s, Handle d) { l.min_f(s, d, 0.5); }},
      {"normalize_char", [](host::Layer& l, Handle s, Handle d) { l.normalize_char(s, d); }},
      {"mosaic3", [](host::Layer& l, Handle s, Handle d) { l.mosaic3(s, d, 3, 0, 1); }},
      {"flip", [](host::Layer& l, Handle s, Handle d) { l.flip(s, d, 1); }},
      {"convert_to_float", [](host::Layer& l, Handle s, Handle d) { l.convert_to_float(s, d, 2); }},
      {"convert_to_char", [](host::Layer& l, Handle s, Handle d) { l.convert_to_char(s, d, 2); }},
      {"convert_rgb_to_bw", [](host::Layer& l, Handle s, Handle d) { l.convert_rgb_to_bw(s, d); }},
      {"convert_bw_to_rgb", [](host::Layer& l, Handle s, Handle d) { l.convert_bw_to_rgb(s, d); }},
      {"convert_rgb_to_rgba",
       [](host::Layer& l, Handle s, Handle d) { l.convert_rgb_to_rgba(s, d); }},
      {"topographic", [](host::Layer& l, Handle s, Handle d) { l.topographic(s, d, 0.5); }},
      {"stained_glass", [](host::Layer& l, Handle s, Handle d) { l.stained_glass(s, d, 0.5, 1); }},
      {"polygonal", [](host::Layer& l, Handle s, Handle d) { l.polygonal(s, d, 0.5, 1); }},
      {"mosaic2", [](host::Layer& l, Handle s, Handle d) { l.mosaic2(s, d); }},
      {"sketch_bw", [](host::Layer& l, Handle s, Handle d) { l.sketch_bw(s, d, 2, 0.5); }},
      {"cimg_blur_bilateral",
       [](host::Layer& l, Handle s, Handle d) { l.cimg_blur_bilateral(s, d, 2, 0.2); }},
      {"dcci2x", [](host::Layer& l, Handle s, Handle d) { l.dcci2x(s, d, 1); }},
      {"flow", [](host::Layer& l, Handle s, Handle d) { l.flow(s, d); }},
      {"togray", [](host::Layer& l, Handle s, Handle d) { l.togray(s, d); }},
      {"whitebalance", [](host::Layer& l, Handle s, Handle d) { l.whitebalance(s, d, 3); }},
      {"strong_sobel", [](host::Layer& l, Handle s, Handle d) { l.strong_sobel(s, d); }},
      {"equalize", [](host::Layer& l, Handle s, Handle d) { l.equalize(s, d); }},
      {"wash", [](host::Layer& l, Handle s, Handle d) { l.wash(s, d, 5, 0.2); }},
      {"details", [](host::Layer& l, Handle s, Handle d) { l.details(s, d, 5, 0.2); }},
      {"stylize", [](host::Layer& l, Handle s, Handle d) { l.stylize(s, d, 5, 0.2); }},
      {"cartoonize", [](host::Layer& l, Handle s, Handle d) { l.cartoonize(s, d, 2, 0.5); }},
      {"autocrop", [](host::Layer& l, Handle s, Handle d) { l.autocrop(s, d, 1); }},
      {"linear_polar", [](host::Layer& l, Handle s, Handle d) { l.linear_polar(s, d, 0); }},
      {"slide", [](host::Layer& l, Handle s, Handle d) { l.slide(s, d, 3, 1); }},
      {"mask_square", [](host::Layer& l, Handle s, Handle d) { l.mask_square(s, d, 0.3); }},
      {"quantize", [](host::Layer& l, Handle s, Handle d) { l.quantize(s, d, 4); }},
      {"direction_difference",
       [](host::Layer& l, Handle s, Handle d) { l.direction_difference(s, d, 2); }},
      {"deblur", [](host::Layer& l, Handle s, Handle d) { l.deblur(s, d, 2, 12, 6, 0.1); }},
      {"light_relief",
       [](host::Layer& l, Handle s, Handle d) {
         l.light_relief(s, d, 1.35, 0.35, 0.4, 0.8, 0.4, 0.1, 0.1, 0.6);
       }},
      {"rodilius", [](host::Layer& l, Handle s, Handle d) { l.rodilius(s, d, 5, 30, 2, 1.5, 0.3); }},
      {"normalize_local",
       [](host::Layer& l, Handle s, Handle d) { l.normalize_local(s, d, 1, 10, 5, 20, 1, 0, 255); }},
      {"dilation",
       [](host::Layer& l, Handle s, Handle d) { l.dilation(s, d, efx::Tool::circle, 9); }},
      {"erosion", [](host::Layer& l, Handle s, Handle d) { l.erosion(s, d, efx::Tool::cross, 3); }},
      {"cont_circ2",
       [](host::Layer& l, Handle s, Handle d) {
         l.cont_circ2(s, d, efx::PackedShape::circle, -1, 4, 2);
       }},
      // The operations that draw over a canvas, on a clone of the source: the canvas shares the
      // source's pixels until it is written, and the source is the sprite or mask as well.
      {"shapeism",
       [](host::Layer& l, Handle s, Handle) { l.shapeism(s, l.clone_image(s), 2, 4, 1, s, 1, 1); }},
      {"fill_mask",
       [](host::Layer& l, Handle s, Handle) {
         l.fill_mask(s, l.clone_image(s), s, efx::CellSettings{.dilate = 1, .blur = 1});
       }},
      {"draw_contours",
       [](host::Layer& l, Handle s, Handle) {
         l.draw_contours(s, l.clone_image(s), efx::ContourPen{.level = 250, .thickness = 1, .colour = efx::kBlack});
       }},
      {"draw_contours_shape",
       [](host::Layer& l, Handle s, Handle) {
         l.draw_contours_shape(s, l.clone_image(s), efx::ContourPen{.level = 250, .thickness = 1, .colour = efx::kBlack}, 2,
                               efx::ContourShape::square, 1);
       }},
      {"draw_contours_bezier",
       [](host::Layer& l, Handle s, Handle) {
         l.draw_contours_bezier(s, l.clone_image(s), efx::ContourPen{.level = 250, .thickness = 1, .colour = efx::kBlack},
                                efx::ContourStrokes{.gap = 2, .minstroke = 2});
       }},
  };
  const cv::Mat photo = efx_test::photo({9, 7});
  cv::Mat grey;
  cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
  cv::Mat colour_float, grey_float;
  photo.convertTo(colour_float, CV_32F, 1 / 255.0);
  grey.convertTo(grey_float, CV_32F, 1 / 255.0);
  cv::Mat with_alpha;
  cv::cvtColor(photo, with_alpha, cv::COLOR_BGR2BGRA);
  const struct {
    const char* name;
    cv::Mat picture;
  } kinds[] = {{"8-bit colour", photo},
               {"8-bit colour with alpha", with_alpha},
               {"8-bit grey", grey},
               {"float colour", colour_float},
               {"float grey", grey_float}};
  for (const auto& [kind, source] : kinds) {
    for (const auto& o : ops) {
      efx_test::OnHost host;
      const Handle src = host.put(source);
      const Handle twin = host.layer.clone_image(src);
      const Handle dst = host.layer.create_image({1, 1});
      try {
        o.op(host.layer, src, dst);
      } catch (const efx::Error&) {
        // Refused for this kind: still not a reason to write the source.
      }
      EXPECT_EQ(efx_test::max_difference(host.at(src), source), 0) << o.name << " on " << kind;
      EXPECT_EQ(efx_test::max_difference(host.at(twin), source), 0)
          << o.name << " on " << kind << ": its clone";
    }
  }
}

// An operation that changes a picture where it lies changes that handle's alone.
TEST(LayerSharing, AnOperationInPlaceLeavesTheClones) {
  const struct {
    const char* name;
    std::function<void(host::Layer&, Handle)> op;
  } ops[] = {
      {"sharpen", [](host::Layer& l, Handle h) { l.sharpen(h, 20, 0); }},
      {"brightness_contrast", [](host::Layer& l, Handle h) { l.brightness_contrast(h, 2, 10); }},
      {"setTo", [](host::Layer& l, Handle h) { l.setTo(h, 7); }},
      {"fill_channel", [](host::Layer& l, Handle h) { l.fill_channel(h, 0, 9); }},
      {"fill_channel_gradient",
       [](host::Layer& l, Handle h) { l.fill_channel_gradient(h, 1, 0, 255); }},
  };
  cv::Mat colour_float;
  const cv::Mat photo = efx_test::photo({9, 7});
  photo.convertTo(colour_float, CV_32F, 1 / 255.0);
  for (const cv::Mat& source : {photo, colour_float}) {
    for (const auto& o : ops) {
      efx_test::OnHost host;
      const Handle img = host.put(source);
      const Handle twin = host.layer.clone_image(img);
      o.op(host.layer, img);
      EXPECT_EQ(efx_test::max_difference(host.at(twin), source), 0) << o.name;
      EXPECT_GT(efx_test::max_difference(host.at(img), source), 0) << o.name << " acts";
    }
  }
}

TEST(LayerPasting, ClipsTheRectangleToBothPicturesAndKeepsItsPixelsInPlace) {
  // A 6 x 4 source whose pixels name their own column and row, pasted into a 5 x 5 black
  // picture: each destination pixel holds the source pixel that lands there or stays black,
  // whether the rectangle reaches past the source, past the destination or past both.
  cv::Mat source(4, 6, CV_8UC3);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) {
      source.at<cv::Vec3b>(y, x) =
          cv::Vec3b(static_cast<uchar>(10 + 10 * x), static_cast<uchar>(10 + 10 * y), 255);
    }
  }
  const struct {
    cv::Rect from;
    cv::Point to;
  } cases[] = {
      {{0, 0, 6, 4}, {0, 0}},      {{1, 1, 3, 2}, {2, 3}},   {{-2, -1, 4, 4}, {1, 1}},
      {{4, 2, 5, 5}, {0, 0}},      {{0, 0, 6, 4}, {-3, -2}}, {{0, 0, 6, 4}, {3, 4}},
      {{-3, -3, 12, 10}, {-1, 2}}, {{0, 0, 2, 2}, {5, 0}},   {{7, 0, 2, 2}, {0, 0}},
  };
  for (const bool overlay : {false, true}) {
    for (const auto& c : cases) {
      efx_test::OnHost host;
      const Handle src = host.put(source);
      const Handle dst = host.put(cv::Mat(5, 5, CV_8UC3, cv::Scalar::all(0)));
      const efx::Rect from{static_cast<double>(c.from.x), static_cast<double>(c.from.y),
                           static_cast<double>(c.from.width), static_cast<double>(c.from.height)};
      const efx::Point to{static_cast<double>(c.to.x), static_cast<double>(c.to.y)};
      if (overlay) {
        host.layer.overlayTo(src, dst, from, to);
      } else {
        host.layer.copyTo(src, dst, from, to);
      }
      const cv::Mat& out = host.at(dst);
      ASSERT_EQ(out.size(), cv::Size(5, 5));
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
          const cv::Point p = cv::Point(x, y) - c.to + c.from.tl();
          const bool lands = c.from.contains(p) && cv::Rect(0, 0, 6, 4).contains(p);
          const cv::Vec3b expected = lands ? source.at<cv::Vec3b>(p) : cv::Vec3b(0, 0, 0);
          EXPECT_EQ(out.at<cv::Vec3b>(y, x), expected)
              << (overlay ? "overlayTo " : "copyTo ") << c.from << " at " << c.to << ", pixel " << x
              << "," << y;
        }
      }
    }
  }
}

}  // namespace
