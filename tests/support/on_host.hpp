// A host with a run on it, and pictures put straight into its handles: for tests of single
// operations and of the workers that effects share.
#pragma once

#include <opencv2/core.hpp>

#include "host/layer/layer.hpp"
#include "host/runner/runner.hpp"

namespace efx_test {

struct OnHost {
  host::Runner runner;
  efx::Run run{runner.layer(), runner.params()};
  host::Layer& layer = runner.layer();

  efx::Handle put(const cv::Mat& m) {
    const efx::Handle h = layer.create_image({1, 1});
    const_cast<cv::Mat&>(layer.read(h)) = m.clone();
    return h;
  }
  const cv::Mat& at(efx::Handle h) { return layer.read(h); }
};

}  // namespace efx_test
