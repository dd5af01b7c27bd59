/*
 * Turns TOML texts into one record per top-level table and serves the records by effect name. The
 * constructor does all the parsing and takes each table two ways: as values through toml++, and as
 * raw lines through section_of, because the parsed tree does not keep the comments. A syntax
 * error, an entry that is no table, an unusable parameter or a repeated name throws. After that
 * the map is only read.
 */
#include "host/examples/examples.hpp"

#include <toml++/toml.h>
#include <sstream>
#include <stdexcept>

#include "host/examples/example_files.hpp"

namespace host {

namespace {

// The lines of `text` that belong to the effect's tables, with the effect's name taken out of
// their headers, so that `efx show` prints `about`, [params] and [slots].
std::string section_of(const std::string& text, const std::string& effect) {
  std::istringstream in(text);
  std::string line;
  std::string out;
  bool inside = false;
  // The closing bracket and the dot keep "glow" from also matching a table called "glow2".
  const std::string own = "[" + effect + "]";
  const std::string nested = "[" + effect + ".";
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') {
      inside = line.rfind(own, 0) == 0 || line.rfind(nested, 0) == 0;
      // For "glow", the header "[glow.params]" comes out as "[params]" after a blank line, while
      // "[glow]" itself is dropped and its entries stay at the top level.
      if (inside && line.rfind(nested, 0) == 0) {
        out += "\n[" + line.substr(nested.size()) + "\n";
      }
      continue;
    }
    if (inside) {
      out += line + "\n";
    }
  }
  while (!out.empty() && out.back() == '\n') {
    out.pop_back();
  }
  return out + "\n";
}

// Integers are read as doubles too, and a flag becomes 1.0 or 0.0; an array or a table ends in the
// error, with `where` in front.
efx::ParamValue value_of(const toml::node& node, const std::string& where) {
  if (auto number = node.value<double>()) {
    return *number;
  }
  if (auto text = node.value<std::string>()) {
    return *text;
  }
  if (auto flag = node.value<bool>()) {
    return *flag ? 1.0 : 0.0;
  }
  throw std::runtime_error(where + ": a parameter is a number or a text");
}

}  // namespace

Examples::Examples(const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& [file, text] : files) {
    toml::table root;
    try {
      root = toml::parse(text, file);
    } catch (const toml::parse_error& error) {
      throw std::runtime_error("example file " + file + ": " + std::string(error.description()));
    }
    for (const auto& [key, node] : root) {
      const std::string name(key.str());
      const toml::table* table = node.as_table();
      if (table == nullptr) {
        throw std::runtime_error("example file " + file + ": '" + name + "' is not a table");
      }
      Example example;
      example.name = name;
      example.about = (*table)["about"].value_or(std::string());
      example.input_slot = (*table)["input"].value_or(std::string("userPhotoSrc"));
      example.text = section_of(text, name);
      if (const toml::table* params = (*table)["params"].as_table()) {
        const std::string where = file + ": " + name;
        for (const auto& [param, value] : *params) {
          example.params.emplace_back(std::string(param.str()), value_of(value, where));
        }
      }
      if (const toml::table* slots = (*table)["slots"].as_table()) {
        for (const auto& [slot, drawing] : *slots) {
          example.slots.emplace_back(std::string(slot.str()), drawing.value_or(std::string()));
        }
      }
      // The map spans all the files, so this also catches an effect repeated in a second file. The
      // message uses `name`, as `example` has been moved from.
      if (!examples_.emplace(name, std::move(example)).second) {
        throw std::runtime_error("example '" + name + "' is given twice");
      }
    }
  }
}

const Examples& Examples::built_in() {
  // Parsed on the first call and kept until the program ends, so pointers that find returns from
  // it stay valid.
  static const Examples examples(example_files());
  return examples;
}

const Example* Examples::find(std::string_view effect) const {
  auto it = examples_.find(effect);
  return it == examples_.end() ? nullptr : &it->second;
}

std::vector<std::string> Examples::names() const {
  std::vector<std::string> out;
  for (const auto& [name, example] : examples_) {
    out.push_back(name);
  }
  return out;
}

}  // namespace host
