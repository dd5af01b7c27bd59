// Texture filters: the photo smoothed over linen, drawn over a texture, worked into a texture's
// grain, or knitted over a background colour.
#include "efx/filters/painterly.hpp"
#include "efx/filters/texture_canvas.hpp"
#include "efx/frame/asset.hpp"
#include "efx/frame/table.hpp"

namespace efx {

// Works in place and leaves the image alone when `iterations` is zero or negative, so a host
// switches the step off with a 0.
void deblur_step(Run& run, Handle img, double amplitude, double iterations) {
  if (iterations > 0) {
    run.layer.deblur(img, img, amplitude, iterations, 20, 0.1);
  }
}

namespace {

struct Deblur {
  double thick = 0, iterations = 0;
};

Deblur deblur_settings(const Run& run) {
  return {run.number("deblur_thick"), run.number("deblur_int")};
}

// The source is ignored: the blur works in place on `result`, which must therefore hold the photo
// already. With no blur passes only the texture and the deblur remain.
void _linen(Run& run, Handle /*source*/, Handle result, Handle canvas, double bilateral_intensity,
            Deblur deblur) {
  for (int pass = 0; pass < whole_count(bilateral_intensity); ++pass) {
    run.layer.cimg_blur_bilateral(result, result, 10, 7);
  }
  run.layer.blend(result, canvas, result, BlendMode::Multiply);
  // The deblur follows the texture, so it sharpens the weave together with the photo.
  deblur_step(run, result, deblur.thick, deblur.iterations);
}

// The texture and settings are read once before the loop, while the canvas is fitted again in each
// frame because it depends on that frame's photo size.
void linen(Run& run) {
  // One texture serves every frame: a copy of our own, which outlives the frame it came with.
  const Image texture = run.clone(run.layer.load_image("txt"));
  const double bilateral_intensity = run.number("bilateral_intensity");
  const Deblur deblur = deblur_settings(run);
  frame_loop(run, [&] {
    Scope phase(run.layer, 0.10);
    Asset photo = load_asset(run, "userPhotoSrc");
    const Size size = run.size_of(photo.loaded);
    const Image canvas = fit_texture(run, texture, size);
    phase.next(0.90);
    const Worker worker = [&](Handle source, Handle result) {
      _linen(run, source, result, canvas, bilateral_intensity, deblur);
    };
    // The working copy becomes the result without another clone; `photo.loaded` stays as the
    // source and as the original for `save_asset`.
    Image result = std::move(photo.copy);
    if (is_tiled(run)) {
      split_fun(run, worker, photo.loaded, size, TileOutput{}, result, grid_of(run));
    } else {
      worker(photo.loaded, result);
    }
    save_asset(run, photo.loaded, result);
  });
}

// Order matters here: the drawing is sharpened and smoothed first, and the texture comes last, so
// that the smoothing does not wear away its grain.
void _txt_draw(Run& run, Handle source, Handle result, Handle canvas, double smooth, Deblur deblur,
               const Segmentation& seg, double polydist) {
  run.layer.txt_draw(source, result, seg, polydist);
  deblur_step(run, result, deblur.thick, deblur.iterations);
  smoothing_passes(run, result, smooth);
  run.layer.blend(result, canvas, result, BlendMode::Hardlight);
}

void txt_draw(Run& run) {
  const double smooth = run.number("smooth");
  const Deblur deblur = deblur_settings(run);
  const Segmentation seg{run.number("sigma_value"), run.number("k"), run.number("min_size")};
  const double polydist = run.number("polydist");
  // Declared outside the setup lambda because the worker it returns captures by reference and runs
  // after the setup has ended; a canvas local to the setup would be gone by then.
  Image canvas;
  prepared_frame(run,
                 [&](Handle photo) {
                   const Asset texture = load_asset(run, "txt");
                   // The fitted canvas is a new image, so the loaded texture asset may end with
                   // this lambda.
                   canvas = fit_texture(run, texture.copy, run.size_of(photo));
                   return [&](Handle source, Handle result) {
                     _txt_draw(run, source, result, canvas, smooth, deblur, seg, polydist);
                   };
                 },
                 {.result = ResultImage::black, .tiles = TileOutput{}});
}

void txt_liquify(Run& run) {
  // Small regions, so that the texture's grain turns from piece to piece.
  constexpr Segmentation kPieces{.sigma_value = 0.5, .k = 1, .min_size = 30};
  constexpr double kPolydist = 4;
  // Filled by the setup and read by the worker later, so it must outlive the setup lambda.
  Image texture;
  prepared_frame(run,
                 [&](Handle) {
                   texture = run.clone(run.layer.load_image_alpha("txt"));
                   return [&](Handle source, Handle result) {
                     run.layer.txt_liquify(source, result, texture, kPieces, kPolydist);
                   };
                 },
                 {.result = ResultImage::black, .tiles = TileOutput{}});
}

// The knitting settings, gathered once so that the worker does not ask the host again for each
// tile.
struct Knit {
  double w = 0, h = 0, pw = 0, ph = 0, fill = 0, d = 0;
};

// There is nothing to prepare from the photo, so the setup ignores its argument and only hands
// back the worker. The settings captured by reference live until `prepared_frame` returns.
void txt_synth(Run& run) {
  // With `filled` 1 the stitches are filled, whatever `fillv` holds.
  const Knit knit{run.number("w"),
                  run.number("h"),
                  run.number("pw"),
                  run.number("ph"),
                  run.is_one("filled") ? -1 : run.number("fillv"),
                  run.number("d")};
  const Deblur deblur = deblur_settings(run);
  const Colour background = run.colour("b0", "g0", "r0");
  prepared_frame(
      run,
      [&](Handle) {
        // One worker serves both the whole photo and the tiles; on a tile that already starts in
        // the background colour the fill changes nothing.
        return [&](Handle source, Handle result) {
          // The whole photo's result starts black; every tile starts with the background.
          run.layer.fill(result, background);
          run.layer.txt_synth(source, result, knit.w, knit.h, knit.pw, knit.ph, knit.fill, knit.d);
          deblur_step(run, result, deblur.thick, deblur.iterations);
        };
      },
      {.result = ResultImage::black, .tiles = TileOutput{TileStart::colour, background}});
}

}  // namespace

// The keys are the names under which the table holds these effects; the functions themselves are
// not visible outside this file.
void add_texture_effects(EffectTable& table) {
  table.add("linen", linen);
  table.add("txt_draw", txt_draw);
  table.add("txt_liquify", txt_liquify);
  table.add("txt_synth", txt_synth);
}

}  // namespace efx
