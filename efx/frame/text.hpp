// The text splitter that reads lists such as face landmarks out of a parameter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace efx {

// Appends to `pieces` the pieces of `text` between occurrences of the one character
// `separator`: n separators give n + 1 pieces, empty ones included.
std::vector<std::string> split(std::string_view text, char separator,
                               std::vector<std::string> pieces = {});

}  // namespace efx
