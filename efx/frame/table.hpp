// The effect table: every effect by the name a host calls it by.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "efx/frame/run.hpp"

namespace efx {

using EffectFn = void (*)(Run&);

// Whether an effect runs its body once per video frame within one call (`frames` times), or
// once per call whatever `frames` holds; a host runs the latter once per frame.
enum class Calls { frame_loop, once };

struct Effect {
  std::string_view name;
  EffectFn run = nullptr;
  Calls calls = Calls::frame_loop;
};

class EffectTable {
 public:
  // Adds an effect; a name that is already there is a programming error and throws.
  void add(Effect effect);
  void add(std::string_view name, EffectFn run, Calls calls = Calls::frame_loop) {
    add(Effect{name, run, calls});
  }
  // The effect, or null.
  const Effect* find(std::string_view name) const;
  // The effect; an `efx::Error` for an unknown name.
  const Effect& at(std::string_view name) const;
  std::vector<std::string_view> names() const;
  std::size_t size() const { return effects_.size(); }

 private:
  std::map<std::string, Effect, std::less<>> effects_;
};

// The effects that live beside the frame's helpers.
void add_frame_effects(EffectTable& table);

}  // namespace efx
