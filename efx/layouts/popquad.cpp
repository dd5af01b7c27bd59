// The pop-art poster: the grey square crop repeated in a grid, each cell painted with its own few
// flat colours from a palette of 27, one colour per band of grey levels.
#include <cmath>
#include <string>
#include <vector>

#include "efx/frame/standard_frame.hpp"
#include "efx/frame/table.hpp"
#include "efx/layouts/steps.hpp"

namespace efx {

namespace {

constexpr int kPaletteSize = 27;

// Colour j of the host's palette, from `r<j>`, `g<j>` and `b<j>`.
Colour palette_colour(const Run& run, int j) {
  const std::string n = std::to_string(j);
  return run.colour("b" + n, "g" + n, "r" + n);
}

// The colour table of the cell that starts at palette entry `start`: `colors` consecutive
// colours, the darkest grey levels taking the first, each over a band as wide as its weight.
void fill_cell_table(Run& run, Handle table, int start, int colors,
                     const std::vector<double>& weights, double per_weight) {
  double first = 0;
  for (int k = 0; k < colors; ++k) {
    const int j = start + k;
    const double width = per_weight * weights[static_cast<std::size_t>((j + 1) % colors)];
    // Hard bands: this layer's last argument of `fill_lut` would blend each band into the one
    // before, and the poster's colours are flat.
    run.layer.fill_lut(table, palette_colour(run, j), first, first + width - 1, 0);
    first += width;
  }
}

void popquad(Run& run) {
  frame_loop(run, [&] {
    ImageLayer& layer = run.layer;
    Scope phase(layer, 0.10);
    const Handle photo = layer.load_image("userPhotoSrc");
    const Size frame = run.size_of(photo);
    Image square = run.clone(photo);
    const double s = square_crop(run, square, run.number("offset"));
    Image grey = run.clone(square);
    layer.togray(grey, grey);
    layer.normalize_char(grey, grey);
    Image cell = run.clone(grey);
    Image poster = run.create({s, s});
    Image table = run.create({1, 256});
    phase.next(0.80);
    const double cells = std::floor(run.number("gridsize"));
    if (!(cells >= 1)) {
      throw Error("parameter 'gridsize' must be at least 1 cell per side");
    }
    if (cells > s) {
      throw Error("parameter 'gridsize' must be at most " + std::to_string(static_cast<int>(s)) +
                  " cells per side, a pixel each");
    }
    const int grid = static_cast<int>(cells);
    const int colors = static_cast<int>(std::floor(run.number("colors")));
    if (colors < 1 || colors > 4) {
      throw Error("parameter 'colors' must be 1 to 4 colours per cell");
    }
    std::vector<double> weights;  // weight number m of the colours is weights[m - 1]
    double total = 0;
    for (int m = 1; m <= colors; ++m) {
      weights.push_back(run.number("color" + std::to_string(m) + "w"));
      total += weights.back();
    }
    if (!(total > 0)) {
      throw Error("the colour weights must not sum to 0");
    }
    const double per_weight = 256 / total;
    // Cells are cut a pixel larger where their side is fractional, so that neighbours overlap
    // rather than leave a black line.
    const double g = s / grid;
    const Size cell_size{std::ceil(g), std::ceil(g)};
    layer.resize(cell, cell, cell_size);
    const double blur = run.number("blur_intensity");
    if (blur > 0) {
      layer.blur(cell, cell, blur);
    }
    Image coloured = run.create(cell_size);
    for (int x = 0; x < grid; ++x) {
      for (int y = 0; y < grid; ++y) {
        const int start = (x * grid + y) * colors % (kPaletteSize + 1 - colors);
        fill_cell_table(run, table, start, colors, weights, per_weight);
        layer.apply_lut(cell, coloured, table);
        layer.copyTo(coloured, poster, {0, 0, cell_size.w, cell_size.h}, {y * g, x * g});
      }
    }
    phase.close();
    // The square in its own colours in a soft disc over the grid.
    if (run.is_one("circle_on_top")) {
      Image mask = run.create({s, s});
      layer.draw_circle(mask, {s / 2, s / 2}, s / 2, kWhite);
      layer.blur(mask, mask, 20);
      Image colour_square = run.clone(square);
      layer.blend_mask(poster, colour_square, mask, poster);
    }
    Scope store(layer, 0.10);
    store_layout(run, poster, frame);
  });
}

}  // namespace

void add_popquad_effects(EffectTable& table) {
  table.add("popquad", popquad);
}

}  // namespace efx
