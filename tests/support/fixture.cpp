/*
 * Builds synthetic inputs, prepares a runner from an effect's example, and runs effects while
 * checking that their inputs stay untouched. Control usually goes from `runner_for` or
 * `apply_example`, which set parameters before drawing slots, to `run`, which copies the slots,
 * collects clones of what is stored and then compares the slots again. That comparison rests on
 * `max_difference`, which also reports a changed size or type. Nothing is shared between calls
 * except the runner that the caller passes in, so parameters and slots set on it carry over to its
 * next run.
 */
#include "tests/support/fixture.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <opencv2/imgproc.hpp>
#include <stdexcept>

#include "host/examples/drawings/drawings.hpp"

namespace efx_test {

cv::Mat photo(cv::Size size) {
  cv::Mat out(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // Blue rises to the right from 40 to 190, green downwards from 60 to 180, and red falls
      // towards the lower right but stays above 100. In whole numbers, x = 33 of width 67 gives
      // blue 40 + 150 * 33 / 66 = 115. The max keeps a picture one pixel wide or high from
      // dividing by zero.
      out.at<cv::Vec3b>(y, x) = cv::Vec3b(
          static_cast<uchar>(40 + 150 * x / std::max(1, size.width - 1)),
          static_cast<uchar>(60 + 120 * y / std::max(1, size.height - 1)),
          static_cast<uchar>(200 - 100 * (x + y) / std::max(1, size.width + size.height)));
    }
  }
  // Sized by the shorter side so that the disc fits long formats too, and at least one pixel in
  // radius.
  const int s = std::min(size.width, size.height);
  cv::circle(out, {size.width / 3, size.height / 3}, std::max(1, s / 5), cv::Scalar(230, 240, 250),
             -1, cv::LINE_AA);
  cv::rectangle(out,
                cv::Rect(size.width / 2, size.height / 2, std::max(1, size.width / 4),
                         std::max(1, size.height / 6)),
                cv::Scalar(20, 30, 40), -1);
  return out;
}

cv::Mat person_mask(cv::Size size) {
  cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
  // Drawn without anti-aliasing, so the mask holds only 0 and 255; tests that compare the pixels
  // outside the person exactly depend on that hard edge.
  cv::ellipse(mask, {size.width / 2, size.height / 2},
              {std::max(1, size.width / 4), std::max(1, size.height / 3)}, 0, 0, 360,
              cv::Scalar(255), -1);
  return mask;
}

void apply_example(host::Runner& runner, const host::Example& example, cv::Size photo_size) {
  // The parameters go in before any slot is drawn, since both the preset and the drawings read
  // them from the runner.
  for (const auto& [name, value] : example.params) {
    runner.params().set(name, value);
  }
  const efx::ParamValue* resolution = runner.params().find("output_resolution");
  // get_if gives null for a value that is not a string, so a numeric resolution is treated like an
  // absent one.
  const std::string* preset = resolution ? std::get_if<std::string>(resolution) : nullptr;
  // The context points at the runner's own parameters and must not outlive it. Its picture is the
  // synthetic photo of this size, whatever the runner's photo slot holds.
  const host::DrawContext context{photo_size, efx::preset_named(preset ? *preset : ""),
                                  &runner.params(), photo(photo_size)};
  for (const auto& [slot, drawing] : example.slots) {
    runner.set_slot(slot, host::Drawings::built_in().draw(drawing, context));
  }
}

void apply_example(host::Runner& runner, const std::string& effect, const cv::Mat& photo) {
  const host::Example* example = host::Examples::built_in().find(effect);
  if (example == nullptr) {
    throw std::invalid_argument("no example for '" + effect + "'");
  }
  // Set before the example is applied, so an example that lists this slot itself replaces the
  // photo.
  runner.set_slot("userPhotoSrc", photo);
  apply_example(runner, *example, photo.size());
}

std::vector<cv::Point2d> face_landmarks(cv::Point2d centre, double width, double angle) {
  // A real face's landmarks, its jaw line one unit across.
  static const cv::Point2d kShape[68] = {
      {-0.500, -0.307}, {-0.500, -0.177}, {-0.489, -0.059}, {-0.479, 0.070},  {-0.436, 0.199},
      {-0.371, 0.296},  {-0.274, 0.393},  {-0.177, 0.468},  {-0.048, 0.490},  {0.070, 0.479},
      {0.188, 0.414},   {0.296, 0.339},   {0.371, 0.231},   {0.425, 0.123},   {0.457, -0.006},
      {0.479, -0.134},  {0.500, -0.264},  {-0.425, -0.414}, {-0.360, -0.479}, {-0.274, -0.490},
      {-0.188, -0.468}, {-0.102, -0.436}, {0.113, -0.425},  {0.199, -0.447},  {0.285, -0.447},
      {0.371, -0.436},  {0.425, -0.371},  {-0.005, -0.317}, {-0.005, -0.231}, {-0.005, -0.145},
      {-0.005, -0.059}, {-0.123, -0.016}, {-0.070, -0.006}, {-0.016, 0.016},  {0.038, 0.006},
      {0.091, -0.006},  {-0.328, -0.339}, {-0.274, -0.371}, {-0.199, -0.371}, {-0.145, -0.307},
      {-0.210, -0.307}, {-0.285, -0.307}, {0.134, -0.296},  {0.199, -0.339},  {0.264, -0.339},
      {0.317, -0.307},  {0.264, -0.274},  {0.199, -0.285},  {-0.263, 0.080},  {-0.177, 0.070},
      {-0.080, 0.070},  {-0.027, 0.091},  {0.038, 0.080},   {0.124, 0.080},   {0.210, 0.091},
      {0.124, 0.199},   {0.038, 0.242},   {-0.037, 0.253},  {-0.102, 0.242},  {-0.188, 0.188},
      {-0.231, 0.091},  {-0.091, 0.113},  {-0.027, 0.123},  {0.038, 0.113},   {0.188, 0.102},
      {0.038, 0.188},   {-0.027, 0.188},  {-0.091, 0.188}};
  const double a = angle * CV_PI / 180;
  // Unit vectors along the face's width and height. Rows count downwards, hence the minus sign for
  // a counter-clockwise turn: at 90 degrees `across` is (0, -1), straight up the picture.
  const cv::Point2d across(std::cos(a), -std::sin(a)), down(std::sin(a), std::cos(a));
  std::vector<cv::Point2d> points;
  for (const cv::Point2d& p : kShape) {
    // With width 100 and no turn, the first point (-0.5, -0.307) lands 50 pixels left of the
    // centre and 30.7 above it.
    points.push_back(centre + (across * p.x + down * p.y) * width);
  }
  return points;
}

std::string points_text(const std::vector<std::vector<cv::Point2d>>& faces, cv::Size size,
                        bool pixels) {
  std::string text;
  for (const auto& face : faces) {
    if (!text.empty()) {
      text += "|";
    }
    for (std::size_t i = 0; i < face.size(); ++i) {
      // Every number is joined by commas, x before y, with six decimals: (30, 10) in a 60 x 40
      // picture becomes "0.500000,0.250000". With `pixels` the size is ignored.
      text += (i > 0 ? "," : "") + std::to_string(pixels ? face[i].x : face[i].x / size.width) +
              "," + std::to_string(pixels ? face[i].y : face[i].y / size.height);
    }
  }
  return text;
}

Outcome run(host::Runner& runner, const std::string& effect) {
  std::map<std::string, cv::Mat> before;
  for (const auto& [slot, picture] : runner.slot_pictures()) {
    // A plain Mat copy shares its pixels with the slot and would change along with it, so the
    // comparison needs a clone.
    before.emplace(slot, picture.clone());
  }
  Outcome outcome;
  // Cloned for the same reason: the outcome must not depend on what the runner does with the
  // picture afterwards.
  runner.run(effect, [&](const cv::Mat& picture) { outcome.stored.push_back(picture.clone()); });
  outcome.balanced = runner.progress().balanced();
  outcome.held_after = runner.left_held();
  for (const auto& [slot, picture] : runner.slot_pictures()) {
    const auto it = before.find(slot);
    // Slots that appeared during the run have nothing to be compared with, and empty ones have no
    // pixels.
    if (it != before.end() && !picture.empty()) {
      EXPECT_EQ(max_difference(picture, it->second), 0)
          << effect << " changed the pixels of slot '" << slot << "'";
    }
  }
  return outcome;
}

std::unique_ptr<host::Runner> runner_for(const std::string& effect, const cv::Mat& photo) {
  auto runner = std::make_unique<host::Runner>();
  apply_example(*runner, effect, photo);
  return runner;
}

cv::Mat only_result(host::Runner& runner, const std::string& effect) {
  const Outcome outcome = run(runner, effect);
  EXPECT_EQ(outcome.stored.size(), 1u) << effect;
  // More than one stored picture fails the check above, yet the first is still returned; the empty
  // picture stands for none.
  return outcome.stored.empty() ? cv::Mat() : outcome.stored[0];
}

double max_difference(const cv::Mat& a, const cv::Mat& b) {
  if (a.size() != b.size() || a.type() != b.type()) {
    // Far above any difference in levels, so pictures of unlike size or type fail every upper
    // bound. A check for a minimum difference would pass, however.
    return 1e9;
  }
  cv::Mat diff;
  cv::absdiff(a, b, diff);
  double most = 0;
  // Viewing the picture as one channel lets minMaxLoc search all channels at once.
  cv::minMaxLoc(diff.reshape(1), nullptr, &most);
  return most;
}

cv::Mat through_unit_floats(const cv::Mat& picture,
                            const std::function<cv::Mat(const cv::Mat&)>& op) {
  cv::Mat unit;
  picture.convertTo(unit, CV_32F, 1 / 255.0);
  cv::Mat back;
  // The conversion to 8 bits rounds and clips, so results a little outside 0..1 end at 0 or 255.
  op(unit).convertTo(back, CV_8U, 255);
  return back;
}

Scratch::Scratch() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // There is no current test while none is running, so a fixed name takes its place.
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                     : std::string("outside_a_test");
  for (char& c : name) {
    // Names of parameterised tests contain slashes, which would otherwise split the name into
    // nested folders.
    if (c == '/') {
      c = '_';
    }
  }
  // Ends in a slash because operator/ only appends the file name.
  folder_ = testing::TempDir() + "efx_" + name + "_" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(folder_);
}

Scratch::~Scratch() {
  std::error_code ignored;
  // This form reports failure through the error code; an exception leaving a destructor would end
  // the process.
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<std::string> effect_names() {
  host::Runner runner;
  std::vector<std::string> names;
  for (std::string_view name : runner.table().names()) {
    // Copied into strings, because the views come from the table of a runner that is gone once
    // this returns.
    names.emplace_back(name);
  }
  return names;
}

}  // namespace efx_test
