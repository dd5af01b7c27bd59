// The edge tangent flow (Kang, Lee and Chui, 2007): a smooth field of directions along the
// picture's edges, which strokes and smoothing follow.
#pragma once

#include <opencv2/core.hpp>

namespace host::pixels {

struct FlowSettings {
  int radius = 5;          // of the smoothing kernel, pixels at working size (1..20)
  int iterations = 3;      // smoothing passes (0..10); each is a horizontal and a vertical pass
  double sigma = 1;        // pre-blur of the luminance before its gradients, pixels
  int working_side = 800;  // the flow is found at most this many pixels a side, then scaled up
  // For a piece of a larger picture: that picture's longer side, which sets the working scale,
  // and its `flow_peak`, the gradient magnitude taken as 1. 0 takes the picture's own.
  int whole_side = 0;
  double peak = 0;
};

struct Flow {
  cv::Mat tx, ty;     // CV_32F: the unit tangent (along edges), at the picture's size
  cv::Mat magnitude;  // CV_32F 0..1: the normalised gradient magnitude
  cv::Vec2f at(float x, float y) const;  // bilinear tangent, unit length (or zero)
  float strength(float x, float y) const;
};

Flow edge_tangent_flow(const cv::Mat& src, const FlowSettings& settings = {});
// The largest gradient magnitude that `edge_tangent_flow` finds in `src` at its working size.
double flow_peak(const cv::Mat& src, const FlowSettings& settings = {});

// The flow of `src` at its working size, for pieces of it to take their flow from: the doubled
// angles (cos 2a, sin 2a) that `edge_tangent_flow` scales up, or the tangents themselves where
// the working size is the picture's. CV_32FC2.
cv::Mat working_flow(const cv::Mat& src, const FlowSettings& settings = {});
// The unit tangent that `edge_tangent_flow` gives at the pixel nearest to `p` of a picture of
// `size`, from its `working_flow`; any point of the picture, so that every piece finds the same.
cv::Vec2f working_direction(const cv::Mat& working, cv::Size size, cv::Point2f p);
// The flow of the piece `area` of a picture of `size` from its `working_flow` (no magnitude).
Flow flow_of_piece(const cv::Mat& working, cv::Size size, cv::Rect area);

// A streamline through (x, y): `steps` steps of `step` pixels in each direction along the flow,
// stopping early where it turns by more than `max_turn` radians in one step or leaves the
// picture. Points run from one end to the other.
std::vector<cv::Point2f> streamline(const Flow& flow, cv::Point2f from, int steps, float step,
                                    float max_turn = 3.2f);

// Line-integral smoothing of a picture along the flow (Cabral and Leedom; Kang's flow-based
// filtering): each pixel the Gaussian-weighted mean over `length` pixels of its streamline.
// Float pictures of any channel count.
cv::Mat smooth_along_flow(const cv::Mat& img, const Flow& flow, float length);

}  // namespace host::pixels
