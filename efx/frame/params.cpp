/*
 * Stores named values and records each name passed to `find`, present or not, so `was_read` is
 * also true for a name looked up while unset.
 */
#include "efx/frame/params.hpp"

namespace efx {

void Params::set(std::string_view name, ParamValue value) {
  values_.insert_or_assign(std::string(name), std::move(value));
}

void Params::unset(std::string_view name) {
  if (auto it = values_.find(name); it != values_.end()) {
    values_.erase(it);
  }
}

void Params::clear() {
  values_.clear();
  reads_.clear();
}

const ParamValue* Params::find(std::string_view name) const {
  // Asking first avoids building a string for a name already recorded.
  if (!reads_.contains(name)) {
    reads_.emplace(name);
  }
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

bool Params::was_read(std::string_view name) const {
  return reads_.contains(name);
}

}  // namespace efx
