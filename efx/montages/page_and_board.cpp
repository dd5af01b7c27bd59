// Two montages that join both recipes: the person, cut out when there is a mask, is restyled,
// and one window of the cut-out is projected onto a quad of the scene, the same window of the
// mask with it, so that on the quad only the person shows. A newspaper page in halftone, and a
// chalkboard in grey.
#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/cut_out.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/window_montage.hpp"
#include "efx/montages/window_scenes.hpp"

namespace efx {

namespace {

using namespace scenes;

// The person (or stand-in) mask's window projected like the picture: black where the person
// stands on the quad, white everywhere else. `mask` is consumed.
Image person_on_quad(WindowMontage& montage, Image mask, const Quad& quad, double push) {
  ImageLayer& layer = montage.layer();
  layer.convert_bw_to_rgb(mask, mask);
  const Image window = montage.cut_window(std::move(mask));
  Image alpha = montage.black();
  montage.project(window, alpha, quad, push);
  layer.convert_rgb_to_bw(alpha, alpha);
  layer.absdiff(alpha, 255, alpha);
  return alpha;
}

void newspaper(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    CutOut cut(run, {.canvas = kNewspaper.canvas, .margin = kNewspaperMargin});
    cut.load();
    if (cut.masked()) {
      Scope step(layer, 0.10);
      cut.crop();
      step.next(0.10);
      cut.fit_mask();
    }
    // A grey halftone laid in "Overlay" over its own grey.
    Scope phase(layer, 0.40);
    Image& photo = cut.photo();
    const Size cut_size = photo.size();
    layer.convert_rgb_to_bw(photo, photo);
    layer.convert_bw_to_rgb(photo, photo);
    {
      const Image grey = run.clone(photo);
      const double cell = run.number("w");
      const DotShape shape =
          run.text_or("sprite", "") == "Square" ? DotShape::square : DotShape::round;
      layer.newsprint(photo, photo, shape, {{cell, cell}, run.number("angle")},
                      run.colour("b0", "g0", "r0"), run.colour("b1", "g1", "r1"));
      layer.blend(photo, grey, photo, BlendMode::Overlay);
    }
    phase.next(0.10);
    WindowMontage montage(run, kNewspaper);
    Image window = montage.cut_window(std::move(photo));
    Image page = montage.black();
    montage.project(window, page, kNewspaperPage, 1);
    window.reset();
    // Without a person mask a white one stands in: the whole window shows.
    Image mask;
    if (cut.masked()) {
      mask = std::move(cut.mask());
    } else {
      mask = run.create(cut_size);
      layer.fill(mask, kWhite);
    }
    Image outside = person_on_quad(montage, std::move(mask), kNewspaperPage, 1);
    phase.next(0.10);
    const Handle scene = montage.blend_scene(page, BlendMode::Multiply);
    layer.blend_mask(page, scene, outside, page);
    outside.reset();
    montage.front(page, scene);
    store_window(run, page, cut.frame_size());
  });
}

void chalkboard(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    phase.next(0.10);
    CutOut cut(run, {.canvas = kChalkboard.canvas, .margin = kChalkboardMargin});
    cut.load();
    cut.cut_out();
    // Smoothed, grey and contrasted, like a drawing in chalk.
    Image& photo = cut.photo();
    newbilateral(run, photo, photo, run.number("intensity"), run.number("iter"));
    layer.convert_rgb_to_bw(photo, photo);
    layer.convert_bw_to_rgb(photo, photo);
    layer.brightness_contrast(photo, run.number("contrast"), run.number("brightness"));
    WindowMontage montage(run, kChalkboard);
    const double push = run.number("zoom");
    Image window = montage.cut_window(std::move(photo));
    Image board = montage.black();
    montage.project(window, board, kChalkboardBoard, push);
    window.reset();
    Image outside;
    if (cut.masked()) {
      outside = person_on_quad(montage, std::move(cut.mask()), kChalkboardBoard, push);
    }
    const Handle scene = montage.double_blend(board, BlendMode::Overlay);
    if (outside.handle().id != 0) {
      layer.blend_mask(board, scene, outside, board);
      outside.reset();
    }
    montage.front(board, scene);
    store_window(run, board, cut.frame_size());
  });
}

}  // namespace

void add_page_and_board_montages(EffectTable& table) {
  table.add("newspaper", newspaper);
  table.add("chalkboard", chalkboard);
}

}  // namespace efx
