#include "tests/support/fixture.hpp"

#include <opencv2/imgproc.hpp>

#include "host/examples/drawings/drawings.hpp"

namespace efx_test {

cv::Mat photo(cv::Size size) {
  cv::Mat out(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      out.at<cv::Vec3b>(y, x) = cv::Vec3b(
          static_cast<uchar>(40 + 150 * x / std::max(1, size.width - 1)),
          static_cast<uchar>(60 + 120 * y / std::max(1, size.height - 1)),
          static_cast<uchar>(200 - 100 * (x + y) / std::max(1, size.width + size.height)));
    }
  }
  const int s = std::min(size.width, size.height);
  cv::circle(out, {size.width / 3, size.height / 3}, std::max(1, s / 5), cv::Scalar(230, 240, 250),
             -1, cv::LINE_AA);
  cv::rectangle(out,
                cv::Rect(size.width / 2, size.height / 2, std::max(1, size.width / 4),
                         std::max(1, size.height / 6)),
                cv::Scalar(20, 30, 40), -1);
  return out;
}

cv::Mat person_mask(cv::Size size) {
  cv::Mat mask(size, CV_8UC1, cv::Scalar(0));
  cv::ellipse(mask, {size.width / 2, size.height / 2},
              {std::max(1, size.width / 4), std::max(1, size.height / 3)}, 0, 0, 360,
              cv::Scalar(255), -1);
  return mask;
}

void apply_example(host::Runner& runner, const host::Example& example, cv::Size photo_size) {
  for (const auto& [name, value] : example.params) {
    runner.params().set(name, value);
  }
  const efx::ParamValue* resolution = runner.params().find("output_resolution");
  const std::string* preset = resolution ? std::get_if<std::string>(resolution) : nullptr;
  const host::DrawContext context{photo_size, efx::preset_named(preset ? *preset : ""),
                                  &runner.params(), photo(photo_size)};
  for (const auto& [slot, drawing] : example.slots) {
    runner.set_slot(slot, host::Drawings::built_in().draw(drawing, context));
  }
}

Outcome run(host::Runner& runner, const std::string& effect) {
  Outcome outcome;
  runner.run(effect, [&](const cv::Mat& picture) { outcome.stored.push_back(picture.clone()); });
  outcome.balanced = runner.progress().balanced();
  outcome.held_after = runner.left_held();
  return outcome;
}

double max_difference(const cv::Mat& a, const cv::Mat& b) {
  if (a.size() != b.size() || a.type() != b.type()) {
    return 1e9;
  }
  cv::Mat diff;
  cv::absdiff(a, b, diff);
  double most = 0;
  cv::minMaxLoc(diff.reshape(1), nullptr, &most);
  return most;
}

}  // namespace efx_test
