// The 68-point landmark model of Debian's libdlib-data: a cascade of regression forests that
// moves a mean face shape, stage by stage, onto the face in a box. Its file holds some 16
// million numbers, each in dlib's portable form of its own, and one thread takes most of a
// second to decode them: here the file is mapped and its trees are decoded on several threads.
#pragma once

#include <dlib/image_processing/full_object_detection.h>
#include <dlib/image_processing/shape_predictor.h>
#include <dlib/opencv/cv_image.h>
#include <iosfwd>
#include <string>
#include <vector>

namespace host {

class LandmarkModel {
 public:
  // The model in the file at `path`, decoded as dlib's deserializer decodes it. A missing,
  // short or malformed file is an `efx::Error`.
  static LandmarkModel read(const std::string& path);

  // The landmarks of the face in `box` of `image`, fitted as dlib's shape predictor fits them.
  dlib::full_object_detection operator()(const dlib::cv_image<dlib::bgr_pixel>& image,
                                         const dlib::rectangle& box) const;

  // The model in dlib's serialized form, byte for byte the file it was read from.
  void write(std::ostream& out) const;

 private:
  using Tree = dlib::impl::regression_tree;
  using Offset = dlib::vector<float, 2>;

  void check(const std::string& path) const;

  dlib::matrix<float, 0, 1> mean_;
  // Per stage: its trees, and its feature pixels as the landmark each is anchored at and the
  // offset from that landmark in the mean shape.
  std::vector<std::vector<Tree>> forests_;
  std::vector<std::vector<unsigned long>> anchors_;
  std::vector<std::vector<Offset>> offsets_;
};

}  // namespace host
