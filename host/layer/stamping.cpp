/*
 * Draws sprites and stamps onto pictures held by the layer. Each operation reads its photo and
 * sprites first, turns its numbers into a settings struct, and then draws on an 8-bit
 * three-channel copy of the target, which is converted back to the target's own kind. Stamps and
 * scattered sprites use `draw_over` for this, while corner sprites do the same inside
 * `drawn_through_whole`, because their places depend on the whole picture. An image that is not
 * held throws before the target is replaced.
 */
#include "host/layer/stamping.hpp"

#include <algorithm>
#include <cmath>

#include "host/pixels/kinds.hpp"
#include "host/pixels/sprites/sprites.hpp"

namespace host {

using efx::Handle;

// The sprites keep the order of the handles. All five are read, so each handle must be held even
// when fewer kinds are used.
pixels::Sprites CvStamping::sprites_of(const std::array<Handle, 5>& handles) const {
  pixels::Sprites out;
  for (std::size_t i = 0; i < handles.size(); ++i) {
    out[i] = pixels::as_sprite(read(handles[i]));
  }
  return out;
}

template <class Draw>
void CvStamping::draw_over(Handle img, const Draw& draw) {
  // The header is held by value, so the old pixels and their type are still there for the
  // conversion back.
  const cv::Mat current = read(img);
  // The clone is needed because as_kind may give its input back when the kind already fits;
  // drawing would then write into pixels that other handles share.
  cv::Mat work = pixels::as_kind(current, 3, CV_8U).clone();
  draw(work);
  put(img, pixels::like(work, current));
}

void CvStamping::corners(Handle src, Handle dst, double points, double mindist,
                         const std::array<Handle, 5>& sprites, efx::Colour colour,
                         efx::SpriteTint tint, double contrast) {
  const cv::Mat photo = read(src);
  pixels::CornerSprites settings;
  // Fractions are dropped before the bounds apply: 12.9 becomes 12, -3 becomes 0 and 9000 becomes
  // 5000.
  settings.points =
      static_cast<int>(std::clamp(std::floor(finite(points, "a point count")), 0.0, 5000.0));
  settings.min_distance = std::max(1.0, finite(mindist, "a distance"));
  // The channels are stored blue first, the order OpenCV pictures use.
  settings.colour = {finite(colour.b, "a colour"), finite(colour.g, "a colour"),
                     finite(colour.r, "a colour")};
  settings.tint = static_cast<int>(tint);
  settings.contrast = finite(contrast, "a contrast");
  const pixels::Sprites set = sprites_of(sprites);
  // The strongest corners of the whole picture, in a tile too.
  const std::string key =
      whole_key("corners",
                {double(settings.points), settings.min_distance, settings.colour[0],
                 settings.colour[1], settings.colour[2], double(settings.tint), settings.contrast},
                {sprites[0], sprites[1], sprites[2], sprites[3], sprites[4]});
  const cv::Mat& current = read(dst);
  put(dst, drawn_through_whole(photo, current, key, [&](const cv::Mat& picture, cv::Mat& canvas) {
        // This may run on the whole picture or on the tile, so it takes its size and kind from the
        // canvas it is given, not from `dst`.
        cv::Mat work = pixels::as_kind(canvas, 3, CV_8U).clone();
        pixels::sprites_at_corners(picture, work, set, settings);
        canvas = pixels::like(work, canvas);
      }));
}

// The photo and stamp headers are held by value, so they stay valid when `dst` is one of the same
// handles and is replaced.
void CvStamping::shapeism(Handle src, Handle dst, double mingap, double maxgap, int turn,
                          Handle sprite, double dens, int refine) {
  const cv::Mat photo = read(src);
  const cv::Mat stamp = read(sprite);
  // The stamps keep the whole picture's grid, in a tile too.
  const Place place = place_of(read(dst));
  // For a tile whose corner lies at (512, 0), the origin passed on is (512, 0) with the full
  // picture's size; outside a tile it is (0, 0) with the target's own size. `turn` and `refine`
  // are on for the value 1 alone.
  const pixels::ShapePainting settings{finite(mingap, "a gap"),
                                       finite(maxgap, "a gap"),
                                       finite(dens, "a density"),
                                       turn == 1,
                                       refine == 1,
                                       place.origin,
                                       place.picture};
  draw_over(dst,
            [&](cv::Mat& canvas) { pixels::paint_with_stamps(photo, canvas, stamp, settings); });
}

void CvStamping::shapeism_bg(Handle photo, Handle canvas, const std::array<Handle, 5>& sprites,
                             double spacing, double level, double noise, double mix, double kinds,
                             double overlap) {
  const cv::Mat picture = read(photo);
  pixels::Scatter settings;
  settings.spacing = finite(spacing, "a spacing");
  settings.level = finite(level, "a level");
  settings.noise = finite(noise, "a noise");
  settings.mix = finite(mix, "a mix");
  // The count is floored and kept within 1 to 5, the number of sprites in the set: 3.8 gives 3 and
  // 0 gives 1.
  settings.kinds =
      static_cast<int>(std::clamp(std::floor(finite(kinds, "a sprite count")), 1.0, 5.0));
  settings.overlap = finite(overlap, "an overlap");
  const pixels::Sprites set = sprites_of(sprites);
  draw_over(canvas, [&](cv::Mat& out) { pixels::scatter_sprites(picture, out, set, settings); });
}

}  // namespace host
