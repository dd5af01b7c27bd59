// Pictures that examples put into slots: frames, textures, scenes with their masks, sprites and
// a person silhouette, all drawn by code.
#pragma once

#include <functional>
#include <map>
#include <opencv2/core.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "efx/frame/params.hpp"
#include "efx/frame/placement.hpp"

namespace host {

struct DrawContext {
  cv::Size photo;      // the photo's size
  efx::Preset preset;  // from `output_resolution`
  const efx::Params* params = nullptr;
  // The input picture itself (a video's first frame), for slots filled from it; may be empty.
  cv::Mat picture;

  // The number parameter `name` of the run, or `fallback` when it is unset or a text.
  double number(std::string_view name, double fallback) const;
};

using Drawing = std::function<cv::Mat(const DrawContext&)>;

class Drawings {
 public:
  static const Drawings& built_in();
  void add(std::string name, Drawing drawing);
  // The drawing of that name; an `efx::Error` that lists the names for any other.
  cv::Mat draw(std::string_view name, const DrawContext& context) const;
  bool has(std::string_view name) const { return drawings_.contains(name); }
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Drawing, std::less<>> drawings_;
};

// Each family adds its drawings.
void add_frame_drawings(Drawings& drawings);
void add_print_drawings(Drawings& drawings);
void add_stylize_drawings(Drawings& drawings);
void add_face_drawings(Drawings& drawings);
void add_shapes_drawings(Drawings& drawings);
void add_cut_out_drawings(Drawings& drawings);
void add_stroke_drawings(Drawings& drawings);
void add_window_drawings(Drawings& drawings);
void add_diffusion_drawings(Drawings& drawings);
void add_layout_drawings(Drawings& drawings);

}  // namespace host
