/*
 * Keeps effects under unique names and looks them up, with one lookup that answers null and one
 * built on it that throws.
 */
#include "efx/frame/table.hpp"

#include <stdexcept>

namespace efx {

void EffectTable::add(Effect effect) {
  // The key owns its text, but `effect.name` remains a view, so the caller's characters must
  // outlive the table.
  if (!effects_.emplace(std::string(effect.name), effect).second) {
    throw std::logic_error("effect '" + std::string(effect.name) + "' is added twice");
  }
}

const Effect* EffectTable::find(std::string_view name) const {
  auto it = effects_.find(name);
  return it == effects_.end() ? nullptr : &it->second;
}

const Effect& EffectTable::at(std::string_view name) const {
  if (const Effect* effect = find(name)) {
    return *effect;
  }
  throw Error("unknown effect '" + std::string(name) + "' (efx list shows them)");
}

std::vector<std::string_view> EffectTable::names() const {
  std::vector<std::string_view> out;
  out.reserve(effects_.size());
  // The map is ordered, so names come out sorted.
  for (const auto& [name, effect] : effects_) {
    out.push_back(effect.name);
  }
  return out;
}

}  // namespace efx
