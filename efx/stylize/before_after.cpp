/*
 * Draws a picture before and a picture after into one image, as a corner thumbnail, a split view
 * or two neighbouring halves with white lines between them. before_and_after picks the layout by
 * name, exchanges the two pictures for a high intensity, cuts the style picture to shape and hands
 * over to one drawing function per layout. These work in place: source and style can come back
 * resized or with other contents, so a caller must pass copies of what it still needs.
 * save_laid_out then stores the result.
 */
#include "efx/stylize/before_after.hpp"

#include <algorithm>

#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// juxtapose writes half of this as a plain 2 to centre its dividers on a seam, so change both
// together.
constexpr double kBorder = 4;   // white borders and dividers, pixels
constexpr double kMargin = 10;  // the inset's distance from the edges, pixels

BeforeAfter layout_named(std::string_view name) {
  if (name == "inset") {
    return BeforeAfter::inset;
  }
  if (name == "split") {
    return BeforeAfter::split;
  }
  if (name == "juxtapose") {
    return BeforeAfter::juxtapose;
  }
  // Unknown names end here as well, so a misspelt layout gives none and not an error.
  return BeforeAfter::none;
}

void paste(ImageLayer& layer, Handle picture, Handle dest, Size size, Point at) {
  layer.copyTo(picture, dest, {0, 0, size.w, size.h}, at);
}

void bar(ImageLayer& layer, Handle dest, Rect area) {
  layer.draw_rect(dest, area, kWhite);
}

void inset(ImageLayer& layer, Handle source, Handle dest, std::optional<Handle> style, Size s,
           double i) {
  // For a 1000 x 800 picture and i = 0.25 the thumbnail is 250 x 200 with its top at 590. The
  // white bar, 258 x 208 at (6, 586), goes down first and shows as a border of 4 pixels.
  const Size thumb{s.w * i, s.h * i};
  const double top = s.h - thumb.h - kMargin;
  layer.resize(source, source, thumb);
  bar(layer, dest,
      {kMargin - kBorder, top - kBorder, thumb.w + 2 * kBorder, thumb.h + 2 * kBorder});
  paste(layer, source, dest, thumb, {kMargin, top});
  if (style) {
    layer.resize(*style, *style, thumb);
    // This bar starts where the first thumbnail ends, so the two frames share one border and the
    // style picture follows 4 pixels further right.
    bar(layer, dest,
        {kMargin + thumb.w, top - kBorder, thumb.w + 2 * kBorder, thumb.h + 2 * kBorder});
    paste(layer, *style, dest, thumb, {kMargin + kBorder + thumb.w, top});
  }
}

void split_view(ImageLayer& layer, Handle source, Handle dest, std::optional<Handle> style, Size s,
                double i) {
  // i is at most 0.5 here, so doubling it spans the full width: at 1000 pixels, 0.25 puts the
  // divider's centre at 500.
  const double wo = 2 * s.w * i;
  layer.copyTo(source, dest, {0, 0, wo - 1, s.h}, {0, 0});
  bar(layer, dest, {wo - kBorder / 2, 0, kBorder, s.h});
  if (style) {
    const Size thumb{s.w / 4, s.h / 4};
    layer.resize(*style, *style, thumb);
    bar(layer, dest,
        {s.w / 2 - s.w / 8, s.h - thumb.h - kBorder, thumb.w + 2 * kBorder, thumb.h + 2 * kBorder});
    paste(layer, *style, dest, thumb, {s.w / 2 - s.w / 8 + kBorder, s.h - thumb.h});
  }
}

void juxtapose(Run& run, Handle source, Handle dest, std::optional<Handle> style, Size s) {
  ImageLayer& layer = run.layer;
  const bool landscape = s.w > s.h;
  // The after picture moves to the lower (landscape) or right half of a doubled picture.
  {
    // Copy the after picture first, because the resize below stretches dest itself and would
    // distort it.
    const Image after = run.clone(dest);
    layer.resize(dest, dest, landscape ? Size{s.w, 2 * s.h} : Size{2 * s.w, s.h});
    paste(layer, after, dest, s, landscape ? Point{0, s.h} : Point{s.w, 0});
  }
  if (!style) {
    paste(layer, source, dest, s, {0, 0});
    bar(layer, dest, landscape ? Rect{0, s.h - 2, s.w, kBorder} : Rect{s.w - 2, 0, kBorder, s.h});
    return;
  }
  // A strip of half size with the before picture and the style picture beside the after one.
  const Size half{s.w / 2, s.h / 2};
  layer.resize(*style, *style, half);
  paste(layer, *style, dest, half, {s.w / 2, s.h / 2});
  layer.resize(source, source, half);
  if (landscape) {
    paste(layer, source, dest, half, {0, s.h / 2});
    // Cuts off the empty upper half of the strip. A 1200 x 800 picture was doubled to 1200 x 1600;
    // trimming from y = 400 leaves 1200 x 1200, with a strip 400 high over the full after picture.
    // The dividers are drawn afterwards, in trimmed coordinates.
    layer.trim(dest, dest, {0, s.h / 2, s.w, 3 * s.h / 2});
    bar(layer, dest, {s.w / 2 - 2, 0, kBorder, s.h / 2});
    bar(layer, dest, {0, s.h / 2, s.w, kBorder});
  } else {
    paste(layer, source, dest, half, {s.w / 2, 0});
    layer.trim(dest, dest, {s.w / 2, 0, 3 * s.w / 2, s.h});
    bar(layer, dest, {s.w / 2 - 2, 0, kBorder, s.h});
    bar(layer, dest, {0, s.h / 2, s.w / 2, kBorder});
  }
}

void before_and_after_test(Run& run) {
  const Handle photo = run.layer.load_image("userPhotoSrc");
  Image grey = run.clone(photo);
  run.layer.convert_rgb_to_bw(grey, grey);
  run.layer.convert_bw_to_rgb(grey, grey);
  run.set("bf_val", std::string("juxtapose"));
  run.set("bf_intensity", 0.25);
  // A copy, since the layout may overwrite its source while photo is still needed for its size
  // below.
  Image before = run.clone(photo);
  before_and_after(run, before, grey, std::nullopt, "juxtapose", 0.25);
  save_laid_out(run, photo, grey);
}

}  // namespace

BeforeAfter before_and_after(Run& run, Handle source, Handle dest, std::optional<Handle> style,
                             std::string_view layout, double intensity) {
  ImageLayer& layer = run.layer;
  Scope all(layer, 1.0);
  // A name outside the four draws nothing, and so trades nothing either.
  const BeforeAfter chosen = layout_named(layout);
  if (chosen == BeforeAfter::none) {
    return chosen;
  }
  double i = std::clamp(intensity, 0.05, 0.95);
  // Measured before any layout shrinks source in place; all positions derive from this size.
  const Size s = run.size_of(source);
  if (i > 0.5) {
    // An intensity of 0.75 trades the pictures and goes on as 0.25. The copy of dest is needed
    // because the next line overwrites it.
    i -= 0.5;
    const Image after = run.clone(dest);
    layer.copyTo(source, dest, {0, 0, s.w, s.h}, {0, 0});
    layer.copyTo(after, source, {0, 0, s.w, s.h}, {0, 0});
  }
  if (style) {
    // Cover the picture's area whatever the two shapes, cut in the middle.
    resize_and_crop(run, *style, s, 1);
  }
  switch (chosen) {
    case BeforeAfter::inset:
      inset(layer, source, dest, style, s, i);
      break;
    case BeforeAfter::split:
      split_view(layer, source, dest, style, s, i);
      break;
    case BeforeAfter::juxtapose:
      juxtapose(run, source, dest, style, s);
      break;
    case BeforeAfter::none:
      break;
  }
  return chosen;
}

void save_laid_out(Run& run, Handle photo, Image& result) {
  if (run.number_or("frames", 1) > 1) {
    resize_and_crop(run, result, run.size_of(photo), 1);
  }
  run.layer.save_image(result, "result");
  // Releases the caller's image, which must not be used after this call.
  if (run.is_zero("cache_disabled")) {
    result.reset();
  }
}

void add_before_after_effects(EffectTable& table) {
  table.add("before_and_after_test", before_and_after_test, Calls::once);
}

}  // namespace efx
