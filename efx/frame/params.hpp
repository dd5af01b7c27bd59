// The parameter set: a flat set of named values that the host fills before a run and that
// outlives it. A value is a number or a text; an unset value is absent.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace efx {

using ParamValue = std::variant<double, std::string>;

class Params {
 public:
  void set(std::string_view name, ParamValue value);
  void unset(std::string_view name);
  void clear();
  // The value, or null when it is unset. Every look-up is remembered (see `was_read`).
  const ParamValue* find(std::string_view name) const;

  // Whether a run has looked the name up since `forget_reads`; a host warns of set values that
  // no run read, since they are most likely typing slips.
  bool was_read(std::string_view name) const;
  void forget_reads() { reads_.clear(); }

  const std::map<std::string, ParamValue, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, ParamValue, std::less<>> values_;
  mutable std::set<std::string, std::less<>> reads_;
};

}  // namespace efx
