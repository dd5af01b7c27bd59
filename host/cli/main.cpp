// The `efx` command: lists the effects, shows their examples and runs them on pictures and
// videos.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <opencv2/core/utils/logger.hpp>

#include "host/examples/drawings/drawings.hpp"
#include "host/examples/examples.hpp"
#include "host/runner/allocation.hpp"
#include "host/runner/media.hpp"
#include "host/runner/runner.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSamplePortrait =
    "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg";

// A `--set NAME=VALUE` or an `--unset NAME`, in the order of the command line: the last one of
// a name wins.
struct Change {
  bool unset;
  std::string text;
};

struct RunOptions {
  std::string effect;
  std::string input;
  std::string output;
  std::vector<Change> changes;
  std::vector<std::string> slots;
  std::string mask;
  bool bare = false;
};

efx::ParamValue value_of(const std::string& text) {
  double number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  if (ec == std::errc() && ptr == end && !text.empty()) {
    return number;
  }
  return text;
}

std::pair<std::string, std::string> name_and_value(const std::string& text, const char* option) {
  const auto at = text.find('=');
  if (at == std::string::npos || at == 0) {
    throw CLI::ValidationError(option, "expects NAME=VALUE, not '" + text + "'");
  }
  return {text.substr(0, at), text.substr(at + 1)};
}

// A slot's content from a file: a picture, or a video or pattern whose frames step along.
void fill_slot(host::Runner& runner, const std::string& slot, const std::string& path) {
  if (host::is_video_path(path)) {
    runner.set_slot(slot, std::make_shared<host::FrameStream>(path));
  } else {
    runner.set_slot(slot, host::read_picture(path));
  }
}

class ProgressBar {
 public:
  ProgressBar() : shown_(isatty(fileno(stderr)) != 0) {}
  ~ProgressBar() {
    if (drawn_) {
      std::fprintf(stderr, "\r%60s\r", "");
    }
  }
  void operator()(double fraction) {
    if (!shown_) {
      return;
    }
    const int filled = static_cast<int>(fraction * 40);
    if (filled == last_) {
      return;
    }
    last_ = filled;
    drawn_ = true;
    std::fprintf(stderr, "\r[%-40s] %3d%%", std::string(filled, '#').c_str(),
                 static_cast<int>(fraction * 100));
  }

 private:
  bool shown_;
  bool drawn_ = false;
  int last_ = -1;
};

int run_effect(const RunOptions& options) {
  const host::Examples& examples = host::Examples::built_in();
  const host::Example* example = examples.find(options.effect);
  ProgressBar bar;
  host::Runner runner;
  runner.progress() = host::ProgressTracker([&](double f) { bar(f); });
  runner.table().at(options.effect);  // an unknown effect fails before any file is read
  // An output that cannot be written is a wrong command line, refused before the run.
  if (const std::string problem = host::output_problem(options.output); !problem.empty()) {
    throw CLI::ValidationError(problem);
  }

  // The photo.
  const std::string input_slot = example != nullptr ? example->input_slot : "userPhotoSrc";
  std::string input = options.input;
  if (input.empty()) {
    if (!fs::exists(kSamplePortrait)) {
      throw efx::Error("no INPUT given and the sample portrait is not installed");
    }
    input = kSamplePortrait;
  }
  // Parameters: the example's, then the command line's.
  efx::Params& params = runner.params();
  if (example != nullptr && !options.bare) {
    for (const auto& [name, value] : example->params) {
      params.set(name, value);
    }
  }
  std::vector<std::string> set_names;
  for (const Change& change : options.changes) {
    if (change.unset) {
      params.unset(change.text);
      std::erase(set_names, change.text);
      continue;
    }
    auto [name, value] = name_and_value(change.text, "--set");
    params.set(name, value_of(value));
    set_names.push_back(name);
  }
  if (!options.mask.empty()) {
    params.set("userPhotoHasMask", 1.0);
  }

  runner.prepare(options.effect);

  // The photo is read once, for its slot and for the drawings made to its size.
  double fps = 25;
  cv::Mat input_picture;
  if (host::is_video_path(input)) {
    auto frames = std::make_shared<host::FrameStream>(input);
    fps = frames->fps();
    input_picture = frames->frame(0);
    runner.set_slot(input_slot, std::move(frames));
  } else {
    input_picture = host::read_picture(input);
    runner.set_slot(input_slot, input_picture);
  }
  const cv::Size photo_size = input_picture.size();

  // Slots: the example's drawings, then the command line's files.
  std::set<std::string> given;
  for (const std::string& slot : options.slots) {
    given.insert(name_and_value(slot, "--slot").first);
  }
  if (!options.mask.empty()) {
    given.insert("userPhotoMask");
  }
  if (example != nullptr && !options.bare) {
    const efx::ParamValue* resolution = params.find("output_resolution");
    const std::string* preset_name =
        resolution != nullptr ? std::get_if<std::string>(resolution) : nullptr;
    const host::DrawContext context{photo_size, efx::preset_named(preset_name ? *preset_name : ""),
                                    &params, input_picture};
    for (const auto& [slot, drawing] : example->slots) {
      if (given.contains(slot)) {
        continue;
      }
      if (slot == "userPhotoMask") {
        std::fprintf(stderr,
                     "efx: note: no --mask given; a drawn silhouette stands in for the person\n");
      }
      runner.set_slot(slot, host::Drawings::built_in().draw(drawing, context));
    }
  }
  for (const std::string& slot : options.slots) {
    auto [name, path] = name_and_value(slot, "--slot");
    fill_slot(runner, name, path);
  }
  if (!options.mask.empty()) {
    fill_slot(runner, "userPhotoMask", options.mask);
  }

  host::OutputFile output(options.output, fps);
  runner.run(options.effect, [&](const cv::Mat& picture) { output.take(picture); });
  output.commit();

  for (const std::string& name : set_names) {
    if (!params.was_read(name)) {
      std::fprintf(stderr, "efx: warning: the effect did not read --set %s\n", name.c_str());
    }
  }
  for (const std::string& slot : runner.unread_slots()) {
    if (given.contains(slot)) {
      std::fprintf(stderr, "efx: warning: the effect did not read --slot %s\n", slot.c_str());
    }
  }
  return 0;
}

int show_effect(const std::string& effect) {
  host::Runner runner;
  runner.table().at(effect);
  const host::Example* example = host::Examples::built_in().find(effect);
  if (example == nullptr) {
    std::printf("about = \"(no example)\"\n");
    return 0;
  }
  std::fputs(example->text.c_str(), stdout);
  return 0;
}

int command(int argc, char** argv) {
  CLI::App app{"efx: photo and video effects"};
  app.require_subcommand(1);
  CLI::App* list = app.add_subcommand("list", "the effects, a name a line");
  std::string shown;
  CLI::App* show = app.add_subcommand("show", "an effect's example, as TOML");
  show->add_option("EFFECT", shown)->required();
  RunOptions options;
  CLI::App* run = app.add_subcommand("run", "runs an effect on a picture, a video or a pattern");
  run->add_option("EFFECT", options.effect)->required();
  run->add_option("INPUT", options.input, "picture, video or pattern such as in_%03d.png");
  run->add_option("-o,--output", options.output, "picture, video or pattern")->required();
  std::vector<std::string> sets;
  std::vector<std::string> unsets;
  CLI::Option* set_option =
      run->add_option("--set", sets, "NAME=VALUE: a number if it reads as one, else a text");
  CLI::Option* unset_option = run->add_option("--unset", unsets, "NAME");
  run->add_option("--slot", options.slots, "NAME=FILE: an image slot");
  run->add_option("--mask", options.mask, "the person mask");
  run->add_flag("--bare", options.bare, "leave the example out");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : 2;
  }
  // The sets and unsets as they stand on the line: each value parsed is one entry of the order.
  std::size_t next_set = 0;
  std::size_t next_unset = 0;
  for (const CLI::Option* option : run->parse_order()) {
    if (option == set_option && next_set < sets.size()) {
      options.changes.push_back({false, sets[next_set++]});
    } else if (option == unset_option && next_unset < unsets.size()) {
      options.changes.push_back({true, unsets[next_unset++]});
    }
  }
  const std::string effect = run->parsed() ? options.effect : shown;
  try {
    if (list->parsed()) {
      host::Runner runner;
      for (std::string_view name : runner.table().names()) {
        std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
      }
      return 0;
    }
    if (show->parsed()) {
      return show_effect(shown);
    }
    return run_effect(options);
  } catch (const CLI::ValidationError& error) {
    std::fprintf(stderr, "efx: %s\n", error.what());
    return 2;
  } catch (const cv::Exception& error) {
    // OpenCV's own text spans lines and names its sources; the check that failed is the news.
    std::fprintf(stderr, "efx: %s: image operation failed in %s: %s\n", effect.c_str(),
                 error.func.c_str(), error.err.c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "efx: %s: %s\n", effect.c_str(), error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  host::reuse_large_buffers();
  // The libraries' own logging stays out of the terminal: what goes wrong is one line of ours.
  cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
  ::setenv("OPENCV_FFMPEG_LOGLEVEL", "-8", 0);  // FFmpeg's "quiet"
  // What escapes the command's own handling (setting up the command line, say) still ends in a
  // line and status 1, never in an abort.
  try {
    return command(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "efx: %s\n", error.what());
    return 1;
  }
}
