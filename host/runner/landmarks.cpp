#include "host/runner/landmarks.hpp"

#include <dlib/image_processing.h>
#include <dlib/image_processing/frontal_face_detector.h>
#include <dlib/opencv/cv_image.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "efx/image_layer/error.hpp"
#include "host/runner/face_detector_data.hpp"
#include "host/runner/landmark_model.hpp"

namespace host {

namespace {

constexpr const char* kModel = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

// The detector and the shape predictor. The predictor's file is read on threads of their own,
// started as early as the runner knows that a face is to be searched, while the detector is built
// from its bytes in the program and the photo is read and searched.
struct Models {
  std::shared_future<LandmarkModel> predictor;
  dlib::frontal_face_detector detector;
};

// Throws while the predictor's file is missing, and tries again at the next call.
Models& models() {
  static Models loaded = [] {
    if (!std::filesystem::exists(kModel)) {
      throw efx::Error(std::string("no face landmarks given, and the landmark model ") + kModel +
                       " is not installed (Debian's libdlib-data)");
    }
    Models m;
    m.predictor =
        std::async(std::launch::async, [] { return LandmarkModel::read(kModel); }).share();
    std::istringstream bytes{std::string(frontal_face_detector_data())};
    dlib::deserialize(m.detector, bytes);
    return m;
  }();
  return loaded;
}

// The detector's window is 80 pixels: a face is searched for on a copy whose longer side is at
// most this, so that a large photo costs no more than a small one, then on the picture itself,
// then enlarged twice for faces smaller than the window.
constexpr double kSearchSide = 1024;
// Faces score about 1 and more, mostly; a badge, a patch or a pattern that looks a little like
// a face scores below this. The best find is taken all the same when nothing scores higher.
constexpr double kSureScore = 0.5;

// The faces found on `colour` scaled by `scale`, in the scaled picture's pixels.
std::vector<dlib::rect_detection> detected(Models& m, const cv::Mat& colour, double scale) {
  cv::Mat searched = colour;
  if (scale != 1) {
    cv::resize(colour, searched, cv::Size(), scale, scale,
               scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR);
  }
  std::vector<dlib::rect_detection> found;
  m.detector(dlib::cv_image<dlib::bgr_pixel>(searched), found);
  return found;
}

// `rect` of a picture scaled by `from` in the pixels of one scaled by `to`.
dlib::rectangle rescaled(const dlib::rectangle& rect, double from, double to) {
  const double k = to / from;
  return dlib::rectangle(std::lround(rect.left() * k), std::lround(rect.top() * k),
                         std::lround(rect.right() * k), std::lround(rect.bottom() * k));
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

void start_landmark_models() {
  if (std::filesystem::exists(kModel)) {
    models();
  }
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
  std::vector<double> scales;
  const double longer = std::max(colour.cols, colour.rows);
  if (longer > kSearchSide) {
    scales.push_back(kSearchSide / longer);
  }
  scales.push_back(1);
  scales.push_back(2);
  std::vector<dlib::rectangle> faces;
  double scale = 1;
  std::optional<dlib::rect_detection> best;
  double best_scale = 1;
  for (const double s : scales) {
    for (const dlib::rect_detection& found : detected(m, colour, s)) {
      if (found.detection_confidence >= kSureScore) {
        faces.push_back(rescaled(found.rect, s, std::max(s, 1.0)));
      } else if (!best || found.detection_confidence > best->detection_confidence) {
        best = found;
        best_scale = s;
      }
    }
    if (!faces.empty()) {
      scale = std::max(s, 1.0);
      break;
    }
  }
  if (faces.empty() && best) {
    scale = std::max(best_scale, 1.0);
    faces.push_back(rescaled(best->rect, best_scale, scale));
  }
  if (faces.empty()) {
    throw efx::Error("no face found in the photo: give the landmarks in points_str");
  }
  std::sort(faces.begin(), faces.end(),
            [](const dlib::rectangle& a, const dlib::rectangle& b) { return a.left() < b.left(); });
  // Landmarks are fitted at full size, or on the enlarged copy where a face was that small.
  cv::Mat searched = colour;
  if (scale != 1) {
    cv::resize(colour, searched, cv::Size(), scale, scale, cv::INTER_LINEAR);
  }
  const dlib::cv_image<dlib::bgr_pixel> image(searched);
  const LandmarkModel& predictor = m.predictor.get();
  const double sx = units == LandmarkUnits::fractions ? 1.0 / (scale * colour.cols) : 1 / scale;
  const double sy = units == LandmarkUnits::fractions ? 1.0 / (scale * colour.rows) : 1 / scale;
  std::string text;
  for (std::size_t f = 0; f < faces.size(); ++f) {
    const dlib::full_object_detection shape = predictor(image, faces[f]);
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
