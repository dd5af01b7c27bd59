/*
 * Carries out the colour operations on pictures named by handles. Most methods follow one path:
 * read the sources, check the numbers with finite, compute a new picture and put it under the
 * destination handle. multiply_f_channel and brightness_contrast instead change a writable picture
 * directly. Channel numbers are checked before a plane is indexed.
 */
#include "host/layer/colour.hpp"

#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "host/pixels/colour.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/values.hpp"

namespace host {

using efx::Handle;

namespace {

void check_channel(const cv::Mat& img, int channel) {
  if (channel < 0 || channel >= img.channels()) {
    throw efx::Error("channel " + std::to_string(channel) + " does not exist in a picture of " +
                     std::to_string(img.channels()) + " channels");
  }
}

// `img` with `change` applied to one channel.
template <class Change>
cv::Mat with_channel(const cv::Mat& img, int channel, const Change& change) {
  check_channel(img, channel);
  std::vector<cv::Mat> planes;
  cv::split(img, planes);
  // The plane is passed by reference, so whatever `change` leaves in it is what gets merged back.
  change(planes[static_cast<std::size_t>(channel)]);
  cv::Mat out;
  cv::merge(planes, out);
  return out;
}

}  // namespace

void CvColour::change_color_mode(Handle src, Handle dst, int code) {
  switch (code) {
    case cv::COLOR_BGR2HSV:
    case cv::COLOR_HSV2BGR:
    case cv::COLOR_BGR2Lab:
    case cv::COLOR_Lab2BGR:
    case cv::COLOR_BGR2YCrCb:
    case cv::COLOR_YCrCb2BGR:
      break;
    default:
      throw efx::Error("colour mode " + std::to_string(code) +
                       " is not one of 40, 54 (HSV), 44, 56 (Lab), 36, 38 (YCrCb)");
  }
  // These conversions need three channels, so the picture is brought to three first, at its own
  // depth.
  const cv::Mat colour = pixels::as_kind(read(src), 3, read(src).depth());
  cv::Mat out;
  cv::cvtColor(colour, out, code);
  put(dst, out);
}

void CvColour::multiply_f_channel(Handle img, int channel, double factor, Handle dst) {
  const double f = finite(factor, "a channel factor");
  // Checked on the source before write_from is called, so a bad channel throws before the
  // destination is asked for.
  check_channel(read(img), channel);
  pixels::multiply_channel(write_from(img, dst), channel, f);
}

void CvColour::add_f_channel(Handle img, int channel, double value, Handle dst) {
  const double v = finite(value, "a channel value");
  const cv::Mat& source = read(img);
  // Nothing records a picture's colour space, so channel 0 of any 8-bit three-channel picture is
  // treated as hue, a BGR one's blue included.
  const bool hue = source.depth() == CV_8U && source.channels() == 3 && channel == 0;
  put(dst, with_channel(source, channel, [&](cv::Mat& plane) {
        if (hue) {
          // 8-bit hue runs 0..180 and turns round.
          cv::Mat wide;
          // Widened first, since 8-bit arithmetic would clip at 0 and 255 before the wrap.
          plane.convertTo(wide, CV_32S);
          const int shift = static_cast<int>(std::lround(v));
          // The second modulo handles negative sums: hue 10 with shift -30 gives -20, then 160;
          // hue 170 with shift 20 gives 10.
          wide.forEach<int>([&](int& h, const int*) { h = ((h + shift) % 180 + 180) % 180; });
          wide.convertTo(plane, CV_8U);
        } else {
          // Other channels saturate at the limits of their depth: 250 plus 10 is 255 in 8 bits.
          plane.convertTo(plane, -1, 1, v);
        }
      }));
}

void CvColour::add(Handle a, Handle b, Handle dst) {
  const cv::Mat first = read(a);
  // The first picture sets the kind and size of the result; the second is converted and then
  // fitted to it.
  const cv::Mat second = pixels::fitted(pixels::like(read(b), first), first.size());
  cv::Mat out;
  cv::add(first, second, out);
  put(dst, out);
}

void CvColour::bright_contr_gamma(Handle src, Handle dst, double brightness, double contrast,
                                  double gamma) {
  put(dst, pixels::bright_contrast_gamma(read(src), finite(brightness, "a brightness"),
                                         finite(contrast, "a contrast"), finite(gamma, "a gamma")));
}

void CvColour::brightness_contrast(Handle img, double contrast, double brightness) {
  cv::Mat& target = write(img);
  // Contrast multiplies before brightness is added: 100 at contrast 1.5 and brightness 20 becomes
  // 170. The depth is kept and results saturate.
  target.convertTo(target, -1, finite(contrast, "a contrast"), finite(brightness, "a brightness"));
}

void CvColour::clut_correct(Handle img, Handle clut, Handle dst) {
  const cv::Mat& table = read(clut);
  if (pixels::hald_level(table.size()) == 0) {
    throw efx::Error("a colour table of " + std::to_string(table.cols) + " x " +
                     std::to_string(table.rows) +
                     " is not a Hald table (a square of side L^3, such as 512 x 512)");
  }
  put(dst, pixels::hald_lookup(read(img), table));
}

void CvColour::equalize(Handle src, Handle dst) {
  put(dst, pixels::equalised(read(src)));
}

void CvColour::hist_match(Handle a, Handle b, Handle dst) {
  put(dst, pixels::histogram_matched(read(a), read(b)));
}

void CvColour::copy_channel_char(Handle src, Handle dst, int src_ch, int dst_ch) {
  // The order turns round here: setTo_channel takes the destination first, both for the handles
  // and for the channels.
  setTo_channel(dst, src, dst_ch, src_ch);
}

}  // namespace host
