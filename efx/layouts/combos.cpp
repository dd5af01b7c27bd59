// The numbered combos: a filter chained with a second filter, a picture frame or the tiled
// rotation.
#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/painting.hpp"
#include "efx/frame/picture_frame.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/frame/tiling.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

// The common shape of a combo: each frame loads the photo, `make` turns it into the combo's
// output within the load (0.10) and work (0.80) scopes, the photo comes back outside the person
// where the combo has a mask step, and the store scope (0.10) brings video frames to size.
enum class MaskStep { none, keep_person };

template <class Make>
void combo(Run& run, MaskStep mask_step, const Make& make) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    // `make` has to move `phase` on to the 0.80 work scope itself, because this function only
    // opens the load scope before the call and the store scope after it. It must also leave
    // `photo` unchanged, since `keep_person` takes the original pixels from it.
    Image output = make(photo, frame, phase);
    if (mask_step == MaskStep::keep_person) {
      keep_person(run, photo, output);
    }
    phase.next(0.10);
    // `frame` is the photo's size, which can differ from the output's: `framed` returns a picture
    // as large as "res1".
    store_layout(run, output, frame);
  });
}

void combo611(Run& run) {
  combo(run, MaskStep::keep_person, [&](Handle photo, Size frame, Scope& phase) {
    Image output = run.create(frame);
    phase.next(0.80);
    {
      // These two shares divide the surrounding work scope and add up to 1. `_compose` has to come
      // first, as both calls write to `output` and in the other order it would write over the
      // painted result.
      Scope texture(run.layer, 0.20);
      _compose(run, photo, output, run.number("zoom"), run.number("transparency"),
               run.number("mirror"));
      texture.next(0.80);
      _painting_filter(run, photo, output, painting_settings(run));
    }
    return output;
  });
}

void combo1548(Run& run) {
  combo(run, MaskStep::keep_person, [&](Handle photo, Size frame, Scope& phase) {
    ImageLayer& layer = run.layer;
    Image grey = run.clone(photo);
    // Going to one channel and back leaves three equal channels, so the painting filter gets a
    // grey picture in colour layout. It happens on a clone because `keep_person` still needs the
    // photo's colours.
    layer.convert_rgb_to_bw(grey, grey);
    layer.convert_bw_to_rgb(grey, grey);
    phase.next(0.80);
    // Read once, before the tiles are cut, so that every tile is painted with the same settings.
    const PaintingSettings settings = painting_settings(run);
    if (!is_tiled(run)) {
      _painting_filter(run, grey, grey, settings);
      return grey;
    }
    // The tiles are cut from `grey`, which has to stay as it is until the last one is done, so the
    // result is collected in a second picture. The untiled branch above can work in place.
    Image painted = run.create(frame);
    split_fun(
        run, [&](Handle tile, Handle out) { _painting_filter(run, tile, out, settings); }, grey,
        frame, TileOutput{}, painted, grid_of(run));
    return painted;
  });
}

void combo714(Run& run) {
  combo(run, MaskStep::keep_person, [&](Handle /*photo*/, Size frame, Scope& phase) {
    // The picture is loaded a second time, as grey, and the colour photo goes unused here; `combo`
    // still needs it for the size and the mask step. The filter reads the one-channel grey, and
    // its destination starts out as the same grey in three channels.
    const Handle grey = run.layer.load_image_bw("userPhotoSrc");
    Image picture = run.create(frame);
    run.layer.convert_bw_to_rgb(grey, picture);
    phase.next(0.80);
    _painting_filter(run, grey, picture, painting_settings(run));
    return picture;
  });
}

// The photo, first changed by `pre_filter`, behind the frame of "res1": the output has the
// frame's size.
template <class PreFilter>
Image framed(Run& run, Handle photo, Scope& phase, const PreFilter& pre_filter) {
  // `pre_filter` works in place, with this clone as both source and destination, so the loaded
  // photo keeps its pixels.
  Image copy = run.clone(photo);
  const Handle picture_frame = run.layer.load_image_alpha("res1");
  Image out = run.create(run.size_of(picture_frame));
  phase.next(0.80);
  // The filter has to run before `frame_internal`, so that it changes the photo alone and not the
  // frame around it. Both come after the scope change and so belong to the work share.
  pre_filter(copy.handle());
  frame_internal(run, copy, picture_frame, out);
  return out;
}

void combo1083(Run& run) {
  combo(run, MaskStep::none, [&](Handle photo, Size /*frame*/, Scope& phase) {
    return framed(run, photo, phase,
                  [&](Handle copy) { newbilateral(run, copy, copy, run.number("intensity"), 2); });
  });
}

void combo1539(Run& run) {
  combo(run, MaskStep::none, [&](Handle photo, Size /*frame*/, Scope& phase) {
    return framed(run, photo, phase, [&](Handle copy) {
      run.layer.shock_filter(copy, copy, 1, 2, run.number("intensity"), 1);
    });
  });
}

void combo725(Run& run) {
  combo(run, MaskStep::keep_person, [&](Handle photo, Size frame, Scope& phase) {
    Image painted = run.clone(photo);
    _painting_filter(run, photo, painted, painting_settings(run));
    // The recipe is built from the photo's size and twice `totalsize`, whereas combo608 passes
    // `totalsize` as it is. For a 600 x 400 photo the last argument below is {1200, 800, 600,
    // 400}.
    TiledRotation recipe(run, frame, run.number("zoomf"), 2 * run.number("totalsize"));
    phase.next(0.80);
    return recipe.lay_and_turn(painted, TurnFilter::linear,
                               {2 * frame.w, 2 * frame.h, frame.w, frame.h});
  });
}

void combo608(Run& run) {
  combo(run, MaskStep::none, [&](Handle photo, Size frame, Scope& phase) {
    Image copy = run.clone(photo);
    const Handle picture_frame = run.layer.load_image_alpha("res1");
    const Size frame_size = run.size_of(picture_frame);
    Image framed_photo = run.create(frame_size);
    frame_internal(run, copy, picture_frame, framed_photo);
    // The recipe takes the size of the framed picture, but the last argument below comes from the
    // photo: {300, 200, 600, 400} for a photo of 600 x 400.
    TiledRotation recipe(run, frame_size, run.number("zoomf"), run.number("totalsize"));
    phase.next(0.80);
    return recipe.lay_and_turn(framed_photo, TurnFilter::cubic,
                               {frame.w / 2, frame.h / 2, frame.w, frame.h});
  });
}

}  // namespace

void add_combo_effects(EffectTable& table) {
  table.add("combo611", combo611);
  table.add("combo1548", combo1548);
  table.add("combo714", combo714);
  table.add("combo1083", combo1083);
  table.add("combo1539", combo1539);
  table.add("combo725", combo725);
  table.add("combo608", combo608);
}

}  // namespace efx
