/*
 * Declares the operations that resize, move, border or bend parts of a picture, together with the
 * face cascades that `head_resize` loads and keeps for later calls.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "efx/image_layer/reshape.hpp"
#include "host/layer/state.hpp"

namespace cv {
// Declared only, which spares includers the OpenCV header. `unique_ptr` needs the full type to
// delete it, so the destructor is defined in the source file.
class CascadeClassifier;
}

namespace host {

class CvReshape : public virtual efx::ReshapeOps, protected virtual LayerState {
 public:
  CvReshape();
  ~CvReshape() override;
  void inpaint(efx::Handle src, efx::Handle mask, efx::Handle dst, double radius) override;
  // Throws if the cascade cannot be read; without a face the picture is stored unchanged.
  void head_resize(efx::Handle src, efx::Handle dst, std::string_view path,
                   std::string_view cascade_file, efx::HeadBox head, double zoom,
                   double scale) override;
  void area_resizer(efx::Handle src, efx::Handle dst, efx::Handle mask, double offx, double offy,
                    double zoom) override;
  // Writes into `dst` in place, so pixels outside `to` keep their values.
  void copyMakeBorder(efx::Handle src, efx::Handle dst, efx::Rect from, efx::Rect to,
                      efx::Borders borders, efx::BorderRule rule) override;
  void square_to_circle(efx::Handle src, efx::Handle dst, efx::Colour background, double offx,
                        double offy, double zoom) override;
  void radial_blur(efx::Handle src, efx::Handle dst, double amount, double iterations, double offx,
                   double offy) override;

 private:
  // Cascade files read so far, by their path: a video reads its cascade once.
  std::map<std::string, std::unique_ptr<cv::CascadeClassifier>, std::less<>> cascades_;
};

}  // namespace host
