// Face stickers: sticker pictures fitted to groups of every face's landmarks, section by
// section, then the face warped at its landmarks; and a view of the landmarks themselves.
#include "efx/face/face.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "efx/face/landmarks.hpp"

namespace efx {

namespace {

// A sticker group's blend: unset, a number, "Normal" or "None" lay it over as it is.
std::optional<BlendMode> sticker_mode(const Run& run, std::string_view name) {
  const ParamValue* value = run.params.find(name);
  if (value == nullptr || std::holds_alternative<double>(*value)) {
    return std::nullopt;
  }
  const std::string text = run.text(name);
  if (text.empty() || text == "Normal" || text == "None") {
    return std::nullopt;
  }
  return run.blend(name);
}

// The sticker of a group: its own slot, or a left-right mirror of its partner's when the
// partner flag is set.
Image sticker(Run& run, const std::string& slot, std::string_view partner_flag = {},
              const std::string& partner = {}) {
  if (!partner_flag.empty() && run.is_set(partner_flag)) {
    Image mirrored = run.clone(run.layer.load_image_alpha(partner));
    run.layer.flip(mirrored, mirrored, 1);
    return mirrored;
  }
  return run.clone(run.layer.load_image_alpha(slot));
}

// What the area placers share: the face, its rotation, the canvas.
struct Placing {
  Run& run;
  Handle canvas;
  const Face& face;
  double rotation;

  // A group's look from its `<group>_scale`, `<group>_alpha` and `<group>_mode`.
  StickerLook look(const std::string& group) const {
    return {run.number(group + "_scale"), run.number_or(group + "_alpha", 1),
            sticker_mode(run, group + "_mode")};
  }
  bool cut(const std::string& group) const { return run.is_one(group + "_cutinner"); }
  std::vector<Point> L(int from, int to) const { return face.run_of(from, to); }
};

void section_background_and_face(const Placing& p) {
  ImageLayer& layer = p.run.layer;
  Run& run = p.run;
  if (run.is_set("p99_alpha")) {
    const Image s = sticker(run, "p99");
    layer.place_99(p.canvas, s, run.number("p99_alpha"), p.face.landmark(0), p.face.landmark(16),
                   sticker_mode(run, "p99_mode"));
  }
  if (run.is_set("ps0_scale")) {
    const Image s = sticker(run, "s0");
    layer.place_0(p.canvas, s, p.rotation, p.look("ps0"), p.L(0, 16), {0, 0});
  }
  if (run.is_set("ps0b_scale")) {
    const Image s = sticker(run, "s0b");
    layer.place_0(p.canvas, s, p.rotation, p.look("ps0b"), p.L(0, 16), p.face.landmark(30));
  }
  if (run.is_set("ps11_scale")) {
    const Image s = sticker(run, "s11");
    layer.place_11(p.canvas, s, p.rotation, p.look("ps11"), p.L(0, 7), {0, 0});
  }
}

// A point sticker: its centre on `anchor`, its width from the two reference positions.
void point_sticker(const Placing& p, const std::string& name, Point anchor, double rotation,
                   std::string_view partner_flag = {}, const std::string& partner = {}) {
  Run& run = p.run;
  if (!run.is_set(name + "_scale")) {
    return;
  }
  const Point a = p.face.at_position(run.number(name + "_idx1"), name + "_idx1");
  const Point b = p.face.at_position(run.number(name + "_idx2"), name + "_idx2");
  const Image s = sticker(run, name, partner_flag, partner);
  run.layer.place_sticker_xy(p.canvas, s, rotation, run.number(name + "_scale"), anchor,
                             sticker_mode(run, name + "_mode"), a, b);
}

void point_stickers(const Placing& p) {
  const Face& f = p.face;
  const double r = p.rotation;
  point_sticker(p, "p19", f.landmark(19), r);
  point_sticker(p, "p24", f.landmark(24), r, "ps24_flip_ps19", "p19");
  point_sticker(p, "p8", f.landmark(8), r);
  point_sticker(p, "p28", f.landmark(27), r);
  for (int k : {60, 61, 62, 63, 66, 64}) {
    point_sticker(p, "p" + std::to_string(k), f.landmark(k), r);
  }
  const Point nose = f.landmark(33), lip = f.landmark(51);
  point_sticker(p, "p76", {(nose.x + lip.x) / 2, (nose.y + lip.y) / 2}, r / 2);
}

// The ten sections for one face, each a scope of 0.1.
void sections(const Placing& p) {
  Run& run = p.run;
  ImageLayer& layer = run.layer;
  const double r = p.rotation;
  Scope section(layer, 0.1);
  section_background_and_face(p);

  section.next(0.1);
  if (run.is_set("ps12_scale")) {
    const Image s = sticker(run, "s12", "ps12_flip_ps11", "s11");
    layer.place_11(p.canvas, s, r, p.look("ps12"), p.L(16, 9), {0, 0});
  }

  section.next(0.1);
  if (run.is_set("ps10_scale")) {
    const Image s = sticker(run, "s10");
    layer.place_10(p.canvas, s, r, p.look("ps10"), p.L(48, 67), p.L(1, 15), p.L(31, 35), {0, 0},
                   p.cut("ps10"));
  }

  section.next(0.1);
  if (run.is_set("ps9_scale")) {
    const Image s = sticker(run, "s9");
    layer.place_9(p.canvas, s, r, p.look("ps9"), p.L(48, 60), {0, 0});
  }

  section.next(0.1);
  point_stickers(p);

  section.next(0.1);
  if (run.is_set("ps1_scale")) {
    const Image s = sticker(run, "s1");
    layer.place_1(p.canvas, s, r, p.look("ps1"), p.L(17, 21), p.L(0, 1), p.L(27, 29), p.L(36, 41),
                  {0, 0}, p.cut("ps1"));
  }

  section.next(0.1);
  if (run.is_set("ps2_scale")) {
    const Image s = sticker(run, "s2", "ps2_flip_ps1", "s1");
    layer.place_2(p.canvas, s, -r, p.look("ps2"), p.L(22, 26), p.L(15, 16), p.L(27, 29),
                  p.L(42, 47), {0, 0}, p.cut("ps2"));
  }

  section.next(0.1);
  if (run.is_set("ps3_scale")) {
    const Image s = sticker(run, "s3");
    layer.place_3(p.canvas, s, r, p.look("ps3"), p.L(36, 41), {0, 0});
  }

  section.next(0.1);
  if (run.is_set("ps4_scale")) {
    const Image s = sticker(run, "s4", "ps4_flip_ps3", "s3");
    layer.place_4(p.canvas, s, r, p.look("ps4"), p.L(42, 47), {0, 0});
  }

  section.next(0.1);
  if (run.is_set("ps7_scale")) {
    const Image s = sticker(run, "s7");
    const Point at{p.face.landmark(33).x, p.face.landmark(30).y};
    layer.place_sticker_xy(p.canvas, s, r, run.number("ps7_scale"), at,
                           sticker_mode(run, "ps7_mode"), p.face.landmark(14), p.face.landmark(16));
  }
}

// The warps of `warps_str` at the face's landmarks, each on the output of the one before; the
// radius and intensity in hundredths of the picture's shorter side.
void warp_face(Run& run, Image& canvas, const Face& face, const std::vector<WarpText>& warps) {
  const Size size = canvas.size();
  const double unit = (size.w <= size.h ? size.w : size.h) / 100;
  for (std::size_t w = 0; w < warps.size(); ++w) {
    const WarpText& text = warps[w];
    const std::string where = "warp " + std::to_string(w + 1);
    const Point centre = face.at_position(text.anchor, where + " anchor");
    Warp warp;
    try {
      warp = warp_of(text.mode, text.direction, centre, text.radius * unit, text.intensity * unit);
    } catch (const Error& error) {
      throw Error("warps_str: " + where + ": " + error.what());
    }
    // The warp's values stay in the shared parameters, where other warping effects read them.
    run.set("radius", text.radius * unit);
    run.set("direction", text.direction);
    run.set("intensity", text.intensity * unit);
    Image warped = run.clone(canvas);
    run.layer.liquify(canvas, warped, warp);
    canvas = std::move(warped);
  }
}

void face(Run& run) {
  ImageLayer& layer = run.layer;
  const Handle photo = layer.load_image("userPhotoSrc");
  Image canvas = run.clone(photo);
  const std::vector<Face> faces = faces_of(run.text("points_str"), run.size_of(photo));
  const std::vector<WarpText> warps =
      run.is_set("warps_str") ? warps_of(run.text("warps_str")) : std::vector<WarpText>{};
  for (const Face& f : faces) {
    Scope one(layer, 1.0 / static_cast<double>(faces.size()));
    const double rotation =
        layer.getRotation(photo, f.landmark(36), f.landmark(45), f.landmark(30), f.landmark(48),
                          f.landmark(54), f.landmark(1), f.landmark(15));
    sections({run, canvas, f, rotation});
    warp_face(run, canvas, f, warps);
  }
  layer.save_image(canvas, "result");
}

// The numbers of `points_str` marked as they stand, a white 2 x 2 square at every pair: hand it
// pixels.
void face_test(Run& run) {
  ImageLayer& layer = run.layer;
  const Handle photo = layer.load_image("userPhotoSrc");
  Image canvas = run.clone(photo);
  const std::vector<Face> faces = faces_of(run.text("points_str"), {1, 1});
  for (const Face& f : faces) {
    for (std::size_t i = 0; i + 1 < f.points.size(); i += 2) {
      layer.draw_rect(canvas, {f.points[i], f.points[i + 1], 2, 2}, kWhite);
    }
  }
  layer.save_image(canvas, "result");
}

}  // namespace

void add_face_effects(EffectTable& table) {
  table.add("face", face, Calls::once);
  table.add("face_test", face_test, Calls::once);
}

}  // namespace efx
