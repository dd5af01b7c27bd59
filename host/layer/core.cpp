#include "host/layer/core.hpp"

#include <opencv2/imgproc.hpp>

#include "host/pixels/bands.hpp"
#include "host/pixels/blend.hpp"
#include "host/pixels/kinds.hpp"

namespace host {

using efx::Handle;

bool CvCore::provides(efx::Optional /*op*/) const {
  return true;
}

void CvCore::begin_progress(double fraction) {
  if (progress() != nullptr) {
    progress()->begin(finite(fraction, "a progress fraction"));
  }
}

void CvCore::end_progress() {
  if (progress() != nullptr) {
    progress()->end();
  }
}

void CvCore::begin_tile(const efx::TilePlace& place) {
  open_tile({place.picture, pixel_point(place.origin), pixel_size(place.tile)});
}

void CvCore::end_tile() {
  close_tile();
}

Handle CvCore::load_as(std::string_view slot, int channels) {
  const cv::Mat picture = slots().load(slot);
  return add(pixels::as_kind(picture, channels, CV_8U), true);
}

Handle CvCore::load_image(std::string_view slot) {
  return load_as(slot, 3);
}
Handle CvCore::load_image_alpha(std::string_view slot) {
  return load_as(slot, 4);
}
Handle CvCore::load_image_bw(std::string_view slot) {
  return load_as(slot, 1);
}

void CvCore::save_image(Handle img, std::string_view slot) {
  const cv::Mat& picture = read(img);
  cv::Mat stored;
  if (picture.depth() == CV_8U) {
    stored = picture.clone();
  } else {
    picture.convertTo(stored, CV_MAKETYPE(CV_8U, picture.channels()));
  }
  slots().store(slot, stored);
}

Handle CvCore::create_image(efx::Size size) {
  return add(cv::Mat(pixel_size(size), CV_8UC3, cv::Scalar::all(0)));
}

Handle CvCore::clone_image(Handle img) {
  return add(read(img));
}

void CvCore::del_image(Handle img) {
  release(img);
}

double CvCore::get_w(Handle img) {
  return size_of(img).width;
}
double CvCore::get_h(Handle img) {
  return size_of(img).height;
}

void CvCore::resize(Handle src, Handle dst, efx::Size size) {
  const cv::Mat& source = read(src);
  const cv::Size wanted = pixel_size(size);
  // A float picture enlarged in place is made when it is next used, so that an operation that
  // can read it row by row never holds it whole.
  if (dst == src && source.depth() == CV_32F && wanted != source.size() &&
      wanted.width >= source.cols && wanted.height >= source.rows) {
    put_enlarged(dst, source, wanted);
    return;
  }
  // A loaded picture (a texture) stretched to the open tile's size is stretched over the whole
  // picture, and the tile's part of it taken.
  if (const Place place = place_of(wanted);
      place.in_tile && is_loaded(src) && source.size() != wanted) {
    put(dst, pixels::fitted(source, place.picture)(cv::Rect(place.origin, wanted)).clone());
    return;
  }
  // A picture of the same size shares its pixels until one side writes.
  put(dst, pixels::fitted(source, wanted));
}

void CvCore::trim(Handle src, Handle dst, efx::Rect area) {
  const cv::Mat& source = read(src);
  const cv::Size size = pixel_size({area.w, area.h});
  const cv::Point at = pixel_point({area.x, area.y});
  cv::Mat out(size, source.type(), cv::Scalar::all(0));
  const cv::Rect wanted(at, size);
  const cv::Rect inside = wanted & cv::Rect(0, 0, source.cols, source.rows);
  if (!inside.empty()) {
    source(inside).copyTo(out(inside - at));
  }
  put(dst, out);
}

void CvCore::copyTo(Handle src, Handle dst, efx::Rect from, efx::Point to) {
  Landing landed = landing(src, dst, from, to);
  if (!landed.region.empty()) {
    pixels::like(landed.piece, landed.region).copyTo(landed.region);
  }
}

namespace {

// `m` cut from its top-left corner, or repeated, to the size of the picture that `place` lies in,
// and then the part of it at `place`, `size` pixels large.
cv::Mat cropped_or_repeated_at(const cv::Mat& m, const LayerState::Place& place, cv::Size size) {
  if (!place.in_tile || m.size() == size) {
    return pixels::cropped_or_repeated(m, size);
  }
  if (m.cols >= place.picture.width && m.rows >= place.picture.height) {
    return m(cv::Rect(place.origin, size)).clone();
  }
  // Repeated from the picture's corner: the repeat that starts before the tile's origin.
  const cv::Point phase(place.origin.x % m.cols, place.origin.y % m.rows);
  return pixels::cropped_or_repeated(m, size + cv::Size(phase))(cv::Rect(phase, size)).clone();
}

}  // namespace

void CvCore::blend(Handle top, Handle base, Handle dst, efx::BlendMode mode) {
  const cv::Mat& b = read(base);
  const cv::Mat& t = read(top);
  // The output takes the size of the operand that is also the destination, else the base's. An
  // operand of another size under a tile is read where the tile lies.
  const cv::Mat& sized = dst == top ? t : b;
  const Place place = place_of(sized);
  const cv::Mat base_fit = cropped_or_repeated_at(b, place, sized.size());
  const cv::Mat top_fit = cropped_or_repeated_at(pixels::like(t, base_fit), place, sized.size());
  put(dst, pixels::blend(top_fit, base_fit, mode));
}

void CvCore::blend_mask(Handle a, Handle b, Handle m, Handle dst) {
  const cv::Mat& pa = read(a);
  const cv::Mat& pb = read(b);
  const cv::Mat& pm = read(m);
  const cv::Mat& sized = dst == b ? pb : dst == m ? pm : pa;
  const cv::Mat& kind = dst == b ? pb : pa;
  const cv::Mat fa = pixels::fitted(pixels::like(pa, kind), sized.size());
  const cv::Mat fb = pixels::fitted(pixels::like(pb, kind), sized.size());
  const int mask_channels = pm.channels() == kind.channels() ? pm.channels() : 1;
  const cv::Mat fm = pixels::fitted(pixels::as_kind(pm, mask_channels, pm.depth()), sized.size());
  put(dst, pixels::mix(fa, fb, fm));
}

void CvCore::fill(Handle img, efx::Colour colour) {
  cv::Mat& picture = write(img);
  const double scale = pixels::unit_of(picture) / 255;
  const cv::Scalar value(finite(colour.b, "a colour") * scale, finite(colour.g, "a colour") * scale,
                         finite(colour.r, "a colour") * scale);
  if (picture.channels() == 4) {
    std::vector<cv::Mat> planes;
    cv::split(picture, planes);
    for (int c = 0; c < 3; ++c) {
      planes[c].setTo(value[c]);
    }
    cv::merge(planes, picture);
    return;
  }
  picture.setTo(value);
}

void CvCore::convert_to_float(Handle src, Handle dst, double scale) {
  const double factor = finite(scale, "a scale");
  put(dst, near_step(read(src), whole_key("convert_to_float", {factor}),
                     [factor](const cv::Mat& picture) {
                       return pixels::converted(picture, CV_MAKETYPE(CV_32F, picture.channels()),
                                                factor);
                     }));
}

void CvCore::convert_to_char(Handle src, Handle dst, double scale) {
  const double factor = finite(scale, "a scale");
  put(dst, near_step(
               read(src), whole_key("convert_to_char", {factor}), [factor](const cv::Mat& picture) {
                 return pixels::converted(picture, CV_MAKETYPE(CV_8U, picture.channels()), factor);
               }));
}

void CvCore::convert(Handle src, Handle dst, int channels) {
  const cv::Mat& source = read(src);
  // One to the same kind shares the pixels until either side is written.
  put(dst, pixels::as_kind(source, channels, source.depth()));
}

void CvCore::convert_rgb_to_bw(Handle src, Handle dst) {
  convert(src, dst, 1);
}
void CvCore::convert_bw_to_rgb(Handle src, Handle dst) {
  convert(src, dst, 3);
}
void CvCore::convert_rgb_to_rgba(Handle src, Handle dst) {
  convert(src, dst, 4);
}
void CvCore::convert_rgba_to_rgb(Handle src, Handle dst) {
  convert(src, dst, 3);
}

void CvCore::setTo_channel(Handle dst, Handle src, int dst_ch, int src_ch) {
  const cv::Mat source = read(src);
  cv::Mat& target = write(dst);
  if (src_ch < 0 || src_ch >= source.channels() || dst_ch < 0 || dst_ch >= target.channels()) {
    throw efx::Error("channel " + std::to_string(src_ch) + " into channel " +
                     std::to_string(dst_ch) + " does not exist in these images");
  }
  cv::Mat plane;
  cv::extractChannel(source, plane, src_ch);
  plane = pixels::fitted(plane, target.size());
  if (plane.depth() != target.depth()) {
    plane.convertTo(plane, target.depth());
  }
  cv::insertChannel(plane, target, dst_ch);
}

void CvCore::absdiff(Handle img, double value, Handle dst) {
  const cv::Mat& source = read(img);
  const double v = finite(value, "an absdiff value");
  cv::Scalar scalar = cv::Scalar::all(v);
  if (source.channels() == 4) {
    scalar[3] = 0;
  }
  put(dst, pixels::in_bands(
               source, [&](const cv::Mat& in, cv::Mat& part) { cv::absdiff(in, scalar, part); }));
}

}  // namespace host
