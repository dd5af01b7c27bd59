// Example settings for every effect: what `efx show` prints and `efx run` starts from.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "efx/frame/params.hpp"

namespace host {

struct Example {
  std::string name;
  std::string about;
  std::string text;  // the example as TOML, with a comment on each entry
  std::vector<std::pair<std::string, efx::ParamValue>> params;
  // Slot name to the drawing that fills it (see drawings.hpp).
  std::vector<std::pair<std::string, std::string>> slots;
  // The slot that INPUT fills: "userPhotoSrc", or the one the effect reads in its place.
  std::string input_slot = "userPhotoSrc";
};

class Examples {
 public:
  // The examples built into the program.
  static const Examples& built_in();
  // Parses example files (TOML: a table per effect, with `about`, [EFFECT.params] and
  // [EFFECT.slots]); an error names the file.
  explicit Examples(const std::vector<std::pair<std::string, std::string>>& files);

  const Example* find(std::string_view effect) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Example, std::less<>> examples_;
};

}  // namespace host
