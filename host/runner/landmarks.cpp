#include "host/runner/landmarks.hpp"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "efx/image_layer/error.hpp"

namespace host {

namespace {

constexpr const char* kModel = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

struct Models {
  dlib::frontal_face_detector detector = dlib::get_frontal_face_detector();
  dlib::shape_predictor predictor;
};

Models& models() {
  static Models loaded = [] {
    if (!std::filesystem::exists(kModel)) {
      throw efx::Error(std::string("no face landmarks given, and the landmark model ") + kModel +
                       " is not installed (Debian's libdlib-data)");
    }
    Models m;
    dlib::deserialize(kModel) >> m.predictor;
    return m;
  }();
  return loaded;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", v);
  return text;
}

}  // namespace

std::optional<LandmarkUnits> landmark_units(std::string_view effect) {
  if (effect == "face") {
    return LandmarkUnits::fractions;
  }
  if (effect == "face_test") {
    return LandmarkUnits::pixels;
  }
  return std::nullopt;
}

std::string face_landmarks(const cv::Mat& picture, LandmarkUnits units) {
  Models& m = models();
  cv::Mat colour;
  if (picture.channels() == 1) {
    cv::cvtColor(picture, colour, cv::COLOR_GRAY2BGR);
  } else if (picture.channels() == 4) {
    cv::cvtColor(picture, colour, cv::COLOR_BGRA2BGR);
  } else {
    colour = picture;
  }
  if (colour.depth() != CV_8U) {
    colour.convertTo(colour, CV_8U, colour.depth() == CV_32F ? 255.0 : 1.0);
  }
  // Small faces are found on the picture enlarged twice.
  double scale = 1;
  cv::Mat searched = colour;
  std::vector<dlib::rectangle> faces;
  for (int attempt = 0; attempt < 2 && faces.empty(); ++attempt) {
    const dlib::cv_image<dlib::bgr_pixel> image(searched);
    faces = m.detector(image);
    if (faces.empty() && attempt == 0) {
      scale = 2;
      cv::resize(colour, searched, cv::Size(), 2, 2, cv::INTER_LINEAR);
    }
  }
  if (faces.empty()) {
    throw efx::Error("no face found in the photo: give the landmarks in points_str");
  }
  std::sort(faces.begin(), faces.end(),
            [](const dlib::rectangle& a, const dlib::rectangle& b) { return a.left() < b.left(); });
  const dlib::cv_image<dlib::bgr_pixel> image(searched);
  const double sx = units == LandmarkUnits::fractions ? 1.0 / (scale * colour.cols) : 1 / scale;
  const double sy = units == LandmarkUnits::fractions ? 1.0 / (scale * colour.rows) : 1 / scale;
  std::string text;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const dlib::full_object_detection shape = m.predictor(image, faces[f]);
    if (f > 0) {
      text += "|";
    }
    for (unsigned k = 0; k < shape.num_parts(); ++k) {
      if (k > 0) {
        text += ",";
      }
      text += number(shape.part(k).x() * sx) + "," + number(shape.part(k).y() * sy);
    }
  }
  return text;
}

}  // namespace host
