// Diffusion filters: each hands the whole photo to one smoothing, sharpening or normalising
// operation, in the three-phase frame.
#include "efx/filters/edge_preserving.hpp"
#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"

namespace efx {

namespace {

// The shock filter's settings: the tensor's integration scale is fixed at one pixel.
void shock(Run& run, Handle source, Handle result) {
  run.layer.shock_filter(source, result, 1, run.number("str_sigma"), run.number("blend"),
                         run.number("iter"));
}

// Smooths the copy in place, over and over. The passes run on floats scaled from 0..255 to 0..1,
// so nothing is rounded to bytes between them, and the end scales back by 255.
void coherence_filter(Run& run) {
  three_phase_frame(run, [&](Handle /*photo*/, Handle copy) {
    ImageLayer& layer = run.layer;
    layer.convert_to_float(copy, copy, 1.0 / 255);
    // With 4 passes each scope takes 0.25. With 0 the loop body never runs, so the division by
    // `passes` is not reached and the copy is just converted there and back.
    const int passes = whole_count(run.number("iter"));
    for (int pass = 0; pass < passes; ++pass) {
      Scope one(layer, 1.0 / passes);
      layer.anisotropic_smooth(copy, copy, run.number("rho"), run.number("sigma"),
                               run.number("dt"));
    }
    layer.convert_to_char(copy, copy, 255);
  });
}

// The bilateral output goes to an image of its own, so the shock filter reads smoothed pixels and
// the loaded photo is not written to.
void hard_softening(Run& run) {
  three_phase_frame(run, [&](Handle photo, Handle copy) {
    Image smoothed = run.clone(photo);
    newbilateral(run, photo, smoothed, 20, 2);
    shock(run, smoothed, copy);
  });
}

void shock_filter(Run& run) {
  three_phase_frame(run, [&](Handle photo, Handle copy) { shock(run, photo, copy); });
}

void blur(Run& run) {
  three_phase_frame(run, [&](Handle photo, Handle copy) {
    run.layer.blur(photo, copy, run.number("blur_intensity"));
  });
}

// Source and destination are both the copy. `p5` acts as a switch: exactly 1 passes 1, and other
// numbers, such as 0.5 or 2, pass 0.
void normalize_local(Run& run) {
  three_phase_frame(run, [&](Handle /*photo*/, Handle copy) {
    run.layer.normalize_local(copy, copy, run.number("p1"), run.number("p2"), run.number("p3"),
                              run.number("p4"), run.number("p5") == 1 ? 1 : 0, run.number("p6"),
                              run.number("p7"));
  });
}

void cimg_test(Run& run) {
  three_phase_frame(run, [&](Handle photo, Handle copy) { run.layer.cimg_test(photo, copy); });
}

}  // namespace

void add_diffusion_effects(EffectTable& table) {
  table.add("coherence_filter", coherence_filter);
  table.add("hard_softening", hard_softening);
  table.add("shock_filter", shock_filter);
  table.add("blur", blur);
  table.add("normalize_local", normalize_local);
  table.add("cimg_test", cimg_test);
}

}  // namespace efx
