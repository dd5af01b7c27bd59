#include "host/runner/runner.hpp"

#include "host/runner/landmarks.hpp"

#include <new>
#include <opencv2/core.hpp>
#include <optional>

namespace host {

namespace {

// The units of the landmarks that `effect` will search its photo for: none when it is no face
// effect, or when its landmarks are given.
std::optional<LandmarkUnits> searched_units(std::string_view effect, const efx::Params& params) {
  return params.find("points_str") == nullptr ? landmark_units(effect) : std::nullopt;
}

}  // namespace

Runner::Runner() : Runner(std::make_unique<Layer>()) {}

Runner::Runner(std::unique_ptr<Layer> layer)
    : layer_(std::move(layer)), table_(efx::effect_table()) {
  layer_->connect(this, &progress_);
}

Runner::~Runner() {
  layer_->connect(nullptr, nullptr);
}

void Runner::set_slot(const std::string& name, cv::Mat picture) {
  streams_.erase(name);
  pictures_[name] = std::move(picture);
}

void Runner::set_slot(const std::string& name, std::shared_ptr<FrameStream> frames) {
  pictures_.erase(name);
  streams_[name] = std::move(frames);
}

void Runner::clear_slots() {
  pictures_.clear();
  streams_.clear();
  stored_.clear();
}

std::set<std::string> Runner::unread_slots() const {
  std::set<std::string> unread;
  for (const auto& [name, picture] : pictures_) {
    if (!loaded_.contains(name)) {
      unread.insert(name);
    }
  }
  for (const auto& [name, stream] : streams_) {
    if (!loaded_.contains(name)) {
      unread.insert(name);
    }
  }
  return unread;
}

cv::Mat Runner::load(std::string_view slot) {
  loaded_.emplace(slot);
  // In a video the loaded images of finished frames are reclaimed before the next frame's.
  if (reclaim_frames_ && loaded_frame_ < frame_) {
    layer_->release_loaded_before(frame_);
    loaded_frame_ = frame_;
  }
  if (auto it = streams_.find(slot); it != streams_.end()) {
    return it->second->frame(frame_);
  }
  if (auto it = pictures_.find(slot); it != pictures_.end()) {
    return it->second;
  }
  throw efx::Error("slot '" + std::string(slot) + "' is not provided");
}

void Runner::store(std::string_view slot, const cv::Mat& picture) {
  if (slot == "result" || slot == "output") {
    if (sink_ != nullptr) {
      (*sink_)(picture);
    }
    ++frame_;
    layer_->set_frame(frame_);
    return;
  }
  stored_[std::string(slot)] = picture;
}

int Runner::frame_count() const {
  int count = 0;
  for (const auto& [name, stream] : streams_) {
    count = std::max(count, stream->count());
  }
  return count;
}

void Runner::prepare(std::string_view effect) const {
  if (searched_units(effect, params_)) {
    start_landmark_models();
  }
}

void Runner::call(const efx::Effect& effect) {
  // A face effect without landmarks gets those of the faces found in this frame's photo, for
  // this call only.
  const std::optional<LandmarkUnits> units = searched_units(effect.name, params_);
  struct Unset {
    efx::Params* params = nullptr;
    ~Unset() {
      if (params != nullptr) {
        params->unset("points_str");
      }
    }
  } unset;
  if (units) {
    params_.set("points_str", face_landmarks(load("userPhotoSrc"), *units));
    unset.params = &params_;
  }
  efx::Run run(*layer_, params_);
  // What the effect still holds when it returns, or when an error unwinds out of it.
  struct Held {
    Runner& runner;
    ~Held() { runner.left_held_ = std::max(runner.left_held_, runner.layer_->owned_held()); }
  };
  try {
    const Held held{*this};
    effect.run(run);
  } catch (const cv::Exception& error) {
    // OpenCV's own words: the function that refused and the check that failed, without the
    // source file and line.
    throw efx::Error("image operation failed in " + error.func + ": " + error.err);
  } catch (const std::bad_alloc&) {
    throw efx::Error("not enough memory for the run: a size, radius or count is too large");
  }
}

void Runner::run(std::string_view name, const ResultSink& sink) {
  const efx::Effect& effect = table_.at(name);
  sink_ = &sink;
  frame_ = 0;
  loaded_frame_ = 0;
  layer_->set_frame(0);
  left_held_ = 0;
  loaded_.clear();
  stored_.clear();
  progress_.reset();
  params_.forget_reads();
  struct Reclaim {
    Runner& runner;
    ~Reclaim() {
      runner.reclaim_frames_ = false;
      runner.layer_->release_all();
      runner.sink_ = nullptr;
    }
  } reclaim{*this};
  const int frames = frame_count();
  if (frames == 0) {
    call(effect);
    return;
  }
  if (effect.calls == efx::Calls::frame_loop) {
    // The frame count belongs to this video: the next run finds `frames` as it was before.
    const efx::ParamValue* before = params_.find("frames");
    const std::optional<efx::ParamValue> kept =
        before != nullptr ? std::optional<efx::ParamValue>(*before) : std::nullopt;
    params_.set("frames", static_cast<double>(frames));
    reclaim_frames_ = true;
    struct Restore {
      efx::Params& params;
      const std::optional<efx::ParamValue>& kept;
      ~Restore() {
        if (kept) {
          params.set("frames", *kept);
        } else {
          params.unset("frames");
        }
      }
    } restore{params_, kept};
    call(effect);
    return;
  }
  // An effect that takes one picture a call runs once a frame.
  for (int frame = 0; frame < frames; ++frame) {
    frame_ = frame;
    layer_->set_frame(frame);
    call(effect);
    layer_->release_all();
    progress_.reset();
  }
}

}  // namespace host
