// Face stickers on drawn faces, through pixels on the real host: each group lands on its
// landmarks, at any size and turn, on every face.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>

#include "tests/support/fixture.hpp"

namespace {

using Points = std::vector<cv::Point2d>;

// The shorter side, 120, makes a hundredth of it 1.2 pixels, which the warp test's expected values
// depend on.
const cv::Size kSize(160, 120);

cv::Mat solid(cv::Size size, cv::Scalar colour) {
  return cv::Mat(size, CV_8UC4, colour);
}

// The centroid and the turn (degrees, counter-clockwise) of the pixels of `colour`.
struct Blob {
  cv::Point2d centre;
  double angle = 0;
  double area = 0;
};

// Matches each channel to within 40, which lets blended sticker edges count, then takes binary
// moments of the mask, so area is a pixel count. The default rectangle is larger than the pictures
// here and means the whole picture.
Blob blob(const cv::Mat& picture, cv::Vec3b colour, cv::Rect within = {0, 0, 10000, 10000}) {
  cv::Mat mask;
  cv::inRange(picture, cv::Scalar(colour) - cv::Scalar::all(40),
              cv::Scalar(colour) + cv::Scalar::all(40), mask);
  // Copying into a full-size mask, rather than cropping, keeps the centroid in whole-picture
  // coordinates, so it compares directly with landmarks.
  cv::Mat clipped = cv::Mat::zeros(mask.size(), CV_8U);
  // Callers may pass rectangles that run past the edge; without this intersection, mask(within)
  // would throw.
  within &= cv::Rect(0, 0, mask.cols, mask.rows);
  mask(within).copyTo(clipped(within));
  const cv::Moments m = cv::moments(clipped, true);
  Blob b;
  b.area = m.m00;
  if (m.m00 > 0) {
    b.centre = {m.m10 / m.m00, m.m01 / m.m00};
    // Second moments give the long axis's direction. Image y points down, so a bar rising to the
    // right has a negative mu11; the minus sign makes its angle positive, counter-clockwise.
    b.angle = -0.5 * std::atan2(2 * m.mu11, m.mu20 - m.mu02) * 180 / CV_PI;
  }
  return b;
}

// Averages the landmarks from `from` to `to`, both included: 36 to 41 is six points, hence the + 1
// in the divisor.
cv::Point2d mean_of(const Points& face, int from, int to) {
  cv::Point2d c;
  for (int k = from; k <= to; ++k) {
    c += face[static_cast<std::size_t>(k)];
  }
  return c * (1.0 / (to - from + 1));
}

// The parameter is the face's turn in degrees. Tests declared with TEST_F share this set-up but
// have no parameter, so they must not call GetParam().
class Stickers : public testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    // Mid-grey is more than 40 from both 0 and 255, so blob() never takes the bare photo for a
    // sticker.
    runner.set_slot("userPhotoSrc", cv::Mat(kSize, CV_8UC3, cv::Scalar::all(128)));
    runner.set_slot("s3", solid({20, 20}, cv::Scalar(0, 0, 255, 255)));
    // Wider than tall, so that its long axis gives a measurable turn; a square has none.
    runner.set_slot("s9", solid({40, 16}, cv::Scalar(255, 0, 0, 255)));
    runner.set_slot("s7", solid({20, 20}, cv::Scalar(0, 255, 0, 255)));
    efx::Params& p = runner.params();
    p.set("ps3_scale", 1.0);
    p.set("ps4_scale", 1.0);
    // The right eye takes the mirrored s3, so both eyes are red and no s4 is needed.
    p.set("ps4_flip_ps3", 1.0);
    p.set("ps9_scale", 1.0);
    p.set("ps7_scale", 0.5);
  }
  // Replaces the landmarks of an earlier run but keeps the other parameters, so a test can call it
  // twice and compare the pictures.
  cv::Mat run(const std::vector<Points>& faces) {
    runner.params().set("points_str", efx_test::points_text(faces, kSize));
    const efx_test::Outcome out = efx_test::run(runner, "face");
    EXPECT_TRUE(out.balanced);
    EXPECT_EQ(out.stored.size(), 1u);
    return out.stored.at(0);
  }
  host::Runner runner;
};

TEST_P(Stickers, EyesNoseAndMouthSitOnTheirLandmarksOfATurnedFace) {
  const double angle = GetParam();
  const Points face = efx_test::face_landmarks({80, 62}, 70, angle);
  const cv::Mat out = run({face});
  const cv::Point2d left = mean_of(face, 36, 41), right = mean_of(face, 42, 47);
  const cv::Point2d mid = (left + right) * 0.5;
  // Both eyes have the same colour, so the picture is split at the midpoint between them to
  // measure each alone.
  const Blob l = blob(out, {0, 0, 255}, cv::Rect(0, 0, static_cast<int>(mid.x), 120));
  const Blob r = blob(out, {0, 0, 255}, cv::Rect(static_cast<int>(mid.x), 0, 160, 120));
  EXPECT_LT(cv::norm(l.centre - left), 1.5) << "left eye";
  EXPECT_LT(cv::norm(r.centre - right), 1.5) << "right eye";
  const Blob nose = blob(out, {0, 255, 0});
  // The expected nose centre combines two landmarks: x from 33 and y from 30.
  EXPECT_LT(cv::norm(nose.centre - cv::Point2d(face[33].x, face[30].y)), 1.5);
  const Blob mouth = blob(out, {255, 0, 0});
  EXPECT_LT(cv::norm(mouth.centre - mean_of(face, 48, 59)), 3.0);
  EXPECT_NEAR(mouth.angle, angle, 4.0) << "the lips turn with the face";
}

INSTANTIATE_TEST_SUITE_P(Turns, Stickers, testing::Values(0.0, 20.0, -20.0));

TEST_F(Stickers, EveryFaceGetsItsOwnAtItsSize) {
  const Points small = efx_test::face_landmarks({40, 60}, 36, 10);
  const Points large = efx_test::face_landmarks({112, 60}, 64, -15);
  const cv::Mat out = run({small, large});
  const Blob a = blob(out, {0, 255, 0}, cv::Rect(0, 0, 76, 120));
  const Blob b = blob(out, {0, 255, 0}, cv::Rect(76, 0, 84, 120));
  EXPECT_LT(cv::norm(a.centre - cv::Point2d(small[33].x, small[30].y)), 1.5);
  EXPECT_LT(cv::norm(b.centre - cv::Point2d(large[33].x, large[30].y)), 1.5);
  // Area grows with the square of the face size: (64 / 36)² is about 3.16, so 2.5 leaves room for
  // rounding at the edges.
  EXPECT_GT(b.area, 2.5 * a.area) << "the nose scales with the face";
}

TEST_F(Stickers, AMirroredPartnerIsTheLeftStickerTurnedAround) {
  cv::Mat halves = solid({20, 20}, cv::Scalar(0, 0, 255, 255));
  // Red on the left and yellow on the right make the sticker's direction visible: red must lie on
  // the outer side of both eyes, which needs the right one mirrored.
  halves.colRange(10, 20).setTo(cv::Scalar(0, 255, 255, 255));
  runner.set_slot("s3", halves);
  runner.set_slot("s4", solid({20, 20}, cv::Scalar(255, 255, 255, 255)));  // ignored
  const Points face = efx_test::face_landmarks({80, 62}, 70);
  const cv::Mat out = run({face});
  const cv::Point2d left = mean_of(face, 36, 41), right = mean_of(face, 42, 47);
  EXPECT_LT(blob(out, {0, 0, 255}, cv::Rect(0, 0, 80, 120)).centre.x, left.x);
  EXPECT_GT(blob(out, {0, 0, 255}, cv::Rect(80, 0, 80, 120)).centre.x, right.x);
  EXPECT_EQ(blob(out, {255, 255, 255}).area, 0) << "the right eye's own slot is not read";
}

TEST_F(Stickers, AWarpAtALandmarkChangesOnlyItsNeighbourhood) {
  // Only the nose sticker stays. The photo is a flat grey, so a warp shows only where it moves
  // that sticker's pixels.
  runner.params().unset("ps3_scale");
  runner.params().unset("ps4_scale");
  runner.params().unset("ps9_scale");
  const Points face = efx_test::face_landmarks({80, 62}, 70);
  const cv::Mat plain = run({face});
  // Positions count from 1 through x, y pairs, so landmark 30 has its x at 2 * 30 + 1 = 61.
  runner.params().set("warps_str", std::string("61,grow,10,none,4"));  // at the nose tip (30)
  const cv::Mat warped = run({face});
  const cv::Point tip(static_cast<int>(face[30].x), static_cast<int>(face[30].y));
  EXPECT_GT(efx_test::max_difference(warped(cv::Rect(tip - cv::Point(8, 8), cv::Size(16, 16))),
                                     plain(cv::Rect(tip - cv::Point(8, 8), cv::Size(16, 16)))),
            30);
  EXPECT_EQ(
      efx_test::max_difference(warped(cv::Rect(0, 0, 160, 20)), plain(cv::Rect(0, 0, 160, 20))), 0);
  // The last warp's pixel values are left in the shared parameters (a unit of 120 / 100).
  const efx::Params& p = runner.params();
  // The radius of 10 and the intensity of 4 in the warp text become 10 * 1.2 = 12 and 4 * 1.2 =
  // 4.8 pixels.
  EXPECT_DOUBLE_EQ(std::get<double>(*p.find("radius")), 12.0);
  EXPECT_DOUBLE_EQ(std::get<double>(*p.find("intensity")), 4.8);
  EXPECT_EQ(std::get<std::string>(*p.find("direction")), "none");
}

TEST_F(Stickers, MalformedTextsNameTheFaceOrWarp) {
  const std::string face = efx_test::points_text({efx_test::face_landmarks({80, 62}, 70)}, kSize);
  struct Case {
    std::string points, warps, idx, expected;
  };
  // A face is 68 pairs, 136 numbers. Cutting at the last comma leaves 135; the second text swaps
  // just the first two numbers, so the count stays right and position 2 alone is bad. Position 76
  // is even, a y, where an anchor must be an x; 137 is past the end.
  const Case cases[] = {
      {face + "|" + face.substr(0, face.rfind(',')), "", "", "face 2 has 135 numbers"},
      {"0.5,abc" + face.substr(face.find(',', face.find(',') + 1)), "", "", "face 1, position 2"},
      {face, "75,grow,5", "", "warp 1"},
      {face, "75,grow,5,x,3|76,grow,5,x,3", "", "warp 2 anchor is position 76"},
      {face, "75,bend,5,x,3", "", "warp 1: a warp mode"},
      {face, "", "137", "p19_idx1 is position 137"},
  };
  // The runner is shared by all cases, so warps_str is set or removed each time. The p19 values
  // are not removed, so a case added after the last one would still run with them.
  for (const Case& c : cases) {
    runner.params().set("points_str", c.points);
    if (c.warps.empty()) {
      runner.params().unset("warps_str");
    } else {
      runner.params().set("warps_str", c.warps);
    }
    if (!c.idx.empty()) {
      runner.set_slot("p19", solid({8, 8}, cv::Scalar(255, 255, 255, 255)));
      runner.params().set("p19_scale", 1.0);
      runner.params().set("p19_idx1", std::stod(c.idx));
      runner.params().set("p19_idx2", 43.0);
    }
    try {
      efx_test::run(runner, "face");
      ADD_FAILURE() << "no error for " << c.expected;
    } catch (const efx::Error& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

TEST(FaceTest, MarksTheNumbersAsTheyStandAndNoFaceIsAClearError) {
  host::Runner runner;
  runner.set_slot("userPhotoSrc", cv::Mat(kSize, CV_8UC3, cv::Scalar::all(0)));
  const Points face = efx_test::face_landmarks({80, 62}, 70);
  runner.params().set("points_str", efx_test::points_text({face}, kSize, true));
  const cv::Mat out = efx_test::run(runner, "face_test").stored.at(0);
  const cv::Point at(static_cast<int>(std::lround(face[8].x)),
                     static_cast<int>(std::lround(face[8].y)));
  // The photo is black, so white at landmark 8 can only come from the drawn mark.
  EXPECT_EQ(out.at<cv::Vec3b>(at), cv::Vec3b(255, 255, 255));
  // Without points_str the effect has to look for a face itself, and a black photo holds none.
  runner.params().unset("points_str");
  try {
    efx_test::run(runner, "face");
    ADD_FAILURE();
  } catch (const efx::Error& error) {
    EXPECT_NE(std::string(error.what()).find("no face found"), std::string::npos) << error.what();
  }
  EXPECT_EQ(runner.params().find("points_str"), nullptr) << "found landmarks serve one call";
}

}  // namespace
