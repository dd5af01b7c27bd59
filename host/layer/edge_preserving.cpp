/*
 * Runs the edge-preserving filters on a source picture and puts the results under the destination
 * handle, after passing the parameters through finite().
 */
#include "host/layer/edge_preserving.hpp"

#include "host/pixels/edge_preserving/domain_transform.hpp"

namespace host {

using efx::Handle;

void CvEdgePreserving::wash(Handle src, Handle dst, double sigma_s, double sigma_r) {
  const double spatial = finite(sigma_s, "a spatial sigma");
  const double range = finite(sigma_r, "a range sigma");
  // A smoothing of a few pixels' reach: in a tile, one that a later whole step can repeat.
  put(dst, near_step(read(src), whole_key("wash", {spatial, range}),
                     [spatial, range](const cv::Mat& picture) {
                       // Both sigmas are captured by value, so the step does not depend on this
                       // call's locals if it is run again later. They are in the key too, which
                       // tells steps with different sigmas apart.
                       return pixels::wash(picture, spatial, range);
                     }));
}

// Does not go through near_step, unlike wash; the same holds for stylize and pencilsketch.
void CvEdgePreserving::details(Handle src, Handle dst, double sigma_s, double sigma_r) {
  put(dst, pixels::enhance_details(read(src), finite(sigma_s, "a spatial sigma"),
                                   finite(sigma_r, "a range sigma")));
}

void CvEdgePreserving::stylize(Handle src, Handle dst, double sigma_s, double sigma_r) {
  put(dst, pixels::stylised(read(src), finite(sigma_s, "a spatial sigma"),
                            finite(sigma_r, "a range sigma")));
}

void CvEdgePreserving::pencilsketch(Handle src, Handle dst, double sigma_s, double sigma_r,
                                    double shade_factor, int bw) {
  put(dst, pixels::pencil_sketch(read(src), finite(sigma_s, "a spatial sigma"),
                                 finite(sigma_r, "a range sigma"),
                                 finite(shade_factor, "a shade factor"), bw == 1));
}

}  // namespace host
