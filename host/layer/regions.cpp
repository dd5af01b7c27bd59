#include "host/layer/regions.hpp"

#include "host/pixels/kinds.hpp"
#include "host/pixels/patterns.hpp"
#include "host/pixels/segmentation/region_looks.hpp"

namespace host {

using efx::Handle;

namespace {

efx::Segmentation checked(const efx::Segmentation& s) {
  return {finite(s.sigma_value, "a sigma_value"), finite(s.k, "a k"),
          finite(s.min_size, "a min_size")};
}

cv::Vec3d vec(efx::Colour c) {
  return {finite(c.b, "a colour"), finite(c.g, "a colour"), finite(c.r, "a colour")};
}

}  // namespace

void CvRegions::txt_draw(Handle src, Handle dst, const efx::Segmentation& segmentation,
                         double polydist) {
  put(dst, pixels::region_drawing(read(src), checked(segmentation), finite(polydist, "polydist")));
}

void CvRegions::txt_liquify(Handle src, Handle dst, Handle txt,
                            const efx::Segmentation& segmentation, double polydist) {
  put(dst, pixels::region_inlay(read(src), read(txt), checked(segmentation),
                                finite(polydist, "polydist")));
}

void CvRegions::cont_circ(Handle src, Handle dst, Handle txt, Handle txt_mask,
                          const efx::ContourCircles& settings) {
  efx::ContourCircles s = settings;
  s.segmentation = checked(settings.segmentation);
  const cv::Mat& target = read(dst);
  const cv::Mat out = pixels::region_circles(pixels::fitted(read(src), target.size()), cv::Mat(),
                                             read(txt), read(txt_mask), s, false);
  put(dst, out);
}

void CvRegions::cont_circ2_prev(Handle src, Handle dst, Handle txt, Handle txt_mask,
                                const efx::ContourCircles& settings, int outline_only) {
  efx::ContourCircles s = settings;
  s.segmentation = checked(settings.segmentation);
  const cv::Mat& target = read(dst);
  const cv::Mat out = pixels::region_circles(pixels::fitted(read(src), target.size()), target,
                                             read(txt), read(txt_mask), s, outline_only == 1);
  put(dst, pixels::as_kind(out, target.channels(), target.depth()));
}

void CvRegions::fitpoly(Handle src, Handle dst, double detail,
                        const efx::Segmentation& segmentation, int just_polys, efx::CurveKind kind,
                        double padding) {
  put(dst, pixels::fitted_regions(read(src), finite(detail, "a detail"), checked(segmentation),
                                  just_polys == 1, kind, finite(padding, "a padding")));
}

void CvRegions::curvecont(Handle src, Handle dst, double detail,
                          const efx::Segmentation& segmentation, double thickness,
                          efx::CurveKind kind) {
  put(dst, pixels::region_contours(read(src), finite(detail, "a detail"), checked(segmentation),
                                   finite(thickness, "a thickness"), kind));
}

void CvRegions::txtcont(Handle src, Handle dst, double detail,
                        const efx::Segmentation& segmentation, double thickness,
                        efx::CurveKind kind) {
  put(dst, pixels::contour_engraving(read(src), finite(detail, "a detail"), checked(segmentation),
                                     finite(thickness, "a thickness"), kind));
}

void CvRegions::cutpoly(Handle src, Handle dst, double detail,
                        const efx::Segmentation& segmentation, efx::CurveKind kind, double shadow,
                        double zoom, efx::Colour first, efx::Colour second) {
  put(dst, pixels::cut_paper(read(src), finite(detail, "a detail"), checked(segmentation), kind,
                             finite(shadow, "a shadow"), finite(zoom, "a zoom"), vec(first),
                             vec(second)));
}

void CvPatterns::cont_circ2(Handle src, Handle dst, efx::PackedShape shape, double fill,
                            double maxsize, double minsize) {
  const cv::Mat& target = read(dst);
  cv::Mat canvas = pixels::as_kind(target, 3, CV_8U).clone();
  pixels::packed_shapes(pixels::fitted(read(src), canvas.size()), canvas, shape,
                        finite(fill, "a fill"), finite(maxsize, "a maxsize"),
                        finite(minsize, "a minsize"));
  put(dst, pixels::as_kind(canvas, target.channels(), target.depth()));
}

void CvPatterns::txt_synth(Handle src, Handle dst, double w, double h, double pw, double ph,
                           double fill, double d) {
  const cv::Mat& target = read(dst);
  cv::Mat canvas = pixels::as_kind(target, 3, CV_8U).clone();
  const Place place = place_of(canvas);
  pixels::stitched(pixels::fitted(read(src), canvas.size()), canvas,
                   {finite(w, "w"), finite(h, "h"), finite(pw, "pw"), finite(ph, "ph"),
                    finite(fill, "a fill"), finite(d, "d")},
                   {place.origin, place.picture});
  put(dst, pixels::as_kind(canvas, target.channels(), target.depth()));
}

}  // namespace host
