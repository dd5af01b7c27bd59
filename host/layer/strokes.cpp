/*
 * Carries out the layer's level, edge, morphology, value and stroke operations with functions from
 * host::pixels. A method reads its pictures by handle, passes its numbers through finite, computes
 * a result and puts it under the destination handle. When a picture is a tile of a larger one,
 * figures that hold for the whole, such as a peak or a value range, come from measure_whole,
 * summary_of_whole or whole_of, so that neighbouring tiles agree. The stroke painters get these
 * figures in a PieceOf, which piece_of starts and some methods extend.
 */
#include "host/layer/strokes.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "host/pixels/edges.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/levels.hpp"
#include "host/pixels/morphology.hpp"
#include "host/pixels/strokes/brush.hpp"
#include "host/pixels/strokes/flow.hpp"
#include "host/pixels/strokes/paintings.hpp"
#include "host/pixels/values.hpp"

namespace host {

using efx::Handle;

void CvLevels::dither(Handle src, Handle dst, double level) {
  put(dst, pixels::diffused(read(src), finite(level, "a dithering level")));
}

void CvLevels::quantize(Handle src, Handle dst, double n) {
  // Clamped as a double before the cast, so a huge count cannot overflow the int. The cast drops
  // the fraction: 7.9 gives 7 colours, 0 gives 1 and 1000 gives 256.
  const double count = std::clamp(finite(n, "a number of colours"), 1.0, 256.0);
  put(dst, pixels::quantized(read(src), static_cast<int>(count)));
}

void CvEdges::gradient_norm(Handle src, Handle dst, double blur, double scale) {
  // The blur is capped from above alone: 800 becomes 500, while a value below 500 goes on as it
  // came.
  put(dst, pixels::edge_strength(read(src), std::min(finite(blur, "a blur"), 500.0),
                                 finite(scale, "a scale")));
}

void CvEdges::strong_sobel(Handle src, Handle dst) {
  put(dst, pixels::channel_edges(read(src)));
}

void CvEdges::emboss(Handle src, Handle dst, double amount) {
  put(dst, pixels::embossed(read(src), finite(amount, "an emboss amount")));
}

void CvEdges::sharpen(Handle img, double amount, int shock) {
  const double a = finite(amount, "a sharpening amount");
  // Exactly 1 selects the shock variant; 2 or -1 sharpens plainly.
  const bool shocked = shock == 1;
  const cv::Mat& source = read(img);
  // Outside a tile the picture is its own whole, so sharpened gets no peak from here.
  if (!place_of(source).in_tile) {
    put(img, pixels::sharpened(source, a, shocked));
    return;
  }
  // In a tile, the largest magnitude that the sharpening is scaled by is the whole picture's.
  const double peak = measure_whole(
      source, whole_key("sharpening peak", {double(shocked)}),
      [shocked](const cv::Mat& whole) { return pixels::sharpening_peak(whole, shocked); });
  // The key holds the amount, the shock flag and the peak, which is all that the lambda captures.
  // A value left out would give two different sharpenings the same key.
  put(img, near_step(source, whole_key("sharpen", {a, double(shocked), peak}),
                     [a, shocked, peak](const cv::Mat& picture) {
                       return pixels::sharpened(picture, a, shocked, peak);
                     }));
}

namespace {

// Shared by dilation and erosion, which differ in the last flag alone. The tool's number indexes
// kShapes, so the table's order has to follow the order of efx::Tool; the remainder folds larger
// numbers back, as 4 to index 1, the cross.
cv::Mat morphology(const cv::Mat& src, efx::Tool shape, double size, bool dilate) {
  static constexpr pixels::ToolShape kShapes[] = {
      pixels::ToolShape::square, pixels::ToolShape::cross, pixels::ToolShape::disc};
  // Clamped first and rounded after, so the radius lies in 0..50: 2.5 gives 3, since lround takes
  // halves away from zero, -4 gives 0 and 80 gives 50.
  const int radius = static_cast<int>(std::lround(std::clamp(size, 0.0, 50.0)));
  return pixels::morphology(src, kShapes[static_cast<int>(shape) % 3], radius, dilate);
}

}  // namespace

void CvMorphology::dilation(Handle src, Handle dst, efx::Tool shape, double size) {
  put(dst, morphology(read(src), shape, finite(size, "a tool size"), true));
}

void CvMorphology::erosion(Handle src, Handle dst, efx::Tool shape, double size) {
  put(dst, morphology(read(src), shape, finite(size, "a tool size"), false));
}

namespace {

// `op` on every value but alpha.
template <class Op>
cv::Mat on_values(const cv::Mat& src, const Op& op) {
  // With one or three channels there is no alpha to protect, so `op` gets the picture as it is.
  if (src.channels() != 4) {
    return op(src);
  }
  std::vector<cv::Mat> planes;
  cv::split(src, planes);
  cv::Mat colour;
  cv::merge(std::vector<cv::Mat>{planes[0], planes[1], planes[2]}, colour);
  // `op` has to return three channels of the same size and depth: the split then overwrites planes
  // 0 to 2 and leaves planes[3], the alpha, for the merge, which needs planes that match.
  colour = op(colour);
  cv::split(colour, planes.data());
  cv::Mat out;
  cv::merge(planes, out);
  return out;
}

// `op` of every value but alpha with `value`.
template <class Op>
cv::Mat with_value(const cv::Mat& src, double value, const Op& op) {
  // Scalar::all fills every entry. A scalar built from one number would hold it for the first
  // channel and zero for the others.
  return on_values(src, [&](const cv::Mat& m) {
    cv::Mat out;
    op(m, cv::Scalar::all(value), out);
    return out;
  });
}

double channel_mean(const cv::Mat& img, int channel) {
  // Channels are in OpenCV's order, so meanb asks for 0, meang for 1 and meanr for 2. The mean is
  // taken on 8-bit values and lies in 0..255 whatever the depth of the source.
  return cv::mean(pixels::as_kind(img, 3, CV_8U))[channel];
}

}  // namespace

// The destination comes last here, while max_f and min_f take it second. On 8-bit pictures cv::add
// saturates: 250 plus 10 gives 255.
void CvValues::add_f(Handle img, double value, Handle dst) {
  put(dst,
      with_value(read(img), finite(value, "a value"),
                 [](const cv::Mat& m, const cv::Scalar& v, cv::Mat& out) { cv::add(m, v, out); }));
}

// Sets a floor: with a value of 30, a 12 becomes 30 and a 200 stays.
void CvValues::max_f(Handle img, Handle dst, double value) {
  put(dst,
      with_value(read(img), finite(value, "a value"),
                 [](const cv::Mat& m, const cv::Scalar& v, cv::Mat& out) { cv::max(m, v, out); }));
}

// Sets a ceiling: with a value of 30, a 200 becomes 30 and a 12 stays.
void CvValues::min_f(Handle img, Handle dst, double value) {
  put(dst,
      with_value(read(img), finite(value, "a value"),
                 [](const cv::Mat& m, const cv::Scalar& v, cv::Mat& out) { cv::min(m, v, out); }));
}

void CvValues::normalize_char(Handle src, Handle dst) {
  const cv::Mat& source = read(src);
  // Made 8-bit before the range is taken, so that the range and the stretching count in the same
  // levels.
  const cv::Mat picture = pixels::as_kind(source, source.channels(), CV_8U);
  if (!place_of(source).in_tile) {
    put(dst, pixels::stretched(picture));
    return;
  }
  // In a tile, the range is the whole picture's, so that every tile is stretched alike.
  auto range_end = [&](bool most) {
    // The two ends have keys of their own, since one key stands for one number. The range is
    // measured on the 8-bit form of the whole picture, as `picture` is 8-bit too.
    return measure_whole(source, most ? "largest value" : "least value", [&](const cv::Mat& whole) {
      double lo = 0, hi = 0;
      // minMaxLoc is meant for a single channel. reshape(1) lays the channels side by side as
      // columns without copying, which gives one common range for all of them, alpha included.
      cv::minMaxLoc(pixels::as_kind(whole, whole.channels(), CV_8U).reshape(1), &lo, &hi);
      return most ? hi : lo;
    });
  };
  put(dst, pixels::stretched(picture, range_end(false), range_end(true)));
}

void CvValues::apply_lut(Handle src, Handle dst, Handle lut) {
  const cv::Mat& source = read(src);
  // Brought back to the channels and depth of the source, so the kind of the table does not decide
  // the kind of the result.
  put(dst,
      pixels::as_kind(pixels::looked_up(source, read(lut)), source.channels(), source.depth()));
}

double CvValues::meanb(Handle img) {
  return channel_mean(read(img), 0);
}
double CvValues::meang(Handle img) {
  return channel_mean(read(img), 1);
}
double CvValues::meanr(Handle img) {
  return channel_mean(read(img), 2);
}

namespace {

// The order counts: preset_tip uses one index both here and as a BrushKind. Index 2 looks for
// bristle.png and otherwise draws BrushKind number 2.
constexpr const char* kPresetNames[] = {"round", "flat", "bristle", "dry", "chalk", "knife"};

// The preset's tip: a brush picture from the host's folder when there is one, else drawn.
cv::Mat preset_tip(const efx::ImpressionistSettings& settings) {
  const auto index = static_cast<std::size_t>(settings.preset);
  if (!settings.path.empty()) {
    const std::filesystem::path file =
        std::filesystem::path(settings.path) / (std::string(kPresetNames[index]) + ".png");
    std::error_code error;
    // The overload with an error code gives false for a missing folder or a denied path instead of
    // throwing, so the drawn tip is used then.
    if (std::filesystem::is_regular_file(file, error)) {
      // IMREAD_UNCHANGED keeps an alpha channel and the file's depth. imread returns an empty
      // picture for a file it cannot decode, and that case falls through to the drawn tip as well.
      const cv::Mat picture = cv::imread(file.string(), cv::IMREAD_UNCHANGED);
      if (!picture.empty()) {
        return pixels::brush_from_picture(picture);
      }
    }
  }
  return pixels::brush_tip(static_cast<pixels::BrushKind>(index));
}

}  // namespace

pixels::PieceOf CvStrokes::piece_of(const cv::Mat& picture, bool edges) {
  const Place place = place_of(picture);
  pixels::PieceOf piece;
  piece.place = {place.origin, place.picture};
  // Outside a tile the peaks keep the defaults of PieceOf; the place is filled in either case.
  if (place.in_tile) {
    // The peaks that scale the flow and the edges are the whole picture's.
    piece.flow_peak = measure_whole(picture, "flow peak",
                                    [](const cv::Mat& whole) { return pixels::flow_peak(whole); });
    // Measured on request alone: strokes asks for the edge peak, while impressionist, flow and
    // morph do not.
    if (edges) {
      piece.edge_peak = measure_whole(
          picture, "edge peak", [](const cv::Mat& whole) { return pixels::edge_peak(whole); });
    }
  }
  return piece;
}

void CvStrokes::impressionist(Handle src, Handle dst, const efx::ImpressionistSettings& settings) {
  // The settings arrive const, so the checked size and density go into a copy, and the calls below
  // use that copy.
  efx::ImpressionistSettings checked = settings;
  checked.size = finite(settings.size, "a stroke size");
  checked.density = finite(settings.density, "a stroke density");
  const cv::Mat& picture = read(src);
  pixels::PieceOf piece = piece_of(picture, false);
  // The stroke size is part of the peak's key because the detail is measured at that size: sizes 8
  // and 12 need separate peaks.
  if (place_of(picture).in_tile) {
    // In a tile: the detail that shortens dabs is weighed against the whole picture's.
    piece.detail_peak = measure_whole(
        picture, "dab detail " + std::to_string(checked.size),
        [&](const cv::Mat& whole) { return pixels::dab_detail_peak(whole, checked.size); });
  }
  put(dst, pixels::dabs(picture, preset_tip(checked), checked, piece));
}

void CvStrokes::strokes(Handle src, Handle dst, const efx::HairSettings& settings) {
  // finite is called here for its check; its result is dropped and the settings go on unchanged.
  for (const double v : {settings.spacing, settings.max_curviness, settings.sensitivity,
                         settings.max_fill, settings.max_end, settings.max_gap}) {
    finite(v, "a stroke setting");
  }
  const cv::Mat& picture = read(src);
  pixels::PieceOf piece = piece_of(picture, true);
  const cv::Mat* whole = whole_of(picture);
  // Without a whole picture there is nothing around `picture` to grow hairs from, so it is painted
  // by itself.
  if (whole == nullptr) {
    put(dst, pixels::pen_hairs(picture, settings, piece));
    return;
  }
  // Hairs are longer than a tile's overlap: the tile grows those whose seeds lie around it too,
  // on the whole picture there, and along the whole picture's flow.
  piece.working_flow = summary_of_whole(picture, "working flow",
                                        [](const cv::Mat& of) { return pixels::working_flow(of); });
  // The margin is half the longest end, one spacing and 3 pixels more, with both settings clamped
  // first. For a max_end of 40 and a spacing of 6 it is 20 + 6 + 3 = 29 pixels; the clamps keep it
  // within 5..253.
  const int margin = int(std::ceil(std::clamp(settings.max_end, 2.0, 400.0) / 2 +
                                   std::clamp(settings.spacing, 1.0, 50.0) + 3));
  // The tile in coordinates of the whole picture. It has to be taken before piece.place.origin is
  // overwritten below.
  const cv::Rect tile(piece.place.origin, picture.size());
  // Grown on all sides, then cut to the whole picture. With a margin of 29, a 256 x 256 tile at
  // (0, 256) of a 1024 x 1024 picture gives an area at (0, 227), 285 wide and 314 high.
  const cv::Rect area = cv::Rect(tile.tl() - cv::Point(margin, margin),
                                 tile.size() + cv::Size(2 * margin, 2 * margin)) &
                        cv::Rect(cv::Point(), whole->size());
  // From here the piece describes the grown area, and `shown` is the tile in that area's
  // coordinates: in the example above, 256 x 256 at (0, 29).
  piece.place.origin = area.tl();
  piece.shown = tile - area.tl();
  // The area is a view into the whole picture, so no pixels are copied for it.
  put(dst, pixels::pen_hairs((*whole)(area), settings, piece));
}

void CvStrokes::sbr(Handle src, Handle canvas, const std::array<Handle, 3>& sprites,
                    const std::array<Handle, 3>& highlights,
                    const efx::SpriteStrokeSettings& settings) {
  std::array<cv::Mat, 3> tips, lights;
  for (std::size_t i = 0; i < 3; ++i) {
    tips[i] = read(sprites[i]);
    lights[i] = read(highlights[i]);
  }
  const cv::Mat& target = read(canvas);
  // sprite_strokes paints in place, so it gets pixels of its own and the canvas changes with put
  // alone. The source is fitted to the canvas, never the canvas to the source.
  cv::Mat painted = pixels::as_kind(target, 3, CV_8U).clone();
  pixels::sprite_strokes(pixels::fitted(read(src), painted.size()), painted, tips, lights,
                         settings);
  // Painting is done in three 8-bit channels; this restores the canvas's own channel count and
  // depth.
  put(canvas, pixels::as_kind(painted, target.channels(), target.depth()));
}

void CvStrokes::bwsbr(Handle src, Handle dst, Handle sprite, double threshold, double density) {
  const cv::Mat& target = read(dst);
  // Hatching goes over what `dst` already holds, in one 8-bit channel. Unlike in sbr and morph,
  // the paper is handed to put in that form, without conversion back.
  cv::Mat paper = pixels::as_kind(target, 1, CV_8U).clone();
  pixels::hatching(pixels::fitted(read(src), paper.size()), paper, read(sprite),
                   finite(threshold, "a threshold"), finite(density, "a density"));
  put(dst, paper);
}

void CvStrokes::flow(Handle src, Handle dst) {
  const cv::Mat& picture = read(src);
  put(dst, pixels::flowing_paint(picture, piece_of(picture, false)));
}

void CvStrokes::morph(Handle src, Handle dst, Handle texture) {
  const cv::Mat& target = read(dst);
  cv::Mat canvas = pixels::as_kind(target, 3, CV_8U).clone();
  const cv::Mat picture = pixels::fitted(read(src), canvas.size());
  pixels::PieceOf piece = piece_of(picture, false);
  // whole_of may give null, as strokes allows for, and piece.whole is null then; the working flow
  // is asked for in either case.
  piece.whole = whole_of(picture);
  // The same name and the same function as in strokes. A name has to stand for one computation, so
  // change both places together.
  piece.working_flow = summary_of_whole(
      picture, "working flow", [](const cv::Mat& whole) { return pixels::working_flow(whole); });
  pixels::texture_strokes(picture, canvas, pixels::brush_from_picture(read(texture)), piece);
  put(dst, pixels::as_kind(canvas, target.channels(), target.depth()));
}

}  // namespace host
