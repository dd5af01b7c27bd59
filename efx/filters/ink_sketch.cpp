/*
 * Builds a pencil sketch in place from small steps that hand one picture along, switching between
 * float and 8-bit forms. The order matters: each stretch returns the float picture that the next
 * sharpening or softening works on.
 */
#include "efx/filters/ink_sketch.hpp"

namespace efx {

void sharpening_pass(ImageLayer& layer, Handle picture, double blur) {
  layer.blur(picture, picture, blur);
  layer.sharpen(picture, 8000, 0);
  layer.max_f(picture, picture, 0);
  layer.min_f(picture, picture, 255);
}

void stretch_range(ImageLayer& layer, Handle picture) {
  layer.convert_to_char(picture, picture, 1);
  layer.normalize_char(picture, picture);
  layer.convert_bw_to_rgb(picture, picture);
  layer.convert_rgb_to_bw(picture, picture);
  layer.convert_to_float(picture, picture, 1);
}

void threshold_drawing(ImageLayer& layer, Handle picture, double level) {
  layer.convert_to_char(picture, picture, 1);
  layer.threshold(picture, picture, 0, level);
  const double top = layer.gmax(picture);
  // With a white of 255 the floor is 153, so black pixels rise to 153 before the stretch.
  layer.max_f(picture, picture, top * 0.6);
  layer.normalize_char(picture, picture);
  layer.convert_bw_to_rgb(picture, picture);
}

void soften(ImageLayer& layer, Handle picture) {
  layer.anisotropic_smooth(picture, picture, 3, 1, 2);
}

void pencil_sketch_pass(Run& run, Handle img) {
  ImageLayer& layer = run.layer;
  // Kept before the doubling, so that the later resize can restore it.
  const Size size = run.size_of(img);
  layer.resize(img, img, {size.w * 2, size.h * 2});
  layer.euclidean_norm(img, img);
  const int strokes = whole_count(run.number("strokes"));
  for (int pass = 0; pass < strokes; ++pass) {
    sharpening_pass(layer, img, 2);
    stretch_range(layer, img);
  }
  layer.resize(img, img, size);
  // With no strokes the loop never converts the picture, so this provides the float input for
  // softening.
  layer.convert_to_float(img, img, 1);
  const int passes = whole_count(run.number("iter"));
  for (int pass = 0; pass < passes; ++pass) {
    soften(layer, img);
  }
  threshold_drawing(layer, img, run.number("detail"));
}

}  // namespace efx
