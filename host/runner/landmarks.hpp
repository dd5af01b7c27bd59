// Face landmarks found in a picture: the faces that dlib's frontal face detector finds surely
// (searched on a copy at most 1024 pixels long, then at full size), their 68 points fitted at full
// size by the shape predictor of Debian's libdlib-data, read the first time it is needed or
// when the runner is told ahead that it will be.
#pragma once

#include <opencv2/core.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class LandmarkUnits { fractions, pixels };

// The units in which an effect reads `points_str` when it reads it at all: the sticker effect
// takes fractions of the photo, its debug view pixels as they stand.
std::optional<LandmarkUnits> landmark_units(std::string_view effect);

// Starts reading the landmark model, when it is installed and not yet read, so that it is ready
// by the time a face has been found.
void start_landmark_models();

// `points_str` for the faces in `picture`, left to right: per face the x and y of the 68
// landmarks, faces split by "|". No face is an `efx::Error`; so is a missing model file.
std::string face_landmarks(const cv::Mat& picture, LandmarkUnits units);

}  // namespace host
