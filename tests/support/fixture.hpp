// What the tests share: small photos with features, and running an effect on the real host
// with its example, collecting what it stores.
#pragma once

#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "host/examples/examples.hpp"
#include "host/runner/runner.hpp"

namespace efx_test {

// A photo of `size` with smooth ramps, a bright disc and a dark bar, so that filters have edges
// and tones to work on. The same pixels every time.
cv::Mat photo(cv::Size size);
// A one-channel person mask for `size`: a white ellipse in the middle.
cv::Mat person_mask(cv::Size size);

// The 68 landmarks of a drawn face: its jaw line `width` pixels across, centred on `centre` (the
// middle between the jaw's ends and the chin's height), turned `angle` degrees
// counter-clockwise.
std::vector<cv::Point2d> face_landmarks(cv::Point2d centre, double width, double angle = 0);
// `points_str` for faces, as fractions of `size` (or in pixels as they stand).
std::string points_text(const std::vector<std::vector<cv::Point2d>>& faces, cv::Size size,
                        bool pixels = false);

struct Outcome {
  std::vector<cv::Mat> stored;  // the pictures stored in "result" (or "output"), in order
  bool balanced = false;        // progress scopes all closed
  std::size_t held_after = 0;   // images it created and still held when it returned
};

// Sets the effect's example parameters and draws its slots for a photo of `photo_size`.
void apply_example(host::Runner& runner, const host::Example& example, cv::Size photo_size);
// Puts `photo` into "userPhotoSrc" and applies the example of `effect` for it.
void apply_example(host::Runner& runner, const std::string& effect, const cv::Mat& photo);

// Runs `effect` on the runner as it is set up. A slot picture whose pixels the run changed is a
// test failure that names it: the pictures are the host's, and every later load must give them
// as they were.
Outcome run(host::Runner& runner, const std::string& effect);
// A runner with `photo` and the example of `effect` applied for it.
std::unique_ptr<host::Runner> runner_for(const std::string& effect, const cv::Mat& photo);
// Runs `effect` and gives the one picture it stores: a test failure, and an empty picture, when
// it stores none or more.
cv::Mat only_result(host::Runner& runner, const std::string& effect);

// The largest difference between two pictures of one size and kind, in levels.
double max_difference(const cv::Mat& a, const cv::Mat& b);

// An 8-bit `picture` made float on 0..1, given to `op`, and its result brought back to 8 bits:
// for checking that an operation reads a float picture as the 8-bit one.
cv::Mat through_unit_floats(const cv::Mat& picture,
                            const std::function<cv::Mat(const cv::Mat&)>& op);

// A folder of the running test's own, removed with it. Its name holds the test's and the
// process's: the same test may run at the same moment in another checkout or build, and a frame
// file that one process writes while the other reads it comes out cut short.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  // The path of `file` in the folder.
  std::string operator/(const std::string& file) const { return folder_ + file; }

 private:
  std::string folder_;
};

// The names of every effect in the table, in its order: the parameters of the sweeps.
std::vector<std::string> effect_names();

}  // namespace efx_test
