/*
 * Implements the liquify operation: it copies the warp, passes each of its numbers through finite
 * and hands the checked copy to pixels::liquified.
 */
#include "host/layer/warp.hpp"

#include "host/pixels/warp.hpp"

namespace host {

void CvWarp::liquify(efx::Handle src, efx::Handle dst, const efx::Warp& warp) {
  efx::Warp checked = warp;
  checked.centre = {finite(warp.centre.x, "a warp centre"), finite(warp.centre.y, "a warp centre")};
  checked.radius = finite(warp.radius, "a warp radius");
  checked.intensity = finite(warp.intensity, "a warp intensity");
  checked.angle = finite(warp.angle, "a warp direction");
  put(dst, pixels::liquified(read(src), checked));
}

}  // namespace host
