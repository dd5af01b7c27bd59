// The example files, built into the program from host/examples/data.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace host {

// File name and text of every example file.
std::vector<std::pair<std::string, std::string>> example_files();

}  // namespace host
