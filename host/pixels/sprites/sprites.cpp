/*
 * Turns pictures into 8-bit sprites with alpha and blends them into a canvas. A stamp is warped
 * into a layer just as large as the part of the canvas it covers, then mixed in pixel by pixel
 * through a view that shares the canvas's memory.
 */
#include "host/pixels/sprites/sprites.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

cv::Mat as_sprite(const cv::Mat& picture) {
  cv::Mat eight;
  // Depths other than 8-bit are taken to run from 0 to 1, so 0.5 becomes 128.
  picture.convertTo(eight, CV_8U, picture.depth() == CV_8U ? 1.0 : 255.0);
  if (eight.channels() == 4) {
    return eight;
  }
  if (eight.channels() == 1) {
    cv::Mat white(eight.size(), CV_8UC1, cv::Scalar(255));
    cv::Mat out;
    cv::merge(std::vector<cv::Mat>{white, white, white, eight}, out);
    return out;
  }
  return as_kind(eight, 4, CV_8U);
}

void stamp(cv::Mat& canvas, const cv::Mat& sprite, const Stamp& how) {
  if (sprite.empty() || canvas.empty() || !(how.scale > 0) || !(how.opacity > 0)) {
    return;
  }
  // The sprite's centre to the stamp's centre, scaled and turned.
  const cv::Point2f centre(static_cast<float>(sprite.cols) / 2,
                           static_cast<float>(sprite.rows) / 2);
  cv::Mat map = cv::getRotationMatrix2D(centre, how.angle, how.scale);
  // The rotation leaves the sprite's centre in place, so this shift alone moves it: a centre at
  // (50, 50) meant for (200, 80) moves by (150, 30).
  map.at<double>(0, 2) += how.centre.x - centre.x;
  map.at<double>(1, 2) += how.centre.y - centre.y;
  // The box it covers on the canvas, clipped.
  std::vector<cv::Point2f> corners{
      {0, 0},
      {static_cast<float>(sprite.cols), 0},
      {0, static_cast<float>(sprite.rows)},
      {static_cast<float>(sprite.cols), static_cast<float>(sprite.rows)}};
  cv::transform(corners, corners, map);
  const cv::Rect box = cv::boundingRect(corners) & cv::Rect(0, 0, canvas.cols, canvas.rows);
  if (box.empty()) {
    return;
  }
  map.at<double>(0, 2) -= box.x;
  map.at<double>(1, 2) -= box.y;
  cv::Mat placed;
  cv::warpAffine(sprite, placed, map, box.size(), how.scale < 1 ? cv::INTER_AREA : cv::INTER_LINEAR,
                 cv::BORDER_CONSTANT, cv::Scalar::all(0));
  const cv::Scalar tint = how.tint.value_or(cv::Scalar::all(255)) / 255.0;
  // Dividing by 255 here lets the alpha byte be used directly: alpha 128 at opacity 0.5 gives a
  // weight of about 0.25, which takes a canvas value of 100 a quarter of the way to 200, to 125.
  const double opacity = std::min(1.0, how.opacity) / 255.0;
  cv::Mat area = canvas(box);
  const int channels = area.channels();
  for (int y = 0; y < box.height; ++y) {
    const cv::Vec4b* from = placed.ptr<cv::Vec4b>(y);
    uchar* to = area.ptr<uchar>(y);
    for (int x = 0; x < box.width; ++x) {
      const double a = from[x][3] * opacity;
      if (a <= 0) {
        continue;
      }
      uchar* px = to + x * channels;
      if (channels == 1) {
        const double grey = 0.114 * from[x][0] * tint[0] + 0.587 * from[x][1] * tint[1] +
                            0.299 * from[x][2] * tint[2];
        px[0] = cv::saturate_cast<uchar>(px[0] + (grey - px[0]) * a);
        continue;
      }
      // Only the three colours are written, so a fourth channel of the canvas stays as it was.
      for (int c = 0; c < 3; ++c) {
        px[c] = cv::saturate_cast<uchar>(px[c] + (from[x][c] * tint[c] - px[c]) * a);
      }
    }
  }
}

}  // namespace host::pixels
