// The host's effect runner: keeps the library's table and parameter set between runs, provides
// the slots (stepping video slots along with the stored frames), follows progress, and reclaims
// every image a run leaves held.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "efx/efx.hpp"
#include "host/layer/layer.hpp"
#include "host/runner/media.hpp"
#include "host/runner/progress.hpp"

namespace host {

// Receives every picture an effect stores in "result" (or "output").
using ResultSink = std::function<void(const cv::Mat&)>;

class Runner : private SlotProvider {
 public:
  Runner();
  // A runner on a layer of the caller's (a test's layer that lacks an operation, say).
  explicit Runner(std::unique_ptr<Layer> layer);
  ~Runner() override;

  const efx::EffectTable& table() const { return table_; }
  efx::Params& params() { return params_; }
  Layer& layer() { return *layer_; }
  ProgressTracker& progress() { return progress_; }

  // Slots: a picture, or frames that step along with the stores of "result".
  void set_slot(const std::string& name, cv::Mat picture);
  void set_slot(const std::string& name, std::shared_ptr<FrameStream> frames);
  void clear_slots();
  // The pictures set as slots (not the video ones), as they were set: a run never changes them.
  const std::map<std::string, cv::Mat, std::less<>>& slot_pictures() const { return pictures_; }
  // Pictures an effect stored under slots other than its result.
  const std::map<std::string, cv::Mat, std::less<>>& stored() const { return stored_; }

  // Runs one effect: once, or, with a video in a slot, over all its frames (an effect that takes
  // one picture a call is called once a frame). Every stored result goes to `sink`. An error is
  // an `efx::Error` (a raw OpenCV failure is turned into one); the runner is ready for the next
  // run either way.
  void run(std::string_view effect, const ResultSink& sink);
  // What `effect` will need, begun before its photos are read: a face effect that will search
  // its photo for landmarks starts reading the landmark model.
  void prepare(std::string_view effect) const;

  // Slots set but not loaded by the last run.
  std::set<std::string> unread_slots() const;
  // Images the effect had created or cloned and still held when it returned.
  std::size_t left_held() const { return left_held_; }

 private:
  cv::Mat load(std::string_view slot) override;
  void store(std::string_view slot, const cv::Mat& picture) override;
  int frame_count() const;
  void call(const efx::Effect& effect);

  std::unique_ptr<Layer> layer_;
  efx::EffectTable table_;
  efx::Params params_;
  ProgressTracker progress_;
  std::map<std::string, cv::Mat, std::less<>> pictures_;
  std::map<std::string, std::shared_ptr<FrameStream>, std::less<>> streams_;
  std::map<std::string, cv::Mat, std::less<>> stored_;
  std::set<std::string, std::less<>> loaded_;
  const ResultSink* sink_ = nullptr;
  int frame_ = 0;         // the input frame that loads answer with
  int loaded_frame_ = 0;  // the frame whose images the layer holds
  bool reclaim_frames_ = false;
  std::size_t left_held_ = 0;
};

}  // namespace host
