/*
 * Keeps a table of named drawing functions and runs one on request. The shared table is filled on
 * first use and handed out as const. Pictures are painted only when draw calls their function.
 */
#include "host/examples/drawings/drawings.hpp"

#include "efx/image_layer/error.hpp"

namespace host {

double DrawContext::number(std::string_view name, double fallback) const {
  if (params != nullptr) {
    if (const efx::ParamValue* v = params->find(name)) {
      if (const double* d = std::get_if<double>(v)) {
        return *d;
      }
    }
  }
  return fallback;
}

const Drawings& Drawings::built_in() {
  // C++ runs this initialiser once, even if several threads make the first call together.
  static const Drawings drawings = [] {
    Drawings all;
    add_frame_drawings(all);
    add_stylize_drawings(all);
    add_face_drawings(all);
    add_shapes_drawings(all);
    add_cut_out_drawings(all);
    add_stroke_drawings(all);
    add_window_drawings(all);
    add_diffusion_drawings(all);
    add_layout_drawings(all);
    add_print_drawings(all);
    return all;
  }();
  return drawings;
}

void Drawings::add(std::string name, Drawing drawing) {
  drawings_.insert_or_assign(std::move(name), std::move(drawing));
}

cv::Mat Drawings::draw(std::string_view name, const DrawContext& context) const {
  // The map's transparent comparator accepts the string_view without building a string.
  auto it = drawings_.find(name);
  if (it == drawings_.end()) {
    throw efx::Error("no drawing called '" + std::string(name) + "'");
  }
  return it->second(context);
}

std::vector<std::string> Drawings::names() const {
  // Names come out sorted, in the map's key order.
  std::vector<std::string> out;
  for (const auto& [name, drawing] : drawings_) {
    out.push_back(name);
  }
  return out;
}

}  // namespace host
