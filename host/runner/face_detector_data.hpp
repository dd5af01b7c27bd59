// dlib's frontal face detector as its deserializer reads it, built into the program.
#pragma once

#include <string_view>

namespace host {

std::string_view frontal_face_detector_data();

}  // namespace host
