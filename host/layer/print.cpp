/*
 * Gives pictures a printed look: engraved lines, halftone dots, a dot matrix or dithering. Each
 * method gathers its numbers, passed through `finite`, into one settings value, and a function of
 * `pixels` makes a new picture from it that `put` stores.
 */
#include "host/layer/print.hpp"

#include "host/pixels/print/print.hpp"

namespace host {

using efx::Handle;

// The channels change order here: red 255, green 128, blue 0 becomes (0, 128, 255), and the
// scalar's fourth value is 0.
cv::Scalar scalar_of(efx::Colour colour) {
  return {finite(colour.b, "a colour"), finite(colour.g, "a colour"), finite(colour.r, "a colour")};
}

void CvPrint::color_stomp(Handle src, Handle dst, efx::Colour colour, double spacing,
                          double smoothing, double angle, double bend) {
  // The values are matched to the struct's fields by position, so their order here must follow its
  // declaration.
  const pixels::Engraving lines{finite(spacing, "a line spacing"), finite(smoothing, "a length"),
                                finite(angle, "an angle"), finite(bend, "a displacement")};
  put(dst, pixels::engraved(read(src), scalar_of(colour), lines));
}

void CvPrint::newsprint(Handle src, Handle dst, efx::DotShape shape, efx::Screen screen,
                        efx::Colour ink, efx::Colour paper) {
  // The shape is reduced to a flag: square gives true and every other shape false.
  const pixels::Halftone halftone{
      shape == efx::DotShape::square,
      {finite(screen.cell.w, "a cell width"), finite(screen.cell.h, "a cell height")},
      finite(screen.angle, "a screen angle"),
      scalar_of(ink),
      scalar_of(paper)};
  put(dst, pixels::halftone(read(src), halftone));
}

void CvPrint::matrixprinter(Handle src, Handle dst, double max_thickness, efx::Size cell,
                            double spacing, efx::Colour ink, efx::Colour paper) {
  const pixels::DotMatrix printer{finite(max_thickness, "a thickness"),
                                  {finite(cell.w, "a cell width"), finite(cell.h, "a cell height")},
                                  finite(spacing, "a spacing"),
                                  scalar_of(ink),
                                  scalar_of(paper)};
  put(dst, pixels::dot_matrix(read(src), printer));
}

void CvPrint::dither_atkinson(Handle src, Handle dst, double level) {
  put(dst, pixels::atkinson(read(src), finite(level, "a dithering level")));
}

}  // namespace host
