// The stroke machinery: the edge tangent flow, swept strokes and the coarse-to-fine painter.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "host/pixels/strokes/brush.hpp"
#include "host/pixels/strokes/flow.hpp"
#include "host/pixels/strokes/painter.hpp"
#include "tests/support/fixture.hpp"

namespace {

using namespace host::pixels;

// Dark above, light below: one horizontal edge through the middle.
cv::Mat edge_picture(cv::Size size) {
  cv::Mat m(size, CV_8UC3, cv::Scalar(30, 30, 30));
  m.rowRange(size.height / 2, size.height).setTo(cv::Scalar(220, 220, 220));
  return m;
}

// A photo in floats, the flow of its edges and a brush tip: what the painter works from.
struct PaintingSetup {
  cv::Mat src;
  Flow flow;
  cv::Mat tip;
};

PaintingSetup painting_setup(cv::Size size, BrushKind kind) {
  const cv::Mat photo = efx_test::photo(size);
  PaintingSetup setup;
  photo.convertTo(setup.src, CV_32FC3);
  setup.flow = edge_tangent_flow(photo);
  setup.tip = brush_tip(kind);
  return setup;
}

TEST(Flow, RunsAlongEdgesAtAnyWorkingSize) {
  for (const int side : {800, 24}) {
    FlowSettings settings;
    settings.working_side = side;
    const Flow flow = edge_tangent_flow(edge_picture({60, 40}), settings);
    ASSERT_EQ(flow.tx.size(), cv::Size(60, 40));
    for (const int x : {5, 30, 54}) {
      EXPECT_GT(std::abs(flow.at(float(x), 20).val[0]), 0.95f) << side << " at x " << x;
    }
    const auto line = streamline(flow, {30, 20}, 10, 1);
    ASSERT_GT(line.size(), 10u);
    EXPECT_NEAR(line.front().y, 20, 1.5);
    EXPECT_NEAR(line.back().y, 20, 1.5);
    EXPECT_GT(std::abs(line.back().x - line.front().x), 15);
  }
}

TEST(Strokes, SweptStrokeIsSolidInsideAndSmoothAtItsEdge) {
  const cv::Mat solid(8, 32, CV_32F, cv::Scalar(1));
  cv::Mat canvas(20, 40, CV_32FC3, cv::Scalar(0, 0, 0));
  sweep_strokes(canvas, {{{{10, 10}, {30, 10}}, 6, {200, 100, 50}, 1, &solid}});
  EXPECT_NEAR(canvas.at<cv::Vec3f>(10, 20)[0], 200, 1e-3);
  EXPECT_NEAR(canvas.at<cv::Vec3f>(10, 20)[2], 50, 1e-3);
  EXPECT_EQ(canvas.at<cv::Vec3f>(2, 20)[0], 0) << "nothing beyond its width";
  EXPECT_EQ(canvas.at<cv::Vec3f>(10, 38)[0], 0) << "nothing beyond its end";
  // The row at the rim is partly covered: anti-aliased.
  const float rim = canvas.at<cv::Vec3f>(13, 20)[0];
  EXPECT_GT(rim, 20);
  EXPECT_LT(rim, 180);
}

TEST(Strokes, PainterLeavesNoHoleAndGivesTheSameBytesOnAnyThreads) {
  const PaintingSetup setup = painting_setup({70, 50}, BrushKind::bristle);
  const cv::Mat& src = setup.src;
  const Flow& flow = setup.flow;
  const cv::Mat& tip = setup.tip;
  PaintSettings settings;
  settings.layers = {paint_layer(6, 20, &tip), paint_layer(3, 20, &tip),
                     paint_layer(1.5f, 20, &tip)};
  const auto paint = [&] {
    // Magenta is nowhere in the photo: any pixel still magenta is a bare hole.
    cv::Mat canvas(src.size(), CV_32FC3, cv::Scalar(255, 0, 255));
    paint_strokes(src, canvas, flow, settings);
    return canvas;
  };
  const cv::Mat many = paint();
  const int threads = cv::getNumThreads();
  cv::setNumThreads(1);
  const cv::Mat one = paint();
  cv::setNumThreads(threads);
  EXPECT_EQ(cv::norm(many, one, cv::NORM_INF), 0);
  cv::Mat bare;
  cv::inRange(many, cv::Scalar(200, 0, 200), cv::Scalar(255, 60, 255), bare);
  EXPECT_EQ(cv::countNonZero(bare), 0);
  EXPECT_LT(cv::norm(many, src, cv::NORM_L1) / double(src.total() * 3), 25)
      << "the painting stays close to the photo";
}

TEST(Flow, PiecesTakeTheWholeFlowFromItsWorkingSize) {
  const cv::Mat photo = efx_test::photo({90, 60});
  // The working size the picture's own (tangents kept), and smaller (doubled angles scaled up).
  for (const int side : {800, 30}) {
    FlowSettings settings;
    settings.working_side = side;
    const Flow whole = edge_tangent_flow(photo, settings);
    const cv::Mat working = working_flow(photo, settings);
    const cv::Rect area(37, 11, 29, 40);
    const Flow piece = flow_of_piece(working, photo.size(), area);
    ASSERT_EQ(piece.tx.size(), area.size());
    float worst = 1;
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const cv::Vec2f a = piece.at(float(x), float(y));
        const cv::Vec2f b = whole.at(float(area.x + x), float(area.y + y));
        worst = std::min(worst, std::abs(a.dot(b)));
      }
    }
    EXPECT_GT(worst, 0.9999f) << "working side " << side;
  }
}

TEST(Strokes, PieceWithItsSurroundPaintsWhatTheWholeDoesThere) {
  const PaintingSetup setup = painting_setup({96, 72}, BrushKind::round);
  const cv::Mat& src = setup.src;
  const Flow& flow = setup.flow;
  const cv::Mat& tip = setup.tip;
  PaintSettings settings;
  // One layer of long strokes on an unblurred reference: what the whole lays there is known
  // exactly from the picture around the piece.
  settings.layers = {paint_layer(3, 20, &tip)};
  settings.layers[0].width_jitter = 0.3f;
  settings.blur = 0;
  const cv::Scalar white(255, 255, 255);
  cv::Mat whole(src.size(), CV_32FC3, white);
  paint_strokes(src, whole, flow, settings);

  const cv::Rect area(40, 30, 24, 18);
  Flow cut;
  cut.tx = flow.tx(area).clone();
  cut.ty = flow.ty(area).clone();
  Surround surround;
  surround.colour = [&](cv::Point2f p) {
    return src.at<cv::Vec3f>(std::clamp(int(p.y), 0, src.rows - 1),
                             std::clamp(int(p.x), 0, src.cols - 1));
  };
  surround.direction = [&](cv::Point2f p) { return flow.at(p.x, p.y); };
  surround.margin = 3 * 12;
  settings.place = {area.tl(), src.size()};
  const auto piece = [&](const Surround* around) {
    PaintSettings own = settings;
    own.surround = around;
    cv::Mat canvas(area.size(), CV_32FC3, white);
    paint_strokes(src(area).clone(), canvas, cut, own);
    return cv::norm(canvas, whole(area), cv::NORM_L1) / double(area.area() * 3);
  };
  // Levels on average: the piece's own coordinates round a hair differently from the whole's.
  const double with = piece(&surround), without = piece(nullptr);
  EXPECT_LT(with, 0.5);
  EXPECT_GT(without, 20 * with) << "the strokes from around the piece are missed";
}

TEST(Strokes, BrushesDrawnByCodeDiffer) {
  const cv::Mat round = brush_tip(BrushKind::round);
  for (const BrushKind kind :
       {BrushKind::flat, BrushKind::bristle, BrushKind::dry, BrushKind::chalk, BrushKind::knife}) {
    const cv::Mat tip = brush_tip(kind);
    EXPECT_GT(cv::norm(tip, round, cv::NORM_L1) / double(tip.total()), 0.03) << int(kind);
    EXPECT_GT(cv::mean(tip)[0], 0.2) << "a brush lays paint";
  }
}

}  // namespace
