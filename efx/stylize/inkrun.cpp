// The line-drawing animation: the picture drawn stroke by stroke, a picture stored per cycle.
#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

void inkrun(Run& run) {
  ImageLayer& layer = run.layer;
  Scope all(layer, 1.0);
  // The working images, made from the picture: the drawing keeps its state in them.
  Scope preparation(layer, 0.1);
  const Handle image = layer.load_image("image");
  const Handle background = layer.load_image("fondo");
  Image untouched = run.clone(image);
  Image lines = run.clone(image);
  layer.convert_rgb_to_bw(lines, lines);
  Image grey = run.clone(image);
  layer.convert_rgb_to_bw(grey, grey);
  Image draft = run.clone(image);
  Image finished = run.clone(image);
  constexpr double kSkipframe = 10;  // drawing steps a cycle
  double notfinished = 1000;
  preparation.close();
  while (notfinished > 0) {
    Scope cycle(layer, kSkipframe / notfinished);
    notfinished =
        layer.inkrun(image, background, untouched, draft, finished, lines, grey, kSkipframe);
    Image copy = run.clone(draft);
    save_asset(run, image, copy);
  }
}

}  // namespace

void add_inkrun_effects(EffectTable& table) {
  table.add("inkrun", inkrun, Calls::once);
}

}  // namespace efx
