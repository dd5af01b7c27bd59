// Reshaping: inpainting, a head or an area resized in place, strips with borders, the
// square-to-disc map and the radial blur.
#pragma once

#include <opencv2/core.hpp>
#include <opencv2/objdetect.hpp>

namespace host::pixels {

// The area where `mask` is above half filled in from around it (Telea), `radius` pixels.
// 8-bit colour.
cv::Mat inpainted(const cv::Mat& src, const cv::Mat& mask, double radius);

// `start` (8-bit colour, a first guess of the fill) with the hole where `hole` is 255 filled by
// patches of `picture` (8-bit colour) from outside it, at a working size of a few hundred
// pixels, enlarged. `start` comes back when no patch fits outside the hole.
cv::Mat patch_filled(const cv::Mat& picture, const cv::Mat& hole, const cv::Mat& start);

// `mask` (0 or 255, 8-bit) dilated by `kernel` about its centre, the bytes of `cv::dilate`, at a
// cost that grows with the kernel's height alone where each of its rows is one run of ones (as
// an ellipse's are): a large disc costs its diameter a pixel, not its area. Other kernels go to
// `cv::dilate` itself.
cv::Mat grown_mask(const cv::Mat& mask, const cv::Mat& kernel);

// The largest face that `faces` finds in `src`, or an empty rectangle; `step` is the
// detector's scale step (above 1).
cv::Rect largest_face(const cv::Mat& src, cv::CascadeClassifier& faces, double step);

// `src` with the ellipse inscribed in `head` scaled by `zoom` at its centre, blending back to
// the picture over a band around it.
cv::Mat head_scaled(const cv::Mat& src, const cv::Rect2d& head, double zoom);

// The area where `mask` is white scaled by `zoom` about its box's centre and moved by `shift`
// pixels, over the picture with that area filled in. Same kind as `src`.
cv::Mat area_moved(const cv::Mat& src, const cv::Mat& mask, cv::Point2d shift, double zoom);

// The largest centred square of `src` on a disc of `radius` at `centre`, on `background`.
cv::Mat square_on_disc(const cv::Mat& src, cv::Point2d centre, double radius,
                       const cv::Scalar& background);

// Zoom blur towards `centre` over `amount` of each pixel's distance, 2^`iterations` samples.
// Float with the source's values.
cv::Mat zoom_blurred(const cv::Mat& src, cv::Point2d centre, double amount, int iterations);

}  // namespace host::pixels
