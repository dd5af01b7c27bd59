// Every effect in the table, on its example, given hostile input: degenerate and odd photo sizes,
// flat pictures, slots of odd sizes, and each parameter in turn unset, zero, negative,
// fractional, huge, not a number and a text. Each run must end in pictures or in an `efx::Error`
// that says what is wrong: never a crash, another exception, a hang, or an image or a progress
// scope left open.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <opencv2/imgproc.hpp>
#include <random>
#include <set>
#include <typeinfo>

#include "host/examples/drawings/drawings.hpp"
#include "host/runner/landmarks.hpp"
#include "tests/support/fixture.hpp"

namespace {

// Parameters that count repeats of a whole step (passes, rounds, strokes a cell): a billion of
// them is merely slow, so these are not given the huge value. Every other parameter is.
// A name stands for the parameter in every effect, "effect/name" for it in one effect.
const std::set<std::string, std::less<>> kRepeatCounts = {
    "bilat",
    "bilateral_intensity",
    "bright_boost",
    "deblur_int",
    "deblur_thick",
    "gn_intensity",
    "iter",
    "iterations",
    "iters",
    "orig_smooth",
    "post_deblur_int",
    "post_smooth",
    "pre_bilateral_intensity",
    "smooth",
    "steps",
    "strokes",
    "vignette_size",
    "bilateral_intensity_orig",
    "cimg_sharpen_test/intensity",
};

bool is_repeat_count(const std::string& effect, const std::string& name) {
  return kRepeatCounts.contains(name) || kRepeatCounts.contains(effect + "/" + name);
}

// The most one run may work: more means a count or size that the effect never bounds. The
// processor time of the whole process (every thread) during the run measures its work, which a
// busy machine does not stretch as it stretches the wall-clock time: at a load of a hundred a
// run waits for a core several times as long as it works. Generous, so that it holds under the
// sanitizers too; a run on these few pixels works for milliseconds, the slowest for about a
// second. A run that hangs without working is left to the test's own timeout.
constexpr double kMostProcessorSeconds = 20;

// Processor seconds of every thread of this process so far.
double processor_seconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The small photo of the parameter pass.
const cv::Size kSmall(23, 17);

struct Hostile {
  const char* what;
  std::optional<efx::ParamValue> value;  // none: unset
};

const Hostile kHostile[] = {
    {"unset", std::nullopt},
    {"0", 0.0},
    {"-7", -7.0},
    {"0.37", 0.37},
    {"1e9", 1e9},
    {"NaN", std::numeric_limits<double>::quiet_NaN()},
    {"a text", std::string("abc")},
};

bool is_huge(const Hostile& hostile) {
  const auto* number = hostile.value ? std::get_if<double>(&*hostile.value) : nullptr;
  return number != nullptr && *number > 1e6;
}

// Whether an error message tells a user what is wrong, rather than passing on a failure from
// inside an image library.
bool says_what_is_wrong(const std::string& message) {
  return !message.empty() && message.find("OpenCV") == std::string::npos &&
         message.find("operation failed") == std::string::npos &&
         message.find("Assertion") == std::string::npos;
}

// Whether `word` stands in `message` as a word of its own.
bool mentions(const std::string& message, const std::string& word) {
  const auto part_of_word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  for (std::size_t at = message.find(word); at != std::string::npos;
       at = message.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !part_of_word(message[at - 1])) &&
        (end == message.size() || !part_of_word(message[end]))) {
      return true;
    }
  }
  return false;
}

class HostileInput : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    example_ = host::Examples::built_in().find(GetParam());
    ASSERT_NE(example_, nullptr);
  }

  // A runner with the example applied to `photo`, its slots drawn for the photo (or resized to
  // `slot_size` when one is given). Montages draw at the smallest preset, so canvases stay small.
  std::unique_ptr<host::Runner> prepared(const cv::Mat& photo, cv::Size slot_size = {}) const {
    auto runner = std::make_unique<host::Runner>();
    runner->set_slot(example_->input_slot, photo);
    for (const auto& [name, value] : example_->params) {
      runner->params().set(name, value);
    }
    if (runner->params().find("output_resolution") != nullptr) {
      runner->params().set("output_resolution", std::string("smallest"));
    }
    const host::DrawContext context{photo.size(), efx::Preset::smallest, &runner->params(), photo};
    for (const auto& [slot, drawing] : example_->slots) {
      cv::Mat picture = host::Drawings::built_in().draw(drawing, context);
      if (!slot_size.empty()) {
        cv::resize(picture, picture, slot_size, 0, 0, cv::INTER_AREA);
      }
      runner->set_slot(slot, picture);
    }
    // The photos have no face to find: face effects are given a drawn face's landmarks.
    if (const auto units = host::landmark_units(GetParam())) {
      const cv::Size size = photo.size();
      const auto face =
          efx_test::face_landmarks({size.width / 2.0, size.height / 2.0}, size.height * 0.6);
      runner->params().set(
          "points_str", efx_test::points_text({face}, size, *units == host::LandmarkUnits::pixels));
    }
    return runner;
  }

  // Runs the effect as the runner is set up and checks how the run ended. Returns the error's
  // message, empty when the run gave its pictures.
  std::string survives(host::Runner& runner) const {
    const double start = processor_seconds();
    const auto wall_start = std::chrono::steady_clock::now();
    std::string error;
    try {
      runner.run(GetParam(), [](const cv::Mat& picture) {
        EXPECT_FALSE(picture.empty()) << "a stored picture has pixels";
      });
    } catch (const efx::Error& e) {
      error = e.what();
      EXPECT_TRUE(says_what_is_wrong(error)) << error;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a " << typeid(e).name() << " escaped: " << e.what();
    } catch (...) {
      ADD_FAILURE() << "an exception of no known kind escaped";
    }
    const double worked = processor_seconds() - start;
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - wall_start;
    EXPECT_LT(worked, kMostProcessorSeconds)
        << "processor seconds for one run, in " << waited.count() << " s of wall-clock time";
    EXPECT_TRUE(runner.progress().balanced()) << "progress scopes balance";
    EXPECT_EQ(runner.left_held(), 0u) << "the effect releases what it creates";
    return error;
  }

  const host::Example* example_ = nullptr;
};

cv::Mat flat(cv::Size size, double level) {
  return {size, CV_8UC3, cv::Scalar::all(level)};
}

TEST_P(HostileInput, DegenerateSizesFlatPicturesAndOddSlots) {
  for (const cv::Size size : {cv::Size(1, 1), cv::Size(2, 3), cv::Size(1, 500), cv::Size(97, 61)}) {
    SCOPED_TRACE(testing::Message() << "a photo of " << size.width << " x " << size.height);
    auto runner = prepared(efx_test::photo(size));
    survives(*runner);
  }
  for (const double level : {0.0, 255.0}) {
    SCOPED_TRACE(testing::Message() << "a flat photo of level " << level);
    auto runner = prepared(flat({97, 61}, level));
    survives(*runner);
  }
  if (example_->slots.empty()) {
    return;
  }
  for (const cv::Size size : {cv::Size(13, 7), cv::Size(1, 1)}) {
    SCOPED_TRACE(testing::Message() << "slots of " << size.width << " x " << size.height);
    auto runner = prepared(efx_test::photo(kSmall), size);
    survives(*runner);
  }
}

TEST_P(HostileInput, EachParameterGivenHostileValues) {
  const cv::Mat photo = efx_test::photo(kSmall);
  // What the example itself ends in on this photo: an effect may refuse so small a photo.
  const std::string usual = survives(*prepared(photo));
  for (const auto& [name, example_value] : example_->params) {
    for (const Hostile& hostile : kHostile) {
      if (is_huge(hostile) && is_repeat_count(GetParam(), name)) {
        continue;
      }
      SCOPED_TRACE("parameter '" + name + "' " + hostile.what);
      auto runner = prepared(photo);
      if (hostile.value) {
        runner->params().set(name, *hostile.value);
      } else {
        runner->params().unset(name);
      }
      const std::string error = survives(*runner);
      // A value that is no number is refused by the read that meets it, in words that name the
      // parameter or the value, or its effect asks for a slot that it now needs.
      const bool no_number =
          std::string(hostile.what) == "NaN" || std::string(hostile.what) == "a text";
      if (!error.empty() && no_number && error != usual) {
        const bool named = mentions(error, name) || mentions(error, "abc") ||
                           mentions(error, "nan") || error.find("slot '") != std::string::npos;
        EXPECT_TRUE(named) << error;
      }
    }
  }
}

// Beyond one parameter at a time: a few seeded combinations of hostile values over all the
// example's parameters at once.
TEST_P(HostileInput, SeededCombinations) {
  const cv::Mat photo = efx_test::photo(kSmall);
  std::mt19937 pick(20261229);
  std::uniform_int_distribution<std::size_t> which(0, std::size(kHostile) - 1);
  std::bernoulli_distribution touched(0.3);
  for (int round = 0; round < 3; ++round) {
    auto runner = prepared(photo);
    std::string given;
    for (const auto& [name, example_value] : example_->params) {
      if (!touched(pick)) {
        continue;
      }
      const Hostile& hostile = kHostile[which(pick)];
      if (is_huge(hostile) && is_repeat_count(GetParam(), name)) {
        continue;
      }
      given += " " + name + "=" + hostile.what;
      if (hostile.value) {
        runner->params().set(name, *hostile.value);
      } else {
        runner->params().unset(name);
      }
    }
    SCOPED_TRACE("given" + given);
    survives(*runner);
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, HostileInput, testing::ValuesIn(efx_test::effect_names()),
                         [](const auto& effect) { return effect.param; });

}  // namespace
