#include "host/layer/reshape.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

#include "host/layer/print.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/reshape/reshape.hpp"

namespace host {

using efx::Handle;

CvReshape::CvReshape() = default;
CvReshape::~CvReshape() = default;

void CvReshape::inpaint(Handle src, Handle mask, Handle dst, double radius) {
  put(dst, pixels::inpainted(read(src), read(mask), finite(radius, "an inpainting radius")));
}

void CvReshape::head_resize(Handle src, Handle dst, std::string_view path,
                            std::string_view cascade_file, efx::HeadBox head, double zoom,
                            double scale) {
  const std::string file = (std::filesystem::path(path) / cascade_file).string();
  auto cached = cascades_.find(file);
  if (cached == cascades_.end()) {
    auto cascade = std::make_unique<cv::CascadeClassifier>();
    if (!std::filesystem::is_regular_file(file) || !cascade->load(file)) {
      throw efx::Error("cannot read the face cascade '" + file + "'");
    }
    cached = cascades_.emplace(file, std::move(cascade)).first;
  }
  const cv::Mat& source = read(src);
  const cv::Rect face = pixels::largest_face(source, *cached->second, finite(scale, "a scale"));
  if (face.empty()) {
    put(dst, source);
    return;
  }
  const cv::Rect2d box(face.x + finite(head.x, "a head box") * face.width,
                       face.y + finite(head.y, "a head box") * face.height,
                       finite(head.w, "a head box") * face.width,
                       finite(head.h, "a head box") * face.height);
  put(dst, pixels::head_scaled(source, box, finite(zoom, "a zoom")));
}

void CvReshape::area_resizer(Handle src, Handle dst, Handle mask, double offx, double offy,
                             double zoom) {
  const cv::Mat& source = read(src);
  const cv::Point2d shift(finite(offx, "an offset") * source.cols,
                          finite(offy, "an offset") * source.rows);
  put(dst, pixels::area_moved(source, read(mask), shift, finite(zoom, "a zoom")));
}

void CvReshape::copyMakeBorder(Handle src, Handle dst, efx::Rect from, efx::Rect to,
                               efx::Borders borders, efx::BorderRule rule) {
  const cv::Mat& source = read(src);
  const cv::Rect piece = pixel_rect(from) & cv::Rect(0, 0, source.cols, source.rows);
  const cv::Rect target = pixel_rect(to);
  if (piece.empty() || target.empty()) {
    write(dst);
    return;
  }
  auto width = [](double w) { return std::max(0, static_cast<int>(std::lround(w))); };
  const int top = width(finite(borders.top, "a border"));
  const int bottom = width(finite(borders.bottom, "a border"));
  const int left = width(finite(borders.left, "a border"));
  const int right = width(finite(borders.right, "a border"));
  static constexpr int kRules[] = {cv::BORDER_REPLICATE, cv::BORDER_REFLECT, cv::BORDER_WRAP};
  const int code = kRules[std::clamp(static_cast<int>(rule) - 1, 0, 2)];
  // The border comes from the piece alone, never from the picture around it.
  cv::Mat bordered;
  cv::copyMakeBorder(source(piece), bordered, top, bottom, left, right, code | cv::BORDER_ISOLATED);
  // Written in place: a photo cut into strips calls this once a strip, and a copy of the whole
  // picture each time would grow with the square of its size. `bordered` is a copy already, so
  // `src` may be `dst`.
  cv::Mat& out = write(dst);
  bordered = pixels::like(bordered, out);
  const cv::Rect fits =
      cv::Rect(target.tl(), bordered.size()) & target & cv::Rect(0, 0, out.cols, out.rows);
  if (!fits.empty()) {
    bordered(cv::Rect(fits.tl() - target.tl(), fits.size())).copyTo(out(fits));
  }
}

void CvReshape::square_to_circle(Handle src, Handle dst, efx::Colour background, double offx,
                                 double offy, double zoom) {
  const cv::Mat& source = read(src);
  const cv::Point2d centre(source.cols * (0.5 + finite(offx, "an offset")),
                           source.rows * (0.5 + finite(offy, "an offset")));
  const double radius =
      std::clamp(finite(zoom, "a zoom"), 0.01, 10.0) * std::min(source.cols, source.rows) / 2;
  put(dst, pixels::square_on_disc(source, centre, radius, scalar_of(background)));
}

void CvReshape::radial_blur(Handle src, Handle dst, double amount, double iterations, double offx,
                            double offy) {
  const cv::Mat& source = read(src);
  // Offsets in half sides from the top-left edge, to the centre of a pixel's coordinates.
  const cv::Point2d centre(source.cols * finite(offx, "an offset") / 2 - 0.5,
                           source.rows * finite(offy, "an offset") / 2 - 0.5);
  put(dst,
      pixels::zoom_blurred(
          source, centre, finite(amount, "a blur amount"),
          static_cast<int>(std::lround(std::clamp(finite(iterations, "iterations"), 1.0, 10.0)))));
}

}  // namespace host
