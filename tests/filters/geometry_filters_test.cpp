// The geometry, mask and blur filters as effects, on the real host.
#include <gtest/gtest.h>

#include "tests/support/fixture.hpp"

namespace {

using Changes = std::vector<std::pair<std::string, efx::ParamValue>>;

// Uses a new runner for each call, so nothing carries over between runs. The example comes first
// and the changes after it, so they replace its values. An empty mask leaves the mask slot as the
// example set it.
efx_test::Outcome run_with(const std::string& effect, const cv::Mat& photo, const Changes& changes,
                           const cv::Mat& mask = {}) {
  host::Runner runner;
  efx_test::apply_example(runner, effect, photo);
  if (!mask.empty()) {
    runner.set_slot("userPhotoMask", mask);
  }
  for (const auto& [name, value] : changes) {
    runner.params().set(name, value);
  }
  return efx_test::run(runner, effect);
}

// Columns numbered by their blue value.
cv::Mat numbered_columns(cv::Size size) {
  cv::Mat m(size, CV_8UC3);
  // Blue is three times the column, so dividing a result by 3 tells where a pixel came from. This
  // works up to column 85; beyond it the value saturates at 255. At 70 columns the largest is 207.
  for (int x = 0; x < size.width; ++x) {
    m.col(x).setTo(cv::Scalar(x * 3, 100, 50));
  }
  return m;
}

TEST(GeometryEffects, ShiftPushesStripsAndFillsByTheRule) {
  const cv::Mat photo = numbered_columns({70, 30});
  // A push of 10 to the left makes column x show column x + 10, so 10 shows 20. Past the last
  // column, 69, the rule decides: with Replicate, 65 asks for 75 and gets 69; with Reflect, 61
  // asks for 71, two beyond the edge, and gets 68.
  const struct {
    std::string rule;
    int x, expected_column;
  } cases[] = {
      {"Wrap", 10, 20},
      {"Wrap", 65, 15},  // one strip, pushed left by ceil(70 / 7) = 10
      {"Replicate", 65, 69},
      {"Reflect", 61, 68},
  };
  for (const auto& c : cases) {
    const auto outcome = run_with("shift", photo,
                                  {{"border_enum", c.rule},
                                   {"horizontal", 1.0},
                                   {"vertical", 0.0},
                                   {"sizex", 100.0},
                                   {"shiftx", -1.0}});
    EXPECT_EQ(outcome.stored.at(0).at<cv::Vec3b>(15, c.x)[0], c.expected_column * 3)
        << c.rule << " " << c.x;
  }
  // Every row its own strip: odd rows go right.
  const auto rows = run_with("shift", photo,
                             {{"horizontal", 1.0},
                              {"vertical", 0.0},
                              {"sizex", 1.0},
                              {"shiftx", 1.0},
                              {"border_enum", std::string("Replicate")}});
  // Row 0 shows column 30 at 20 and row 1 shows column 10: the same 10 columns in opposite
  // directions.
  EXPECT_EQ(rows.stored.at(0).at<cv::Vec3b>(0, 20)[0], 30 * 3);
  EXPECT_EQ(rows.stored.at(0).at<cv::Vec3b>(1, 20)[0], 10 * 3);
  const auto neither = run_with("shift", photo, {{"horizontal", 0.0}, {"vertical", 0.0}});
  EXPECT_EQ(efx_test::max_difference(neither.stored.at(0), photo), 0);
}

TEST(GeometryEffects, BadInputIsAClearError) {
  const cv::Mat photo = efx_test::photo({30, 20});
  const struct {
    std::string effect;
    Changes changes;
    std::string message;
  } cases[] = {
      {"shift", {{"sizex", 101.0}}, "'sizex' must be below 101"},
      {"shift", {{"sizey", 250.0}}, "'sizey' must be below 101"},
      {"shift", {{"border_enum", std::string("Mirror")}}, "Replicate"},
      {"head_resize", {{"path", std::string("/nowhere")}}, "cannot read the face cascade"},
  };
  for (const auto& c : cases) {
    try {
      run_with(c.effect, photo, c.changes);
      ADD_FAILURE() << c.effect << " ran";
    } catch (const efx::Error& error) {
      // Only `efx::Error` is caught; another kind of exception leaves the loop and fails the test.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(GeometryEffects, NoFaceLeavesThePhoto) {
  const cv::Mat photo = efx_test::photo({60, 40});
  const auto outcome = run_with("head_resize", photo, {});
  // With no face found the photo must come back to the exact level, so no resampling may take
  // place.
  EXPECT_EQ(efx_test::max_difference(outcome.stored.at(0), photo), 0);
}

TEST(GeometryEffects, TiltShiftBandWidth) {
  const cv::Mat photo = efx_test::photo({60, 40});
  const auto whole = run_with("tilt_shift", photo, {{"width", 1.0}});
  EXPECT_LE(efx_test::max_difference(whole.stored.at(0), photo), 1) << "all of it sharp";
  const auto none = run_with("tilt_shift", photo, {{"width", 0.0}});
  // Rows 18 to 21 are the middle of the 40, the last place a sharp band would give up as it
  // narrows.
  EXPECT_GT(efx_test::max_difference(none.stored.at(0)(cv::Rect(0, 18, 60, 4)),
                                     photo(cv::Rect(0, 18, 60, 4))),
            10)
      << "no band: the middle is blurred too";
}

TEST(GeometryEffects, SquareOnDiscOverTheGround) {
  // An odd side gives an exact centre line, column 20. The pixel read at row 10 lies on it,
  // halfway between the top edge and the centre.
  const cv::Mat photo = efx_test::photo({41, 41});
  const auto outcome = run_with("square_to_circle", photo, {{"zoom", 1.0}});
  const cv::Mat& out = outcome.stored.at(0);
  EXPECT_EQ(out.at<cv::Vec3b>(0, 0), cv::Vec3b(40, 30, 25)) << "the ground at the corners";
  EXPECT_LE(cv::norm(out.at<cv::Vec3b>(10, 20), photo.at<cv::Vec3b>(10, 20)), 4)
      << "the centre line stays";
}

TEST(GeometryEffects, RadialBlurOfNothingKeepsThePhoto) {
  const cv::Mat photo = efx_test::photo({40, 30});
  EXPECT_LE(
      efx_test::max_difference(run_with("radial_blur", photo, {{"blur", 0.0}}).stored.at(0), photo),
      1);
  // The example's own settings must blur visibly, otherwise the check above would also pass for an
  // effect that does nothing.
  EXPECT_GT(efx_test::max_difference(run_with("radial_blur", photo, {}).stored.at(0), photo), 10);
}

// Offsets count half sides from the top-left edge. A zoom blur leaves its centre as it is and
// smears everything else along the line to it: a dot at the centre stays whole, one beside it
// spreads.
TEST(GeometryEffects, RadialBlurCentresWhereTheOffsetsSay) {
  // The expected centre is the offset times half the side, less one: on 60 x 40, an offset of 1.6
  // gives 1.6 * 30 - 1 = 47 and 0.4 gives 0.4 * 20 - 1 = 7.
  const struct {
    double offx, offy;
    cv::Point centre;
  } cases[] = {{1, 1, {29, 19}}, {0.5, 1.5, {14, 29}}, {1.6, 0.4, {47, 7}}};
  for (const auto& c : cases) {
    cv::Mat photo(40, 60, CV_8UC3, cv::Scalar::all(0));
    // The second dot goes ten pixels towards the wider side, which keeps it inside the picture: 14
    // becomes 24 and 47 becomes 37.
    const cv::Point aside = c.centre + cv::Point(c.centre.x < 30 ? 10 : -10, 0);
    for (const cv::Point p : {c.centre, aside}) {
      photo.at<cv::Vec3b>(p) = cv::Vec3b(250, 250, 250);
    }
    const cv::Mat out =
        run_with("radial_blur", photo, {{"offx", c.offx}, {"offy", c.offy}, {"blur", 0.3}})
            .stored.at(0);
    // Both dots start at 250. The pair of limits pins the centre down: a blur around another point
    // would smear the first dot too.
    EXPECT_GT(out.at<cv::Vec3b>(c.centre)[0], 200) << c.offx << ", " << c.offy;
    EXPECT_LT(out.at<cv::Vec3b>(aside)[0], 120) << c.offx << ", " << c.offy;
  }
}

TEST(GeometryEffects, InpaintFillsTheMaskFromAround) {
  cv::Mat photo(40, 60, CV_8UC3, cv::Scalar(30, 140, 200));
  photo(cv::Rect(20, 10, 20, 20)).setTo(cv::Scalar::all(0));
  cv::Mat mask(40, 60, CV_8U, cv::Scalar(0));
  // The mask reaches two pixels beyond the black square on every side, so that the fill starts
  // from the plain ground and no black is drawn in from the rim.
  mask(cv::Rect(18, 8, 24, 24)).setTo(255);
  const auto outcome = run_with("inpaint", photo, {}, mask);
  EXPECT_LE(cv::norm(outcome.stored.at(0).at<cv::Vec3b>(20, 30), cv::Vec3b(30, 140, 200)), 6);
}

}  // namespace
