// The frame's helpers and the effects beside them, through pixels on the real host.
#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "efx/frame/asset.hpp"
#include "efx/frame/placement.hpp"
#include "efx/frame/text.hpp"
#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Point;
using efx::Size;

// A text with n separators gives n + 1 pieces, and empty ones are kept: "," gives two empty pieces
// and the empty text gives one.
TEST(Split, PiecesBetweenSeparators) {
  const struct {
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"a,,b", {"a", "", "b"}}, {"", {""}}, {"a,", {"a", ""}}, {"abc", {"abc"}}, {",", {"", ""}}};
  for (const auto& c : cases) {
    EXPECT_EQ(efx::split(c.text, ','), c.pieces) << c.text;
  }
  // The third argument is a list to start from: the pieces are appended after its "0".
  EXPECT_EQ(efx::split("1|2", '|', {"0"}), (std::vector<std::string>{"0", "1", "2"}));
}

TEST(Placement, SetupResizeFitsTheChosenSide) {
  // The last argument picks the side to fit. With true the width decides: 1300 / 1000 = 1.3, so
  // the height becomes 2000 * 1.3 = 2600 and overhangs. With false the height decides: 1300 / 2000
  // = 0.65, so the width becomes 650.
  const Size tall = efx::setup_resize({1300, 1300}, 1, {1000, 2000}, true);
  EXPECT_DOUBLE_EQ(tall.w, 1300);
  EXPECT_DOUBLE_EQ(tall.h, 2600);
  const Size inside = efx::setup_resize({1300, 1300}, 1, {1000, 2000}, false);
  EXPECT_DOUBLE_EQ(inside.w, 650);
  EXPECT_DOUBLE_EQ(inside.h, 1300);
  EXPECT_DOUBLE_EQ(efx::setup_resize({1300, 1300}, 1, {1000, 1000}, true).h, 1300);
}

TEST(Placement, SetupLocationClipsToTheCanvas) {
  const struct {
    Size img;
    Point off;
    double centerh;
    // Where drawing starts on the canvas, how many columns of the picture are skipped on its left,
    // and how many are drawn. In the second case 150 columns fall off the left edge; the 650 that
    // remain still exceed the canvas of 500, and the width is cut to 499.
    double x, trim_x, extent_w;
  } cases[] = {
      {{100, 100}, {50, 50}, 0, 50, 0, 100},    // inside: unchanged
      {{800, 100}, {-150, 0}, 0, 0, 150, 499},  // wider and centred: one column short
      {{800, 100}, {10, 0}, 0, 10, 0, 490},     // overhangs the right edge: up to it
      {{100, 100}, {0, 0}, 30, 499, 0, 1},      // panned past the right edge
      {{100, 100}, {0, 0}, -30, 0, 99, 1},      // panned past the left edge
      {{100, 100}, {500, 0}, 0, 500, 0, 0},     // exactly at the edge: nothing
  };
  // Only the horizontal results are compared. A picture panned out of sight keeps one column at
  // the edge it left by: at 499 on the right, or its own last column, 99, on the left.
  for (const auto& c : cases) {
    const efx::Placement p = efx::setup_location(c.img, {500, 400}, c.centerh, 0, c.off);
    EXPECT_DOUBLE_EQ(p.at.x, c.x);
    EXPECT_DOUBLE_EQ(p.trim.x, c.trim_x);
    EXPECT_DOUBLE_EQ(p.extent.w, c.extent_w);
  }
}

// Runs a few lines of effect code on the real host.
template <class Body>
void on_host(const Body& body) {
  // Declared before the run that works on its layer and parameters, so it is destroyed after it.
  // Images made inside the body are gone by the time the body returns, before either of them.
  host::Runner runner;
  efx::Run run(runner.layer(), runner.params());
  body(run, runner);
}

TEST(Placement, AutoPerspectiveScalesPushesAndShiftsTheQuad) {
  on_host([](efx::Run& run, host::Runner&) {
    // A white square drawn onto the "hd" square 400..800: scaled to the preset, its corners
    // pushed outward by `zoom` percent of their own coordinates, then moved by the centre times
    // 300 "hd" pixels. The result is a square again, x0..x1 by y0..y1 on the canvas.
    const double md = 1024.0 / 1920;
    const double smallest = 350.0 / 1920;
    const struct {
      efx::Preset preset;
      // A zoom of 10 moves a corner by a tenth of its own coordinate: 400 goes out to 360 and 800
      // to 880. The square therefore grows more to the right and bottom than to the left and top.
      double zoom, centerh, centerv;
      double x0, x1, y0, y1;
    } cases[] = {
        {efx::Preset::hd, 0, 0, 0, 400, 800, 400, 800},
        {efx::Preset::hd, 10, 0, 0, 360, 880, 360, 880},
        {efx::Preset::md, 0, 1, 0, (400 + 300) * md, (800 + 300) * md, 400 * md, 800 * md},
        {efx::Preset::smallest, 10, 0, -1, 360 * smallest, 880 * smallest, (360 - 300) * smallest,
         (880 - 300) * smallest},
    };
    // Corners run top left, top right, bottom left, bottom right: row by row, not round the
    // outline.
    const efx::Quad square{{400, 400}, {800, 400}, {400, 800}, {800, 800}};
    for (const auto& c : cases) {
      efx::Image white = run.create({400, 400});
      run.layer.fill(white, efx::Colour::bgr(255, 255, 255));
      efx::Image canvas = run.create({1000, 1000});
      efx::auto_perspective(run.layer, white, canvas, c.preset, square, c.zoom, 300, c.centerh,
                            c.centerv, white.size());
      const cv::Mat& out = dynamic_cast<host::Layer&>(run.layer).read(canvas);
      const double mx = (c.x0 + c.x1) / 2;
      const double my = (c.y0 + c.y1) / 2;
      // Two probes for the middle of each side, 2 pixels inside and 2 outside. The distance keeps
      // them clear of the blended pixels along the edge, yet a side off by more than a few pixels
      // still fails.
      const struct {
        double x, y;
        int level;
      } probes[] = {{mx, c.y0 + 2, 255}, {mx, c.y0 - 2, 0}, {mx, c.y1 - 2, 255}, {mx, c.y1 + 2, 0},
                    {c.x0 + 2, my, 255}, {c.x0 - 2, my, 0}, {c.x1 - 2, my, 255}, {c.x1 + 2, my, 0}};
      for (const auto& p : probes) {
        EXPECT_EQ(out.at<cv::Vec3b>(static_cast<int>(p.y), static_cast<int>(p.x))[1], p.level)
            << "zoom " << c.zoom << " at " << p.x << ", " << p.y;
      }
    }
  });
}

TEST(Placement, CutWindowSizeFitsAndPans) {
  on_host([](efx::Run& run, host::Runner&) {
    const struct {
      Size window;
      double centerh, zoom;
      // The first source column expected in the window, then the window's size. Centred, 600
      // columns out of 1000 start at (1000 - 600) / 2 = 200; a centre of 1 moves this to the last
      // possible start, 400, and 2 goes no further. A window of 1200 shrinks to the source's
      // height of 800, while a zoom of 2 halves it to 600, which fits.
      double x, w, h;
    } cases[] = {
        {{600, 480}, 0, 1, 200, 600, 480},   {{600, 480}, 1, 1, 400, 600, 480},
        {{600, 480}, 2, 1, 400, 600, 480},   {{1200, 1200}, 0, 1, 100, 800, 800},
        {{1200, 1200}, 0, 2, 200, 600, 600},
    };
    for (const auto& c : cases) {
      // A source whose columns are numbered by their blue value / 4.
      efx::Image source = run.create({1000, 800});
      // The layer hands out its pixels as const. The cast allows the test to write its pattern
      // straight into the image behind the handle.
      cv::Mat& pixels = const_cast<cv::Mat&>(dynamic_cast<host::Layer&>(run.layer).read(source));
      for (int x = 0; x < 1000; ++x) {
        // Divided by 4 so that the last column, 999, still fits into a byte as 249. The start of
        // the cut is thus known to within four columns.
        const int blue = x / 4;
        pixels.col(x).setTo(cv::Scalar(blue, 0, 0));
      }
      // The source is given up to the call, and only the returned window may be used afterwards.
      efx::Image window =
          efx::cut_window_size(run, std::move(source), c.window, c.centerh, 0, c.zoom);
      EXPECT_DOUBLE_EQ(window.w(), c.w);
      EXPECT_DOUBLE_EQ(window.h(), c.h);
      const cv::Mat& cut = dynamic_cast<host::Layer&>(run.layer).read(window);
      EXPECT_EQ(cut.at<cv::Vec3b>(0, 0)[0], static_cast<int>(c.x) / 4);
    }
    // The window's size is divided by the zoom, so 0 has no meaning and must be refused.
    EXPECT_THROW(efx::cut_window_size(run, run.create({10, 10}), {5, 5}, 0, 0, 0), efx::Error);
  });
}

TEST(Asset, ResizeAndCropCoversAndCentres) {
  const struct {
    cv::Size from, to;
  } cases[] = {{{1000, 500}, {500, 500}},
               {{300, 400}, {600, 600}},
               {{640, 480}, {480, 640}},
               {{1000, 750}, {640, 480}}};
  // Covering takes the larger of the two scales: 300 by 400 into 600 by 600 is enlarged by 2, not
  // 1.5, to 600 by 800, and the height is then cropped. The last pair has equal proportions and
  // needs no crop, so rounding must not leave it a pixel short.
  for (const auto& c : cases) {
    on_host([&](efx::Run& run, host::Runner&) {
      efx::Image img =
          run.create({static_cast<double>(c.from.width), static_cast<double>(c.from.height)});
      efx::resize_and_crop(run, img,
                           {static_cast<double>(c.to.width), static_cast<double>(c.to.height)});
      EXPECT_EQ(img.w(), c.to.width);
      EXPECT_EQ(img.h(), c.to.height);
    });
  }
}

// Columns numbered by their value: the crop's first column shows where it was cut.
TEST(Asset, ResizeAndCropCutsWhereTheAlignmentSays) {
  // The heights already match, so nothing is scaled and 20 - 10 = 10 columns are to spare.
  // Alignment 1 cuts half of them from the left, 0 none and 2 all ten; -1 gives the same cut as 2.
  const struct {
    int alignment;
    int first_column;
  } cases[] = {{1, 5}, {0, 0}, {2, 10}, {-1, 10}};
  for (const auto& c : cases) {
    efx_test::OnHost host;
    cv::Mat columns(10, 20, CV_8UC3);
    for (int x = 0; x < columns.cols; ++x) {
      columns.col(x).setTo(cv::Scalar::all(10 * x));
    }
    const efx::Handle img = host.put(columns);
    efx::resize_and_crop(host.run, img, {10, 10}, c.alignment);
    ASSERT_EQ(host.at(img).size(), cv::Size(10, 10)) << c.alignment;
    EXPECT_EQ(host.at(img).at<cv::Vec3b>(4, 0)[0], 10 * c.first_column) << c.alignment;
    // The last column confirms that the ten columns are consecutive: for a start at 5 the values
    // run from 50 to 140.
    EXPECT_EQ(host.at(img).at<cv::Vec3b>(4, 9)[0], 10 * (c.first_column + 9)) << c.alignment;
  }
}

TEST(FrameEffects, IdentityKeepsThePhotoAndStoresOnce) {
  host::Runner runner;
  const cv::Mat photo = efx_test::photo({40, 30});
  runner.set_slot("userPhotoSrc", photo);
  runner.set_slot("userPhotoMask", efx_test::person_mask({40, 30}));
  runner.params().set("userPhotoHasMask", 1.0);
  // Asks for three passes, yet the effect stores a single picture.
  runner.params().set("frames", 3.0);
  const auto outcome = efx_test::run(runner, "identity");
  ASSERT_EQ(outcome.stored.size(), 1u);
  EXPECT_EQ(efx_test::max_difference(outcome.stored[0], photo), 0);
}

TEST(FrameEffects, FramesCountThePasses) {
  for (const double frames : {0.0, 1.0, 3.0, 2.7}) {
    host::Runner runner;
    runner.set_slot("userPhotoSrc", efx_test::photo({20, 20}));
    runner.params().set("frames", frames);
    const auto outcome = efx_test::run(runner, "example");
    // The count is cut down to a whole number, so 2.7 gives two passes, and 0 stores nothing.
    EXPECT_EQ(outcome.stored.size(), static_cast<std::size_t>(frames)) << frames;
    EXPECT_TRUE(outcome.balanced);
  }
  host::Runner runner;
  runner.set_slot("userPhotoSrc", efx_test::photo({20, 20}));
  efx_test::run(runner, "example");
  // The effect writes the default it used back into the parameters, where this finds it.
  EXPECT_EQ(std::get<double>(*runner.params().find("frames")), 1.0) << "an unset frames is 1";
}

// A video run leaves `frames` as it found it, so that a still run after it is one pass.
TEST(FrameEffects, AVideoRunLeavesTheNextStillRunAlone) {
  host::Runner runner;
  const efx_test::Scratch scratch;
  const std::string pattern = scratch / "frames_%d.png";
  // Writes three numbered pictures, starting at 1, under the same pattern that the stream reads
  // them by.
  for (int i = 1; i <= 3; ++i) {
    char file[512];
    std::snprintf(file, sizeof file, pattern.c_str(), i);
    cv::imwrite(file, efx_test::photo({20, 16}));
  }
  runner.set_slot("userPhotoSrc", std::make_shared<host::FrameStream>(pattern));
  // `frames` was not set here: the three passes come from the length of the stream.
  EXPECT_EQ(efx_test::run(runner, "example").stored.size(), 3u);
  runner.set_slot("userPhotoSrc", efx_test::photo({20, 16}));
  // A count of 3 left behind by the stream would store the still photo three times.
  EXPECT_EQ(efx_test::run(runner, "example").stored.size(), 1u);
}

// The frame is chosen to cover: a wide photo behind a wider-than-tall frame still fills it.
TEST(FrameEffects, FramedPhotoCoversTheFrame) {
  host::Runner runner;
  runner.set_slot("userPhotoSrc", cv::Mat(500, 1000, CV_8UC3, cv::Scalar(0, 0, 255)));
  // Fully transparent, so the photo must show through at all of its pixels. Fitting the photo by
  // width would scale 1000 by 500 up to 1500 by 750 and leave 50 rows empty; covering needs a
  // scale of 1.6, which gives 1600 by 800.
  cv::Mat frame(800, 1500, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  runner.set_slot("res1", frame);
  runner.params().set("zoom", 1.0);
  runner.params().set("offsetx", 0.0);
  runner.params().set("offsety", 0.0);
  const auto outcome = efx_test::run(runner, "frame");
  ASSERT_EQ(outcome.stored.size(), 1u);
  ASSERT_EQ(outcome.stored[0].size(), cv::Size(1500, 800));
  cv::Mat red;
  cv::inRange(outcome.stored[0], cv::Scalar(0, 0, 250), cv::Scalar(5, 5, 255), red);
  EXPECT_EQ(cv::countNonZero(red), 1500 * 800) << "no band of black below the photo";
}

// On a layer without the newer normalisation, the painting normalises after the smoothing.
class OlderLayer : public host::Layer {
 public:
  bool provides(efx::Optional) const override { return false; }
  // Calling this after `provides` has said no is a failure of the effect, so the override reports
  // it instead of doing the work.
  void normalize_local_painting(efx::Handle, efx::Handle, double, double, double, double, int,
                                double, double) override {
    ADD_FAILURE() << "an absent operation was called";
  }
};

TEST(FrameEffects, PaintingRunsOnAnOlderLayer) {
  host::Runner runner(std::make_unique<OlderLayer>());
  const host::Example* example = host::Examples::built_in().find("painting_filter");
  // Stops the test here if the name is unknown, since the example is dereferenced below.
  ASSERT_NE(example, nullptr);
  runner.set_slot("userPhotoSrc", efx_test::photo({50, 40}));
  efx_test::apply_example(runner, *example, {50, 40});
  const auto outcome = efx_test::run(runner, "painting_filter");
  ASSERT_EQ(outcome.stored.size(), 1u);
  // The fallback path must still paint, not just hand the photo through.
  EXPECT_GT(efx_test::max_difference(outcome.stored[0], efx_test::photo({50, 40})), 5);
}

TEST(BadInput, ClearErrorsAndTheRunnerGoesOn) {
  host::Runner runner;
  runner.set_slot("userPhotoSrc", efx_test::photo({30, 20}));
  runner.set_slot("backgroundImg", efx_test::photo({407, 350}));
  // The message is a fragment to be found in the error's text, so wording around it is free to
  // change. One runner serves all cases, so a later one also shows that the failure before it did
  // no lasting harm.
  const struct {
    std::string effect;
    std::vector<std::pair<std::string, efx::ParamValue>> params;
    std::string message;
  } cases[] = {
      {"nonesuch", {}, "unknown effect 'nonesuch'"},
      {"glow", {{"smoothness", 0.5}}, "parameter 'intensity' is not set"},
      {"glow",
       {{"intensity", std::string("lots")}, {"smoothness", 0.5}},
       "parameter 'intensity' must be a number"},
      {"frame", {{"zoom", 1.0}, {"offsetx", 0.0}, {"offsety", 0.0}}, "slot 'res1'"},
      {"dices",
       {{"zoom", 1.0}, {"centerh", 0.0}, {"centerv", 0.0}, {"mode", std::string("Shiny")}},
       "unknown blend mode 'Shiny'"},
  };
  for (const auto& c : cases) {
    // Clears what the previous case set, which could otherwise supply the parameter that this one
    // expects to be missing. The slots stay filled.
    runner.params().clear();
    for (const auto& [name, value] : c.params) {
      runner.params().set(name, value);
    }
    try {
      efx_test::run(runner, c.effect);
      ADD_FAILURE() << c.effect << " ran";
    } catch (const efx::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  runner.params().clear();
  EXPECT_EQ(efx_test::run(runner, "example").stored.size(), 1u) << "the next run works";
}

}  // namespace
