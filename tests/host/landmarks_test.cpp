// The faces that the landmark detector finds in the sample portrait: alone, twice side by side,
// and enlarged past the size at which it searches a reduced copy.
#include "host/runner/landmarks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kPortrait = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";
constexpr const char* kModel = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

using Face = std::vector<cv::Point2d>;

// The faces of a `points_str` in pixels.
std::vector<Face> faces_in(const std::string& text) {
  std::vector<Face> faces;
  std::stringstream all(text);
  std::string one;
  while (std::getline(all, one, '|')) {
    std::stringstream numbers(one);
    std::string x, y;
    Face face;
    while (std::getline(numbers, x, ',') && std::getline(numbers, y, ',')) {
      face.emplace_back(std::stod(x), std::stod(y));
    }
    faces.push_back(face);
  }
  return faces;
}

TEST(Landmarks, FoundAloneSideBySideAndEnlarged) {
  if (!std::filesystem::exists(kPortrait) || !std::filesystem::exists(kModel)) {
    GTEST_SKIP() << "needs the sample portrait and the landmark model";
  }
  const cv::Mat portrait = cv::imread(kPortrait, cv::IMREAD_COLOR);
  const std::vector<Face> alone =
      faces_in(host::face_landmarks(portrait, host::LandmarkUnits::pixels));
  ASSERT_EQ(alone.size(), 1u);
  ASSERT_EQ(alone[0].size(), 68u);
  // The jaw line's ends: the face's width.
  const double width = alone[0][16].x - alone[0][0].x;
  ASSERT_GT(width, portrait.cols / 4);

  cv::Mat pair;
  cv::hconcat(portrait, portrait, pair);
  cv::Mat enlarged;
  cv::resize(portrait, enlarged, {}, 3, 3, cv::INTER_CUBIC);
  struct Case {
    const char* what;
    cv::Mat picture;
    double scale;
    std::vector<double> shifts;  // where each face's copy starts, left to right
  };
  const Case cases[] = {
      {"side by side", pair, 1, {0, static_cast<double>(portrait.cols)}},
      {"enlarged", enlarged, 3, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Face> found =
        faces_in(host::face_landmarks(c.picture, host::LandmarkUnits::pixels));
    ASSERT_EQ(found.size(), c.shifts.size());
    for (std::size_t f = 0; f < found.size(); ++f) {
      ASSERT_EQ(found[f].size(), 68u);
      double sum = 0, worst = 0;
      for (std::size_t k = 0; k < 68; ++k) {
        const cv::Point2d expected = alone[0][k] * c.scale + cv::Point2d(c.shifts[f], 0);
        const double miss = std::hypot(found[f][k].x - expected.x, found[f][k].y - expected.y);
        sum += miss;
        worst = std::max(worst, miss);
      }
      // The fit depends a little on the box the detector found: a few hundredths of the face.
      EXPECT_LT(sum / 68, 0.05 * width * c.scale) << "face " << f;
      EXPECT_LT(worst, 0.12 * width * c.scale) << "face " << f;
    }
  }
}

}  // namespace
