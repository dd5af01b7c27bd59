/*
 * Cuts text at a separator, so "a,,b" at ',' gives "a", "" and "b".
 */
#include "efx/frame/text.hpp"

namespace efx {

std::vector<std::string> split(std::string_view text, char separator,
                               std::vector<std::string> pieces) {
  std::size_t start = 0;
  for (std::size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  // Runs even when no separator was found: empty text yields one empty piece.
  pieces.emplace_back(text.substr(start));
  return pieces;
}

}  // namespace efx
