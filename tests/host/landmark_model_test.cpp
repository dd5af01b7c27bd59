// The landmark model read on several threads is dlib's shape predictor to the byte and to the
// landmark: the installed model, and small models of unusual numbers that cut into many runs.
// A damaged file is an error.
#include "host/runner/landmark_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <sstream>
#include <string>

#include "efx/image_layer/error.hpp"
#include "tests/support/fixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPortrait = "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";
constexpr const char* kModel = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string written(const host::LandmarkModel& model) {
  std::ostringstream out;
  model.write(out);
  return out.str();
}

// `bytes` as the model file in the running test's own folder.
std::string saved(const efx_test::Scratch& scratch, const std::string& bytes) {
  std::string path = scratch / "model.dat";
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

void expect_same_landmarks(const host::LandmarkModel& model, const dlib::shape_predictor& dlibs,
                           const cv::Mat& picture, const std::vector<dlib::rectangle>& boxes) {
  const dlib::cv_image<dlib::bgr_pixel> image(picture);
  for (const dlib::rectangle& box : boxes) {
    const dlib::full_object_detection ours = model(image, box);
    const dlib::full_object_detection theirs = dlibs(image, box);
    ASSERT_EQ(ours.num_parts(), theirs.num_parts());
    for (unsigned long k = 0; k < ours.num_parts(); ++k) {
      ASSERT_EQ(ours.part(k), theirs.part(k)) << "landmark " << k << " in box " << box;
    }
  }
}

TEST(LandmarkModel, TheInstalledModelIsReadToTheByteAndFitsAsDlibFits) {
  if (!fs::exists(kPortrait) || !fs::exists(kModel)) {
    GTEST_SKIP() << "needs the sample portrait and the landmark model";
  }
  const host::LandmarkModel model = host::LandmarkModel::read(kModel);
  EXPECT_TRUE(written(model) == bytes_of(kModel)) << "a number decoded differently";
  dlib::shape_predictor dlibs;
  dlib::deserialize(kModel) >> dlibs;
  // The face's box, moved and grown, and a box beside the face.
  expect_same_landmarks(model, dlibs, cv::imread(kPortrait, cv::IMREAD_COLOR),
                        {{160, 160, 360, 360}, {140, 150, 400, 410}, {0, 0, 120, 90}});
}

// A small model of `trees` trees a stage, of depth 2 (three splits), with numbers of every width
// and sign, and features anchored at every landmark.
struct Parts {
  dlib::matrix<float, 0, 1> mean;
  std::vector<std::vector<dlib::impl::regression_tree>> forests;
  std::vector<std::vector<dlib::vector<float, 2>>> pixels;
  dlib::shape_predictor predictor() const { return {mean, forests, pixels}; }
};

Parts small_model(unsigned seed, int stages, int trees) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-1, 1);
  const float odd[] = {
      0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -3e38f, 1e30f, 255.0f, -1.0f, 0.1f};
  Parts parts{dlib::matrix<float, 0, 1>(8), {}, {}};
  parts.mean = 0.2f, 0.3f, 0.8f, 0.3f, 0.5f, 0.6f, 0.5f, 0.85f;
  parts.forests.resize(stages);
  parts.pixels.resize(stages);
  for (int s = 0; s < stages; ++s) {
    for (int p = 0; p < 12; ++p) {
      parts.pixels[s].emplace_back(parts.mean(2 * (p % 4)) + 0.05f * unit(random),
                                   parts.mean(2 * (p % 4) + 1) + 0.05f * unit(random));
    }
    for (int t = 0; t < trees; ++t) {
      dlib::impl::regression_tree tree;
      for (int i = 0; i < 3; ++i) {
        tree.splits.push_back({random() % 12, random() % 12,
                               (t + i) % 3 == 0 ? odd[(t + i) % 8] : 40 * unit(random)});
      }
      for (int leaf = 0; leaf < 4; ++leaf) {
        dlib::matrix<float, 0, 1> step(8);
        for (long k = 0; k < step.size(); ++k) {
          step(k) = k == leaf ? odd[(t + leaf) % 8] * 1e-35f : 0.01f * unit(random);
        }
        tree.leaf_values.push_back(step);
      }
      parts.forests[s].push_back(tree);
    }
  }
  return parts;
}

std::size_t serialized_size(unsigned long value) {
  std::ostringstream out;
  dlib::serialize(value, out);
  return out.str().size();
}

std::string serialized(const dlib::shape_predictor& predictor) {
  std::ostringstream out;
  dlib::serialize(predictor, out);
  return out.str();
}

TEST(LandmarkModel, SmallModelsCutIntoRunsReadBackToTheByte) {
  cv::Mat picture(40, 48, CV_8UC3);
  cv::randu(picture, 0, 256);
  cv::GaussianBlur(picture, picture, {5, 5}, 1.5);
  const efx_test::Scratch scratch;
  struct Case {
    unsigned seed;
    int stages;
    int trees;
  };
  // One tree; stages that begin inside the segments; and stages of as many trees as a tree has
  // splits, whose counts cannot be told from trees and which are read one number at a time.
  const Case cases[] = {{1, 1, 1}, {2, 3, 40}, {3, 10, 7}, {6, 4, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stages " << c.stages << ", trees " << c.trees);
    const dlib::shape_predictor dlibs = small_model(c.seed, c.stages, c.trees).predictor();
    const std::string bytes = serialized(dlibs);
    const host::LandmarkModel model = host::LandmarkModel::read(saved(scratch, bytes));
    EXPECT_TRUE(written(model) == bytes);
    expect_same_landmarks(model, dlibs, picture, {{4, 4, 36, 30}, {10, 2, 47, 39}});
  }
}

TEST(LandmarkModel, ADamagedFileIsAnError) {
  const Parts parts = small_model(4, 3, 20);
  const std::string whole = serialized(parts.predictor());
  const efx_test::Scratch scratch;
  Parts stray = parts;
  stray.forests[1][5].splits[2].idx2 = 12;  // the stage has 12 feature pixels
  // The head byte of the first tree's first threshold: after the version and the mean shape,
  // the counts of stages, trees and splits (3, 20 and 3) and the split's two pixels.
  std::ostringstream head;
  dlib::serialize(1, head);
  dlib::serialize(parts.mean, head);
  const std::size_t threshold = head.str().size() + 6 +
                                serialized_size(parts.forests[0][0].splits[0].idx1) +
                                serialized_size(parts.forests[0][0].splits[0].idx2);
  std::string text_float = whole;
  text_float[threshold] = static_cast<char>(text_float[threshold] | 0x30);
  std::string long_count = whole;
  long_count[threshold] = static_cast<char>(0x0C);
  // The count of stages given eight bytes, so that it takes the numbers after it for its own.
  std::string huge_stages = whole;
  huge_stages[head.str().size()] = static_cast<char>(0x08);
  std::string old_version = whole;
  old_version[1] = 2;  // the version's one byte after its head
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut in the mean shape", whole.substr(0, 6)},
      {"cut in a tree", whole.substr(0, whole.size() / 2)},
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"another version", old_version},
      {"a float in the older text form", text_float},
      {"a count past eight bytes", long_count},
      {"a count of stages past what the file holds", huge_stages},
      {"a split past the stage's pixels", serialized(stray.predictor())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(host::LandmarkModel::read(saved(scratch, c.bytes)), efx::Error);
  }
  EXPECT_THROW(host::LandmarkModel::read("/nonexistent/model.dat"), efx::Error);
}

}  // namespace
