// The contour drawings: the photo's lines drawn onto a canvas of the user's choice (a colour, the
// photo, a gradient or a texture) by one of the layer's contour drawers, with a glow beneath.
#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "efx/filters/sprites.hpp"
#include "efx/filters/texture_canvas.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

PenColours pen_colours(const Run& run) {
  const std::string pen = run.text_or("pen", "");
  if (pen == "Random") {
    return PenColours::random;
  }
  return pen == "Color" ? PenColours::pen : PenColours::photo;
}

// `thresh` is how much contrast an edge needs: the drawers take its complement as their level.
ContourPen pen_of(const Run& run, PenColours colours) {
  return {255 - run.number("thresh"), run.number("thickness"), run.colour("b1", "g1", "r1"),
          colours};
}

ContourStrokes strokes_of(const Run& run, double gap) {
  return {run.number("iters"),     gap,
          run.number("segments"),  run.number("noise"),
          run.number("minstroke"), run.number("grade")};
}

// The canvas that `background` names, of the photo's size.
Image drawing_canvas(Run& run, Handle source, std::string_view texture_slot) {
  ImageLayer& layer = run.layer;
  const Size size = run.size_of(source);
  const int kind =
      run.choice("background", {"Color", "Input", "HGradient", "VGradient", "Texture"});
  if (kind == 1) {
    Image canvas = run.clone(source);
    const double blur = run.number("bg_blur_intensity");
    if (blur > 0) {
      layer.blur(canvas, canvas, blur);
    }
    return canvas;
  }
  if (kind == 4) {
    return fit_texture(run, layer.load_image(texture_slot), size);
  }
  Image canvas = run.create(size);
  if (kind == 0) {
    layer.fill(canvas, run.colour("b0", "g0", "r0"));
  } else {
    // From colour 2 at the left (or top) edge to colour 0 at the opposite one.
    layer.fill_gradient(canvas, run.colour("b2", "g2", "r2"), run.colour("b0", "g0", "r0"),
                        kind == 2 ? 90 : 0);
  }
  return canvas;
}

// Draws the lines again, `blur_amplitude` times as thick, blurred, under the canvas.
template <class Draw>
void glow_pass(Run& run, Handle canvas, const ContourPen& pen, const Draw& draw) {
  const double blur = run.number("blur_intensity");
  if (!(blur > 0)) {
    return;
  }
  Image glow = run.create(run.size_of(canvas));
  ContourPen wide = pen;
  wide.thickness = pen.thickness * run.number("blur_amplitude");
  draw(glow, wide);
  run.layer.blur(glow, glow, blur);
  run.layer.blend(canvas, glow, canvas, run.blend());
}

struct Member {
  std::string_view texture_slot = "res1";  // the texture of the "Texture" canvas
  bool glow = true;
  bool nails = false;  // the pen colour on the texture "bg", whatever `pen` and `background` say
};

// The frame of every member: per frame the photo (and what `prepare` loads), the canvas, the
// member's drawing, its glow, and the canvas stored as the result. `prepare` returns the drawing
// call, `draw(source, canvas, pen)`, which owns what it loaded.
template <class Prepare>
void contour_frame(Run& run, const Member& member, const Prepare& prepare) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Handle source = photo.loaded;
    const auto draw = prepare();
    phase.next(0.80);
    const ContourPen pen = pen_of(run, member.nails ? PenColours::pen : pen_colours(run));
    Image canvas = member.nails ? fit_texture(run, layer.load_image("bg"), run.size_of(source))
                                : drawing_canvas(run, source, member.texture_slot);
    draw(source, canvas, pen);
    if (member.glow) {
      glow_pass(run, canvas, pen,
                [&](Handle glow, const ContourPen& wide) { draw(source, glow, wide); });
    }
    phase.next(0.10);
    save_asset(run, source, canvas);
  });
}

// A member with nothing to load: `draw(source, canvas, pen)` is the whole of it.
template <class Draw>
void plain_member(Run& run, const Draw& draw) {
  contour_frame(run, {}, [&] { return draw; });
}

// Five sprites from "sprite1".., as many as `numsprites` says, the others repeating the first.
SpriteSet numbered_sprites(Run& run) {
  const double count = run.number("numsprites");
  if (count != std::floor(count) || count < 1 || count > 5) {
    std::ostringstream given;
    given << count;
    throw Error("parameter 'numsprites' is " + given.str() + ", not one of 1, 2, 3, 4, 5");
  }
  SpriteSet sprites{};
  for (int i = 0; i < 5; ++i) {
    sprites[i] =
        i < count ? run.layer.load_image_alpha("sprite" + std::to_string(i + 1)) : sprites[0];
  }
  return sprites;
}

// The nail of the string drawing, by `pin_enum`: a loaded sprite, or a square or a disc in the
// pen colour `thickness` times 7 or 20 pixels wide; scaled by `zoom`.
Image string_pin(Run& run) {
  ImageLayer& layer = run.layer;
  const int kind = run.choice("pin_enum", {"choice1", "choice2", "choice3", "Square", "Circle"});
  Image pin;
  if (kind < 3) {
    pin = run.clone(layer.load_image_alpha("sprite" + std::to_string(kind + 1)));
  } else {
    const double t = run.number("thickness");
    const double side = kind == 3 ? 7 * t : 20 * t;
    pin = run.create({side, side});
    layer.fill(pin, run.colour("b1", "g1", "r1"));
    layer.convert_rgb_to_rgba(pin, pin);
    if (kind == 4) {
      // Opaque inside a centred disc of radius 5t, clear outside it.
      Image mask = run.create({side, side});
      layer.draw_circle(mask, {10 * t, 10 * t}, 5 * t, Colour::grey(1));
      layer.convert_rgb_to_bw(mask, mask);
      layer.multiply_channel_char(pin, 3, mask, pin);
    }
  }
  const double zoom = run.number("zoom");
  if (zoom != 1) {
    const Size size = pin.size();
    layer.resize(pin, pin, {size.w * zoom, size.h * zoom});
  }
  return pin;
}

void draw_contours(Run& run) {
  plain_member(run, [&](Handle source, Handle canvas, const ContourPen& pen) {
    run.layer.draw_contours(source, canvas, pen);
  });
}

void draw_contours_shape(Run& run) {
  plain_member(run, [&](Handle source, Handle canvas, const ContourPen& pen) {
    const std::string shape = run.text("shape_enum");
    const ContourShape code = shape == "Circle"   ? ContourShape::circle
                              : shape == "Square" ? ContourShape::square
                                                  : ContourShape::triangle;
    // A larger density lays the shapes closer together.
    run.layer.draw_contours_shape(source, canvas, pen, 101 - run.number("density"), code,
                                  run.is_one("filled") ? -1 : 1);
  });
}

void draw_contours_bezier(Run& run) {
  plain_member(run, [&](Handle source, Handle canvas, const ContourPen& pen) {
    run.layer.draw_contours_bezier(source, canvas, pen, strokes_of(run, run.number("gap")));
  });
}

void draw_contours_poly(Run& run) {
  // The drawer takes detail; a larger gap is fewer corners.
  plain_member(run, [&](Handle source, Handle canvas, const ContourPen& pen) {
    run.layer.draw_contours_poly(source, canvas, pen, strokes_of(run, 257 - run.number("gap")));
  });
}

void draw_contours_trace(Run& run) {
  plain_member(run, [&](Handle source, Handle canvas, const ContourPen& pen) {
    run.layer.draw_contours_trace(source, canvas, pen, strokes_of(run, run.number("gap")));
  });
}

void draw_contours_poly_png(Run& run) {
  contour_frame(run, {.glow = false}, [&] {
    return [&run, sprites = std::make_shared<ZoomedSprites>(run, numbered_sprites(run))](
               Handle source, Handle canvas, const ContourPen& pen) {
      run.layer.draw_contours_poly_png(source, canvas, pen,
                                       strokes_of(run, 256 - run.number("gap")), sprites->set(),
                                       run.number("overlap"));
    };
  });
}

void draw_contours_cuthere(Run& run) {
  contour_frame(run, {.glow = false}, [&] {
    return [&run, sprites = std::make_shared<ZoomedSprites>(run, numbered_sprites(run))](
               Handle source, Handle canvas, const ContourPen& pen) {
      run.layer.draw_contours_cuthere(source, canvas, pen, strokes_of(run, 256 - run.number("gap")),
                                      sprites->set(), run.number("overlap"),
                                      run.number("showchance"), run.number("line_dash"));
    };
  });
}

void draw_contours_string(Run& run) {
  contour_frame(run, {.texture_slot = "bg"}, [&] {
    return [&run, pin = std::make_shared<Image>(string_pin(run))](Handle source, Handle canvas,
                                                                  const ContourPen& pen) {
      run.layer.draw_contours_string(source, canvas, *pin, pen, run.number("iters"),
                                     run.number("gap"), run.number("noise"));
    };
  });
}

void draw_contours_nails(Run& run) {
  contour_frame(run, {.nails = true}, [&] {
    return [&run, pin = run.layer.load_image_alpha("sprite1")](Handle source, Handle canvas,
                                                               const ContourPen& pen) {
      run.layer.draw_contours_string(source, canvas, pin, pen, run.number("iters"),
                                     run.number("gap"), run.number("noise"));
    };
  });
}

}  // namespace

void add_contour_drawing_effects(EffectTable& table) {
  table.add("draw_contours", draw_contours);
  table.add("draw_contours_shape", draw_contours_shape);
  table.add("draw_contours_bezier", draw_contours_bezier);
  table.add("draw_contours_poly", draw_contours_poly);
  table.add("draw_contours_poly_png", draw_contours_poly_png);
  table.add("draw_contours_cuthere", draw_contours_cuthere);
  table.add("draw_contours_string", draw_contours_string);
  table.add("draw_contours_nails", draw_contours_nails);
  table.add("draw_contours_trace", draw_contours_trace);
}

}  // namespace efx
