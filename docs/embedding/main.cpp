// Puts a glow on a photo: the library's effect, run on the reference host.
#include <efx/efx.hpp>
#include <host/runner/runner.hpp>
#include <opencv2/imgcodecs.hpp>

int main(int argc, char** argv) {
  if (argc != 3) {
    return 2;
  }
  host::Runner runner;  // the effect table on the OpenCV layer
  runner.set_slot("userPhotoSrc", cv::imread(argv[1]));
  runner.params().set("intensity", 12.0);
  runner.params().set("smoothness", 0.4);
  try {
    runner.run("glow", [&](const cv::Mat& result) { cv::imwrite(argv[2], result); });
  } catch (const efx::Error& error) {
    return 1;
  }
  return 0;
}
