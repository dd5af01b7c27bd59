// The one error type of the library: a message that says what is wrong, in words for a user.
#pragma once

#include <stdexcept>
#include <string>

namespace efx {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace efx
