// A small sticker set for the face effect, drawn by code on transparent ground, each as its
// placer maps it (efx/image_layer/face.hpp): a cartoon eye across the whole picture, lips filling
// theirs, a round clown nose, a round blush, and a star for the brows.
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "host/examples/drawings/drawings.hpp"

namespace host {

namespace {

cv::Mat transparent(int w, int h) {
  return cv::Mat(h, w, CV_8UC4, cv::Scalar(0, 0, 0, 0));
}

// An eye, 200 x 200: the white spans the picture's width, a blue iris, a pupil and a glint;
// drawn as the left eye (as seen), looking a little toward the nose on the right.
cv::Mat cartoon_eye(const DrawContext&) {
  cv::Mat eye = transparent(200, 200);
  const cv::Point c(100, 100);
  cv::ellipse(eye, c, {98, 62}, 0, 0, 360, cv::Scalar(30, 30, 30, 255), -1, cv::LINE_AA);
  cv::ellipse(eye, c, {92, 56}, 0, 0, 360, cv::Scalar(250, 250, 250, 255), -1, cv::LINE_AA);
  cv::circle(eye, c + cv::Point(12, 0), 44, cv::Scalar(200, 120, 40, 255), -1, cv::LINE_AA);
  cv::circle(eye, c + cv::Point(12, 0), 22, cv::Scalar(20, 20, 20, 255), -1, cv::LINE_AA);
  cv::circle(eye, c + cv::Point(26, -16), 10, cv::Scalar(255, 255, 255, 255), -1, cv::LINE_AA);
  // Lashes along the top.
  for (int k = -3; k <= 3; ++k) {
    const double a = CV_PI / 2 + k * 0.32;
    const cv::Point from(c.x + static_cast<int>(92 * std::cos(a)),
                         c.y - static_cast<int>(56 * std::sin(a)));
    const cv::Point to(c.x + static_cast<int>(112 * std::cos(a)),
                       c.y - static_cast<int>(84 * std::sin(a)));
    cv::line(eye, from, to, cv::Scalar(30, 30, 30, 255), 6, cv::LINE_AA);
  }
  return eye;
}

// Lips, 240 x 110, corner to corner and top to bottom.
cv::Mat lips(const DrawContext&) {
  cv::Mat out = transparent(240, 110);
  std::vector<cv::Point> upper, lower;
  for (int i = 0; i <= 40; ++i) {
    const double t = i / 40.0;
    const double x = 4 + 232 * t;
    // Full lips reaching the picture's top and bottom, with the small dip of the bow in the
    // middle of the upper one.
    const double dip = 10 * std::exp(-std::pow((t - 0.5) / 0.07, 2));
    const double up = 55 - 50 * std::pow(std::sin(CV_PI * t), 0.6) + dip;
    const double down = 55 + 52 * std::pow(std::sin(CV_PI * t), 0.7);
    upper.emplace_back(static_cast<int>(x), static_cast<int>(up));
    lower.emplace_back(static_cast<int>(x), static_cast<int>(down));
  }
  std::vector<cv::Point> outline = upper;
  outline.insert(outline.end(), lower.rbegin(), lower.rend());
  cv::fillPoly(out, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(60, 30, 210, 255),
               cv::LINE_AA);
  cv::line(out, {10, 55}, {230, 55}, cv::Scalar(40, 10, 120, 255), 4, cv::LINE_AA);
  cv::ellipse(out, {150, 78}, {28, 9}, -8, 0, 360, cv::Scalar(170, 150, 255, 200), -1, cv::LINE_AA);
  return out;
}

// A red clown nose, 160 x 160, with a highlight.
cv::Mat clown_nose(const DrawContext&) {
  cv::Mat out = transparent(160, 160);
  for (int r = 76; r > 0; --r) {
    const double t = r / 76.0;
    cv::circle(out, {80 - static_cast<int>(14 * (1 - t)), 80 - static_cast<int>(14 * (1 - t))}, r,
               cv::Scalar(30 + 60 * (1 - t), 30 + 60 * (1 - t), 170 + 85 * (1 - t), 255), -1,
               cv::LINE_AA);
  }
  cv::ellipse(out, {58, 52}, {16, 10}, -35, 0, 360, cv::Scalar(240, 240, 255, 230), -1,
              cv::LINE_AA);
  return out;
}

// A soft pink blush, 200 x 200, fading to its edge.
cv::Mat blush(const DrawContext&) {
  cv::Mat out(200, 200, CV_8UC4);
  out.forEach<cv::Vec4b>([](cv::Vec4b& p, const int* at) {
    const double d = std::hypot(at[1] - 99.5, at[0] - 99.5) / 100;
    p = cv::Vec4b(150, 120, 255, cv::saturate_cast<uchar>(170 * std::max(0.0, 1 - d * d)));
  });
  return out;
}

// A gold star, 160 x 160.
cv::Mat star(const DrawContext&) {
  cv::Mat out = transparent(160, 160);
  std::vector<cv::Point> corners;
  for (int k = 0; k < 10; ++k) {
    const double a = -CV_PI / 2 + k * CV_PI / 5;
    const double r = k % 2 == 0 ? 76 : 32;
    corners.emplace_back(80 + static_cast<int>(r * std::cos(a)),
                         84 + static_cast<int>(r * std::sin(a)));
  }
  cv::fillPoly(out, std::vector<std::vector<cv::Point>>{corners}, cv::Scalar(40, 190, 250, 255),
               cv::LINE_AA);
  cv::polylines(out, std::vector<std::vector<cv::Point>>{corners}, true,
                cv::Scalar(20, 110, 170, 255), 3, cv::LINE_AA);
  return out;
}

}  // namespace

void add_face_drawings(Drawings& drawings) {
  drawings.add("sticker_eye", cartoon_eye);
  drawings.add("sticker_lips", lips);
  drawings.add("sticker_nose", clown_nose);
  drawings.add("sticker_blush", blush);
  drawings.add("sticker_star", star);
}

}  // namespace host
