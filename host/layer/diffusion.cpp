/*
 * Brings the shock filter's settings into range and puts the results of the pixels:: smoothing
 * code under the destination handle.
 */
#include "host/layer/diffusion.hpp"

#include <algorithm>

#include "host/pixels/smoothing/shock.hpp"

namespace host {

using efx::Handle;

void CvDiffusion::shock_filter(Handle src, Handle dst, double rho, double sigma, double amount,
                               double iterations) {
  pixels::Shock settings;
  settings.rho = std::clamp(finite(rho, "rho"), 0.3, 50.0);
  settings.sigma = std::clamp(finite(sigma, "a shock sigma"), 0.0, 50.0);
  settings.amount = finite(amount, "a shock amount");
  // The cast cuts the fraction off: 2.9 gives 2 iterations, and a negative number gives 0.
  settings.iterations =
      static_cast<int>(std::clamp(finite(iterations, "a number of iterations"), 0.0, 500.0));
  put(dst, pixels::shock(read(src), settings));
}

void CvDiffusion::cimg_test(Handle src, Handle dst) {
  put(dst, pixels::structure_picture(read(src)));
}

}  // namespace host
