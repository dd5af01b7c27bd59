// Whole looks drawn from regions: flat drawings, textured inlays, circles packed into regions,
// fitted polygons and curves, contour engravings and cut paper.
#pragma once

#include <opencv2/core.hpp>

#include "efx/image_layer/regions.hpp"

namespace host::pixels {

cv::Mat region_drawing(const cv::Mat& src, const efx::Segmentation& seg, double polydist);
cv::Mat region_inlay(const cv::Mat& src, const cv::Mat& texture, const efx::Segmentation& seg,
                     double polydist);
// Circles packed into regions over `base` (8-bit colour of the picture's size; the regions'
// flat colours when empty), each filled with `texture` through `mask`.
cv::Mat region_circles(const cv::Mat& src, const cv::Mat& base, const cv::Mat& texture,
                       const cv::Mat& mask, const efx::ContourCircles& settings, bool outline_only);
cv::Mat fitted_regions(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                       bool just_polys, efx::CurveKind kind, double padding);
cv::Mat region_contours(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                        double thickness, efx::CurveKind kind);
cv::Mat contour_engraving(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                          double thickness, efx::CurveKind kind);
cv::Mat cut_paper(const cv::Mat& src, double detail, const efx::Segmentation& seg,
                  efx::CurveKind kind, double shadow, double zoom, const cv::Vec3d& first,
                  const cv::Vec3d& second);

}  // namespace host::pixels
