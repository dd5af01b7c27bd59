// Writes a C++ source holding dlib's frontal face detector in its serialized form. The library
// keeps the detector compressed and unpacks it each time it is built, which costs a start of the
// program longer than the search itself; built in unpacked, it is read in a few milliseconds.
#include <dlib/image_processing/frontal_face_detector.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

int write(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  const std::string bytes = dlib::get_serialized_frontal_faces();
  const std::string written = std::string(argv[1]) + ".part";
  std::FILE* out = std::fopen(written.c_str(), "w");
  if (out == nullptr) {
    std::perror(written.c_str());
    return 1;
  }
  std::fputs(
      "// Made by the build from dlib's frontal face detector.\n"
      "#include \"host/runner/face_detector_data.hpp\"\n\n"
      "namespace host {\n\nnamespace {\n\nconst unsigned char kBytes[] = {",
      out);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::fprintf(out, "%s%u,", i % 24 == 0 ? "\n" : "", static_cast<unsigned char>(bytes[i]));
  }
  std::fputs(
      "\n};\n\n}  // namespace\n\n"
      "std::string_view frontal_face_detector_data() {\n"
      "  return {reinterpret_cast<const char*>(kBytes), sizeof kBytes};\n}\n\n"
      "}  // namespace host\n",
      out);
  if (std::fclose(out) != 0) {
    std::perror(written.c_str());
    return 1;
  }
  std::filesystem::rename(written, argv[1]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return write(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
    return 1;
  }
}
