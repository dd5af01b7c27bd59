// Makes the framings of a portrait that the montages' examples are chosen for:
//     efx_framings PHOTO MASK FOLDER
// writes FOLDER/NAME.png and FOLDER/NAME-mask.png for each framing (selfie, head_and_shoulders,
// half_body, full_body).
#include <cstdio>
#include <exception>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "host/examples/portrait_framings.hpp"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: efx_framings PHOTO MASK FOLDER\n");
    return 2;
  }
  try {
    const cv::Mat photo = cv::imread(argv[1], cv::IMREAD_COLOR);
    const cv::Mat mask = cv::imread(argv[2], cv::IMREAD_GRAYSCALE);
    if (photo.empty() || mask.empty()) {
      std::fprintf(stderr, "efx_framings: cannot read %s or %s\n", argv[1], argv[2]);
      return 1;
    }
    const std::string folder = argv[3];
    for (const host::PortraitFraming& framing : host::kPortraitFramings) {
      const host::FramedPortrait framed = host::frame_portrait(photo, mask, framing);
      const std::string base = folder + "/" + std::string(framing.name);
      if (!cv::imwrite(base + ".png", framed.photo) ||
          !cv::imwrite(base + "-mask.png", framed.mask)) {
        std::fprintf(stderr, "efx_framings: cannot write %s.png\n", base.c_str());
        return 1;
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "efx_framings: %s\n", error.what());
    return 1;
  }
  return 0;
}
