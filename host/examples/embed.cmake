# Writes a C++ file that returns the text of every example file (run at build time).
file(GLOB files "${DATA_DIR}/*.toml")
list(SORT files)
set(body "")
foreach(file ${files})
  file(READ "${file}" text)
  get_filename_component(name "${file}" NAME)
  string(APPEND body "      {\"${name}\", R\"efx_example(${text})efx_example\"},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
  "#include \"host/examples/example_files.hpp\"\n\nnamespace host {\n\n"
  "std::vector<std::pair<std::string, std::string>> example_files() {\n  return {\n${body}  };\n}\n\n"
  "}  // namespace host\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
