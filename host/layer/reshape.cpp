#include "host/layer/reshape.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>
#include <string>
#include <vector>

#include "host/layer/print.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/reshape/reshape.hpp"

namespace host {

using efx::Handle;

namespace {

// The place in 0..length of `p` under the border rule `code`. Reflected and wrapped places
// repeat every two lengths, so a border far wider than its piece costs no more than a narrow one.
int within(int p, int length, int code) {
  if (code != cv::BORDER_REPLICATE) {
    const int period = 2 * length;
    p %= period;
    if (p < 0) {
      p += period;
    }
  }
  return cv::borderInterpolate(p, length, code);
}

// Writes into `out` the part of `piece` with its border (by `code`, from the piece alone) that
// starts at `origin`, in the piece's own coordinates: a row of the piece at a time, without
// making the bordered picture.
void bordered_into(const cv::Mat& piece, cv::Mat out, cv::Point origin, int code) {
  const auto bytes = static_cast<std::ptrdiff_t>(piece.elemSize());
  // The run of the output's columns that lies in the piece, copied whole, and the piece's column
  // for each of the others.
  const int first = std::clamp(-origin.x, 0, out.cols);
  const int last = std::clamp(piece.cols - origin.x, first, out.cols);
  std::vector<int> columns(static_cast<std::size_t>(out.cols));
  for (int x = 0; x < out.cols; ++x) {
    columns[static_cast<std::size_t>(x)] = within(origin.x + x, piece.cols, code);
  }
  const auto rows = [&](const cv::Range& range) {
    for (int y = range.start; y < range.end; ++y) {
      const uchar* from = piece.ptr(within(origin.y + y, piece.rows, code));
      uchar* to = out.ptr(y);
      const auto one = [&](int x) {
        std::memcpy(to + x * bytes, from + columns[static_cast<std::size_t>(x)] * bytes,
                    static_cast<std::size_t>(bytes));
      };
      for (int x = 0; x < first; ++x) {
        one(x);
      }
      if (last > first) {
        std::memcpy(to + first * bytes, from + (origin.x + first) * bytes,
                    static_cast<std::size_t>((last - first) * bytes));
      }
      for (int x = last; x < out.cols; ++x) {
        one(x);
      }
    }
  };
  // A tall strip of a picture too large for the caches is mostly waiting on memory: its rows
  // are then copied on several cores at once. Within the caches one core is quicker.
  constexpr int kRowsABand = 256;
  constexpr double kCachedBytes = 16.0 * 1024 * 1024;
  const double spanned = static_cast<double>(out.rows) * static_cast<double>(piece.step[0]);
  if (out.rows >= 2 * kRowsABand && spanned > kCachedBytes) {
    cv::parallel_for_(cv::Range(0, out.rows), rows,
                      std::floor(out.rows / static_cast<double>(kRowsABand)));
  } else {
    rows(cv::Range(0, out.rows));
  }
}

}  // namespace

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
  const cv::Rect whole = [&] {
    const cv::Mat& source = read(src);
    return cv::Rect(0, 0, source.cols, source.rows);
  }();
  const cv::Rect piece = pixel_rect(from) & whole;
  const cv::Rect target = pixel_rect(to);
  if (piece.empty() || target.empty()) {
    write(dst);
    return;
  }
  // A negative border is none.
  auto width = [](double w) {
    return host::whole(std::max(finite(w, "a border"), 0.0), "a border");
  };
  const int top = width(borders.top);
  const int bottom = width(borders.bottom);
  const int left = width(borders.left);
  const int right = width(borders.right);
  static constexpr int kRules[] = {cv::BORDER_REPLICATE, cv::BORDER_REFLECT, cv::BORDER_WRAP};
  const int code = kRules[std::clamp(static_cast<int>(rule) - 1, 0, 2)];
  // Written in place: a photo cut into strips calls this once a strip, and a copy of the whole
  // picture each time would grow with the square of its size.
  cv::Mat& out = write(dst);
  const cv::Mat& source = read(src);
  const cv::Rect fits = cv::Rect(target.tl(), piece.size() + cv::Size(left + right, top + bottom)) &
                        target & cv::Rect(0, 0, out.cols, out.rows);
  if (fits.empty()) {
    return;
  }
  // The border comes from the piece alone, never from the picture around it. A piece of
  // another kind is converted first, and one that lies in the target is copied first.
  cv::Mat from_piece = source(piece);
  if (from_piece.type() != out.type()) {
    from_piece = pixels::like(from_piece, out);
  } else if (!(from_piece.dataend <= out.datastart || out.dataend <= from_piece.datastart)) {
    from_piece = from_piece.clone();
  }
  bordered_into(from_piece, out(fits), fits.tl() - target.tl() - cv::Point(left, top), code);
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
