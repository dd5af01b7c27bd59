/*
 * Translates between blend mode names and enum values through one table, which is searched from
 * the top in both directions. A name that isn't in it raises an error, while a value that isn't in
 * it yields an empty view.
 */
#include "efx/image_layer/types.hpp"

#include <array>
#include <utility>

#include "efx/image_layer/error.hpp"

namespace efx {

namespace {

// A new enum value needs a row here and a larger array size.
constexpr std::array<std::pair<std::string_view, BlendMode>, 14> kModes{{
    {"Multiply", BlendMode::Multiply},
    {"Overlay", BlendMode::Overlay},
    {"Addition", BlendMode::Addition},
    {"GrainMerge", BlendMode::GrainMerge},
    {"Hardlight", BlendMode::Hardlight},
    {"Screen", BlendMode::Screen},
    {"Difference", BlendMode::Difference},
    {"Darken", BlendMode::Darken},
    {"Burn", BlendMode::Burn},
    {"Lighten", BlendMode::Lighten},
    {"Dodge", BlendMode::Dodge},
    {"Softlight", BlendMode::Softlight},
    {"Color", BlendMode::Color},
    {"Value", BlendMode::Value},
}};

}  // namespace

BlendMode blend_mode(std::string_view name) {
  std::string list;
  for (const auto& [mode_name, mode] : kModes) {
    if (mode_name == name) {
      return mode;
    }
    // Only a failed search uses this list, and by then it holds all 14 names.
    list += (list.empty() ? "" : ", ") + std::string(mode_name);
  }
  throw Error("unknown blend mode '" + std::string(name) + "' (one of " + list + ")");
}

std::string_view name_of(BlendMode mode) {
  for (const auto& [mode_name, value] : kModes) {
    if (value == mode) {
      return mode_name;
    }
  }
  return {};
}

}  // namespace efx
