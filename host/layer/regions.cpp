/*
 * Makes looks from a picture's segmented regions, and patterns of packed shapes or stitched
 * patches. Most methods check their numbers, build a key from everything the look depends on, and
 * pass both key and a drawing function to `through_whole`, or to `drawn_through_whole` where the
 * look goes over the destination's content. The drawing function then receives the picture to work
 * on as an argument and must use that one, not `src`. `txt_synth` takes another path: it works on
 * its canvas directly and is told where that lies in the picture.
 */
#include "host/layer/regions.hpp"

#include "host/pixels/kinds.hpp"
#include "host/pixels/patterns.hpp"
#include "host/pixels/segmentation/region_looks.hpp"

namespace host {

using efx::Handle;

namespace {

// Callers use the returned copy for the key and for the drawing alike, so the two cannot disagree
// about the segmentation.
efx::Segmentation checked(const efx::Segmentation& s) {
  return {finite(s.sigma_value, "a sigma_value"), finite(s.k, "a k"),
          finite(s.min_size, "a min_size")};
}

// Blue comes first, the channel order of OpenCV pictures. Plain doubles let the channels go into a
// key as well as into the drawing.
cv::Vec3d vec(efx::Colour c) {
  return {finite(c.b, "a colour"), finite(c.g, "a colour"), finite(c.r, "a colour")};
}

}  // namespace

// Each look below is made from the whole picture's regions: in a tile too, where the look is
// made once from the whole picture and cut to the tile.

void CvRegions::txt_draw(Handle src, Handle dst, const efx::Segmentation& segmentation,
                         double polydist) {
  const efx::Segmentation seg = checked(segmentation);
  const double tolerance = finite(polydist, "polydist");
  // Each number the drawing uses is also in the key. One left out would let a look made with
  // another value of it pass for this one.
  put(dst,
      through_whole(
          read(src), whole_key("txt_draw", {seg.sigma_value, seg.k, seg.min_size, tolerance}),
          [&](const cv::Mat& picture) { return pixels::region_drawing(picture, seg, tolerance); }));
}

void CvRegions::txt_liquify(Handle src, Handle dst, Handle txt,
                            const efx::Segmentation& segmentation, double polydist) {
  const efx::Segmentation seg = checked(segmentation);
  const double tolerance = finite(polydist, "polydist");
  const cv::Mat& texture = read(txt);
  // The numbers are those of `txt_draw`, so the operation's name keeps the two looks apart. The
  // texture's handle is in the key because the look depends on that picture too.
  put(dst, through_whole(
               read(src),
               whole_key("txt_liquify", {seg.sigma_value, seg.k, seg.min_size, tolerance}, {txt}),
               [&](const cv::Mat& picture) {
                 return pixels::region_inlay(picture, texture, seg, tolerance);
               }));
}

// Shared by the two circle looks, which differ only in the operation's name. A setting added to
// `ContourCircles` that alters the drawing must be added here as well, or looks that differ in it
// would share a key. Callers put the checked segmentation into `s` first.
std::string CvRegions::circles_key(std::string_view operation, const efx::ContourCircles& s,
                                   Handle txt, Handle txt_mask) const {
  return whole_key(operation,
                   {s.min_height, s.max_height, s.min_width, s.max_width, s.min_distance,
                    s.max_distance, s.max_overlap, s.dilate_tile, s.max_depth,
                    s.segmentation.sigma_value, s.segmentation.k, s.segmentation.min_size,
                    s.border_poly, s.border_thickness, s.border_blur, s.fill, s.min_tile_size},
                   {txt, txt_mask});
}

void CvRegions::cont_circ(Handle src, Handle dst, Handle txt, Handle txt_mask,
                          const efx::ContourCircles& settings) {
  efx::ContourCircles s = settings;
  s.segmentation = checked(settings.segmentation);
  const cv::Mat& texture = read(txt);
  const cv::Mat& mask = read(txt_mask);
  // The destination's size decides, not the source's: with a source of 400 by 300 and a
  // destination of 200 by 200, the regions are made at 200 by 200.
  const cv::Mat source = pixels::fitted(read(src), read(dst).size());
  put(dst, through_whole(
               source, circles_key("cont_circ", s, txt, txt_mask), [&](const cv::Mat& picture) {
                 // The empty matrix stands in the canvas's place: this look does not use the
                 // destination's content, unlike `cont_circ2_prev`.
                 return pixels::region_circles(picture, cv::Mat(), texture, mask, s, false);
               }));
}

void CvRegions::cont_circ2_prev(Handle src, Handle dst, Handle txt, Handle txt_mask,
                                const efx::ContourCircles& settings, int outline_only) {
  efx::ContourCircles s = settings;
  s.segmentation = checked(settings.segmentation);
  const cv::Mat& texture = read(txt);
  const cv::Mat& mask = read(txt_mask);
  const cv::Mat& target = read(dst);
  // Only 1 asks for outlines; 0, 2 or -1 give the full look. The choice enters the key through the
  // operation's name, as `circles_key` has no number for it.
  const bool outlines = outline_only == 1;
  const std::string key =
      circles_key(outlines ? "cont_circ2_prev outlines" : "cont_circ2_prev", s, txt, txt_mask);
  // The look is drawn over the old destination, so the function gets a canvas to change besides
  // the picture to segment. The source is fitted first so that both have one size.
  put(dst, drawn_through_whole(pixels::fitted(read(src), target.size()), target, key,
                               [&](const cv::Mat& picture, cv::Mat& canvas) {
                                 const cv::Mat out = pixels::region_circles(
                                     picture, canvas, texture, mask, s, outlines);
                                 // The result is brought back to the canvas's own channels and
                                 // depth, so that drawing does not change the kind of picture the
                                 // canvas is.
                                 canvas = pixels::as_kind(out, canvas.channels(), canvas.depth());
                               }));
}

void CvRegions::fitpoly(Handle src, Handle dst, double detail,
                        const efx::Segmentation& segmentation, int just_polys, efx::CurveKind kind,
                        double padding) {
  const efx::Segmentation seg = checked(segmentation);
  const double d = finite(detail, "a detail");
  const double gap = finite(padding, "a padding");
  // The key takes a list of doubles, hence the casts of the flag and the curve kind.
  const std::string key = whole_key(
      "fitpoly", {d, seg.sigma_value, seg.k, seg.min_size, double(just_polys), double(kind), gap});
  put(dst, through_whole(read(src), key, [&](const cv::Mat& picture) {
        // The flag is on for exactly 1, as with `outline_only`.
        return pixels::fitted_regions(picture, d, seg, just_polys == 1, kind, gap);
      }));
}

// The common body of `curvecont` and `txtcont`, which pass the drawing function as `look`. The key
// holds the operation's name but not the function, so each `look` needs a name of its own; two
// under one name would be taken for each other.
void CvRegions::lined(std::string_view operation, Handle src, Handle dst, double detail,
                      const efx::Segmentation& segmentation, double thickness, efx::CurveKind kind,
                      LinedLook look) {
  const efx::Segmentation seg = checked(segmentation);
  const double d = finite(detail, "a detail");
  const double line = finite(thickness, "a thickness");
  // The thickness is part of the key although it does not affect the segmentation: what is kept is
  // the finished drawing, not the regions.
  const std::string key =
      whole_key(operation, {d, seg.sigma_value, seg.k, seg.min_size, line, double(kind)});
  put(dst, through_whole(read(src), key, [&](const cv::Mat& picture) {
        return look(picture, d, seg, line, kind);
      }));
}

void CvRegions::curvecont(Handle src, Handle dst, double detail,
                          const efx::Segmentation& segmentation, double thickness,
                          efx::CurveKind kind) {
  lined("curvecont", src, dst, detail, segmentation, thickness, kind, pixels::region_contours);
}

void CvRegions::txtcont(Handle src, Handle dst, double detail,
                        const efx::Segmentation& segmentation, double thickness,
                        efx::CurveKind kind) {
  lined("txtcont", src, dst, detail, segmentation, thickness, kind, pixels::contour_engraving);
}

void CvRegions::cutpoly(Handle src, Handle dst, double detail,
                        const efx::Segmentation& segmentation, efx::CurveKind kind, double shadow,
                        double zoom, efx::Colour first, efx::Colour second) {
  const efx::Segmentation seg = checked(segmentation);
  const double d = finite(detail, "a detail");
  const double offset = finite(shadow, "a shadow");
  const double factor = finite(zoom, "a zoom");
  const cv::Vec3d one = vec(first), two = vec(second);
  // Both colours go in channel by channel, six numbers after the seven for the shape, so the same
  // cut in other colours has its own key.
  const std::string key =
      whole_key("cutpoly", {d, seg.sigma_value, seg.k, seg.min_size, double(kind), offset, factor,
                            one[0], one[1], one[2], two[0], two[1], two[2]});
  put(dst, through_whole(read(src), key, [&](const cv::Mat& picture) {
        return pixels::cut_paper(picture, d, seg, kind, offset, factor, one, two);
      }));
}

// Packs shapes over the destination's content, guided by the source fitted to the destination's
// size.
void CvPatterns::cont_circ2(Handle src, Handle dst, efx::PackedShape shape, double fill,
                            double maxsize, double minsize) {
  const cv::Mat& target = read(dst);
  const double line = finite(fill, "a fill");
  const double big = finite(maxsize, "a maxsize");
  const double small = finite(minsize, "a minsize");
  // The packing fills the whole picture in one order: in a tile too.
  const std::string key = whole_key("cont_circ2", {double(shape), line, big, small});
  put(dst, drawn_through_whole(pixels::fitted(read(src), target.size()), target, key,
                               [&](const cv::Mat& picture, cv::Mat& canvas) {
                                 // The shapes are drawn on an 8-bit copy with three channels,
                                 // whatever kind the canvas has. The clone makes sure the copy has
                                 // its own pixels.
                                 cv::Mat drawn = pixels::as_kind(canvas, 3, CV_8U).clone();
                                 pixels::packed_shapes(picture, drawn, shape, line, big, small);
                                 // Back to the canvas's kind: a canvas of four channels is drawn
                                 // on as three and leaves with four again.
                                 canvas = pixels::as_kind(drawn, canvas.channels(), canvas.depth());
                               }));
}

void CvPatterns::txt_synth(Handle src, Handle dst, double w, double h, double pw, double ph,
                           double fill, double d) {
  const cv::Mat& target = read(dst);
  cv::Mat canvas = pixels::as_kind(target, 3, CV_8U).clone();
  // No whole picture is made here. The canvas's origin and the size of the full picture go to
  // `stitched` instead, so that it can lay its patches by their place in the picture rather than
  // in the tile.
  const Place place = place_of(canvas);
  pixels::stitched(pixels::fitted(read(src), canvas.size()), canvas,
                   {finite(w, "w"), finite(h, "h"), finite(pw, "pw"), finite(ph, "ph"),
                    finite(fill, "a fill"), finite(d, "d")},
                   {place.origin, place.picture});
  // `target` still refers to the stored destination, as nothing has written to it yet, so its
  // channels and depth are the ones to restore.
  put(dst, pixels::as_kind(canvas, target.channels(), target.depth()));
}

}  // namespace host
