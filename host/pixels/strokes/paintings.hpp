// Whole looks painted with strokes: dabs, sprite strokes, texture strokes and flowing paint.
#pragma once

#include <array>
#include <opencv2/core.hpp>

#include "efx/image_layer/strokes.hpp"
#include "host/pixels/placement.hpp"

namespace host::pixels {

// Where a piece lies in the picture it was cut from, and the peaks of that picture that the
// looks below scale by, so that the piece gives what the picture gives there: the flow's
// (`flow_peak`), the edge strength's (`edge_peak`) and the detail that shortens dabs
// (`detail_peak`); a peak of 0 is the piece's own.
struct PieceOf {
  Placement place;
  double flow_peak = 0;
  double edge_peak = 0;
  double detail_peak = 0;
  // The whole picture the piece was cut from, where it is at hand: strokes that start beyond
  // the piece and reach into it are laid from it.
  const cv::Mat* whole = nullptr;
  // That picture's `working_flow`, where at hand: every piece then follows the same directions.
  const cv::Mat* working_flow = nullptr;
  // The part of the piece that is shown, where only that is drawn (by `pen_hairs`); empty: all.
  cv::Rect shown;
};

// The largest edge strength of `src` that `pen_hairs` scales its edges by, found a band of rows
// at a time.
double edge_peak(const cv::Mat& src);

// Straight dabs of `tip` over a softened copy of `src`; 8-bit colour.
cv::Mat dabs(const cv::Mat& src, const cv::Mat& tip, const efx::ImpressionistSettings& settings,
             const PieceOf& piece);
// The largest detail of `src` that `dabs` of `length` pixels shorten by.
double dab_detail_peak(const cv::Mat& src, double length);

// Two layers of curved strokes with the sprites' alphas over `canvas` (8-bit colour, kept).
void sprite_strokes(const cv::Mat& src, cv::Mat& canvas, const std::array<cv::Mat, 3>& sprites,
                    const std::array<cv::Mat, 3>& highlights,
                    const efx::SpriteStrokeSettings& settings);

// Curved strokes coarse to fine whose brush is `tip`, over `canvas` (8-bit colour, kept).
void texture_strokes(const cv::Mat& src, cv::Mat& canvas, const cv::Mat& tip, const PieceOf& piece);

// `src` smeared along its flow with the streaks showing; 8-bit colour.
cv::Mat flowing_paint(const cv::Mat& src, const PieceOf& piece);

// Pen hairs on paper; 8-bit colour.
cv::Mat pen_hairs(const cv::Mat& src, const efx::HairSettings& settings, const PieceOf& piece);

// Dark hatching of the grey `src` with `tip` onto the grey `paper` (8-bit, kept).
void hatching(const cv::Mat& src, cv::Mat& paper, const cv::Mat& tip, double threshold,
              double density);

}  // namespace host::pixels
