#include "host/pixels/strokes/paintings.hpp"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <optional>

#include "host/pixels/edges.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"
#include "host/pixels/strokes/brush.hpp"
#include "host/pixels/strokes/painter.hpp"

namespace host::pixels {

namespace {

constexpr float kPi = 3.14159265f;

// A fresh float copy of `src` in 0..255; an 8-bit photo is converted once, not converted and
// then copied.
cv::Mat float_colour(const cv::Mat& src) {
  cv::Mat f = as_kind(src, 3, CV_32F);
  const double scale = 255.0 / unit_of(src);
  if (scale == 1.0 && f.data != src.data) {
    return f;
  }
  cv::Mat out;
  f.convertTo(out, CV_32FC3, scale);
  return out;
}

cv::Mat to_8bit(const cv::Mat& f) {
  cv::Mat out;
  f.convertTo(out, CV_8UC3);
  return out;
}

float longer_side(const cv::Mat& m) {
  return float(std::max(m.cols, m.rows));
}

float longer_side(const Placement& place) {
  return float(std::max(place.whole.width, place.whole.height));
}

// The flow of a piece as the whole picture's flow finds it there.
FlowSettings flow_of(const PieceOf& piece) {
  FlowSettings settings;
  settings.whole_side = std::max(piece.place.whole.width, piece.place.whole.height);
  settings.peak = piece.flow_peak;
  return settings;
}

// Smooth value noise in 0..1 with cells of `cell` pixels.
float value_noise(float x, float y, float cell, std::uint32_t salt) {
  const float fx = x / cell, fy = y / cell;
  const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  const float tx = fx - float(ix), ty = fy - float(iy);
  const auto h = [&](int a, int b) { return hash01(std::uint32_t(a), std::uint32_t(b), salt); };
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float top = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * sx;
  const float bottom = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

// The direction of a dab at (x, y) of a piece at `origin` in a picture of `whole` size,
// radians.
float dab_angle(efx::Orientation orientation, float x, float y, cv::Size size,
                const Placement& place, const cv::Mat& grey, const cv::Mat& hue, const Flow* flow,
                std::uint32_t hash_x, std::uint32_t hash_y) {
  const int px = std::clamp(int(x), 0, size.width - 1);
  const int py = std::clamp(int(y), 0, size.height - 1);
  const cv::Point origin = place.origin;
  const cv::Size whole = place.whole;
  // Centres and noise in the whole picture's pixels.
  const float cx = float(whole.width) / 2 - float(origin.x);
  const float cy = float(whole.height) / 2 - float(origin.y);
  const float side = float(std::max(whole.width, whole.height));
  const float wx = x + float(origin.x), wy = y + float(origin.y);
  switch (orientation) {
    case efx::Orientation::value:
      return grey.at<float>(py, px) / 255 * kPi;
    case efx::Orientation::radius:
      return std::hypot(x - cx, y - cy) / (0.25f * side) * kPi;
    case efx::Orientation::random:
      return hash01(hash_x, hash_y, 77) * kPi;
    case efx::Orientation::radial:
      return std::atan2(y - cy, x - cx);
    case efx::Orientation::flowing:
      return (value_noise(wx, wy, side / 3, 5) * 1.4f + value_noise(wx, wy, side / 9, 6) * 0.6f) *
             2 * kPi;
    case efx::Orientation::hue:
      return float(hue.at<uchar>(py, px)) / 180 * kPi;
    case efx::Orientation::adaptive: {
      const cv::Vec2f t = flow->at(x, y);
      return std::atan2(t[1], t[0]);
    }
  }
  return 0;
}

// The mean over channels of |a - b|, one band of rows at a time so that the full-size
// difference never exists at once.
cv::Mat channel_distance(const cv::Mat& a, const cv::Mat& b) {
  constexpr int kBand = 64;
  cv::Mat out(a.size(), CV_32F);
  cv::Mat d;
  for (int y = 0; y < a.rows; y += kBand) {
    const cv::Range rows(y, std::min(a.rows, y + kBand));
    cv::absdiff(a.rowRange(rows), b.rowRange(rows), d);
    cv::Mat band = out.rowRange(rows);
    cv::transform(d, band, cv::Matx13f(1.0f / 3, 1.0f / 3, 1.0f / 3));
  }
  return out;
}

// Puts `items` in the order `index` gives (item k becomes items[index[k]]) without a second
// array of them.
template <class T>
void permute(std::vector<T>& items, const std::vector<std::size_t>& index) {
  std::vector<bool> placed(items.size(), false);
  for (std::size_t start = 0; start < items.size(); ++start) {
    if (placed[start]) {
      continue;
    }
    T held = std::move(items[start]);
    std::size_t at = start;
    while (index[at] != start) {
      items[at] = std::move(items[index[at]]);
      placed[at] = true;
      at = index[at];
    }
    items[at] = std::move(held);
    placed[at] = true;
  }
}

// The edge strength, 0..1, blurred over a third of a dab of `length` pixels.
cv::Mat dab_detail(const cv::Mat& src, float length) {
  cv::Mat detail;
  edge_strength(src, double(std::max(1.0f, length / 3) / 2), 1)
      .convertTo(detail, CV_32F, 1.0 / 255);
  return gaussian(detail, double(std::max(1.0f, length / 3)));
}

float dab_length(double size) {
  return std::clamp(float(size), 2.0f, 200.0f);
}

// Calls `visit(gx, gy)` for each cell of a grid of `step` pixels laid from the whole picture's
// corner that reaches a piece of `size` at `place`, (gx, gy) the cell's corner in the whole
// picture's pixels: so that every piece hashes and seeds the same cells.
template <class Visit>
void for_cells_reaching(const Placement& place, cv::Size size, float step, const Visit& visit) {
  const cv::Point2f origin(place.origin);
  const float end_x = std::min(origin.x + float(size.width), float(place.whole.width));
  const float end_y = std::min(origin.y + float(size.height), float(place.whole.height));
  for (float gy = 0; gy < end_y; gy += step) {
    if (gy + step < origin.y) {
      continue;
    }
    for (float gx = 0; gx < end_x; gx += step) {
      if (gx + step < origin.x) {
        continue;
      }
      visit(gx, gy);
    }
  }
}

}  // namespace

double dab_detail_peak(const cv::Mat& src, double length) {
  double most = 0;
  cv::minMaxLoc(dab_detail(src, dab_length(length)), nullptr, &most);
  return most;
}

cv::Mat dabs(const cv::Mat& src, const cv::Mat& tip, const efx::ImpressionistSettings& settings,
             const PieceOf& piece) {
  const int rows = src.rows, cols = src.cols;
  const float length = dab_length(settings.size);
  const float density = std::clamp(float(settings.density), 0.1f, 10.0f);
  // The directions first: their making needs the most room, while little else is alive.
  Flow flow;
  if (settings.orientation == efx::Orientation::adaptive) {
    flow = edge_tangent_flow(src, flow_of(piece));
    flow.magnitude.release();  // only the directions turn dabs
  }
  // The float photo is made again where it is needed rather than kept: at full size it is the
  // largest thing alive besides the canvas.
  cv::Mat canvas, grey, hue;
  {
    const cv::Mat f = float_colour(src);
    // The underpainting keeps paper from showing between dabs.
    canvas = gaussian(f, double(length / 3));
    if (settings.orientation == efx::Orientation::value) {
      grey = as_kind(f, 1, CV_32F);
    }
    if (settings.orientation == efx::Orientation::hue) {
      cv::Mat hsv;
      cv::cvtColor(to_8bit(f), hsv, cv::COLOR_BGR2HSV);
      cv::extractChannel(hsv, hue, 0);
    }
  }
  // Where the photo has detail the dabs get shorter, so that faces stay faces.
  cv::Mat detail = dab_detail(src, length);
  double most = piece.detail_peak;
  if (most <= 0) {
    cv::minMaxLoc(detail, nullptr, &most);
  }
  detail *= most > 0 ? 1.0 / most : 0.0;
  // Coarse to fine (Hertzmann): the first layer covers the picture with dabs of the full size,
  // each finer layer of half the size lays dabs only where the painting so far still differs
  // from the photo by more than a few grey levels, so that eyes and mouths get small dabs and
  // the ground keeps its large ones.
  constexpr int kLayers = 3;
  constexpr float kDiffers = 22;  // colour distance, 0..255 levels per channel
  // Down to dabs of 6 pixels at the least.
  int layers = 1;
  while (layers < kLayers && length / float(1 << layers) >= 6) {
    ++layers;
  }
  for (int layer = 0; layer < layers; ++layer) {
    const float dab = length / float(1 << layer);
    const float width = std::max(1.0f, dab / 3);
    const float cell = std::max(1.0f, std::sqrt(dab * width / density));
    std::vector<Stroke> strokes;
    std::vector<float> order;
    {
      const cv::Mat colours = gaussian(src, double(width / 8), float_colour);
      const cv::Mat error = layer > 0 ? channel_distance(canvas, colours) : cv::Mat();
      if (layer == 0) {
        // The first layer lays a dab in every cell; the finer ones in a few.
        const auto cells = std::size_t(std::ceil(float(rows) / cell) + 1) *
                           std::size_t(std::ceil(float(cols) / cell) + 1);
        strokes.reserve(cells);
        order.reserve(cells);
      }
      const auto salt = std::uint32_t(layer) * 8;
      // The cells of the whole picture's grid, gx and gy in its pixels, that reach the piece; a
      // piece lays the dabs whose points lie on it.
      const cv::Point origin = piece.place.origin;
      const cv::Rect2f on_piece(0, 0, float(cols), float(rows));
      const cv::Rect2f in_picture(cv::Point2f(-origin), cv::Size2f(piece.place.whole));
      for_cells_reaching(piece.place, src.size(), cell, [&](float gx, float gy) {
        const auto hx = std::uint32_t(gx * 16), hy = std::uint32_t(gy * 16);
        float x = gx + hash01(hx, hy, 1 + salt) * cell - float(origin.x);
        float y = gy + hash01(hx, hy, 2 + salt) * cell - float(origin.y);
        if (layer > 0) {
          // A finer dab only where its cell still differs on the whole, laid on the point
          // that differs most.
          const cv::Rect area = cv::Rect(int(gx) - origin.x, int(gy) - origin.y,
                                         int(std::ceil(cell)), int(std::ceil(cell))) &
                                cv::Rect(0, 0, cols, rows);
          float sum = 0, worst = -1;
          for (int v = area.y; v < area.y + area.height; ++v) {
            const float* row = error.ptr<float>(v);
            for (int u = area.x; u < area.x + area.width; ++u) {
              sum += row[u];
              if (row[u] > worst) {
                worst = row[u];
                x = float(u) + 0.5f;
                y = float(v) + 0.5f;
              }
            }
          }
          if (area.empty() || sum < kDiffers * float(area.area())) {
            return;
          }
        }
        if (!on_piece.contains({x, y}) && in_picture.contains({x, y})) {
          return;  // a dab of the picture beyond this piece
        }
        const int px = std::clamp(int(x), 0, cols - 1), py = std::clamp(int(y), 0, rows - 1);
        const float angle = dab_angle(settings.orientation, x, y, src.size(), piece.place, grey,
                                      hue, &flow, hx, hy);
        const float shorter = 1 - 0.6f * std::sqrt(detail.at<float>(py, px));
        const float reach = std::max(0.0f, (dab * shorter) / 2 - width / 2);
        const cv::Point2f d(std::cos(angle) * reach, std::sin(angle) * reach);
        cv::Vec3f colour = colours.at<cv::Vec3f>(py, px);
        const float shade = 1 + (hash01(hx, hy, 3 + salt) - 0.5f) * 0.14f;
        colour = cv::Vec3f(std::min(255.0f, colour[0] * shade), std::min(255.0f, colour[1] * shade),
                           std::min(255.0f, colour[2] * shade));
        const float scale = 0.85f + 0.3f * hash01(hx, hy, 4 + salt);
        strokes.push_back({{cv::Point2f(x, y) - d * scale, cv::Point2f(x, y) + d * scale},
                           width * scale * (0.6f + 0.4f * shorter),
                           colour,
                           0.95f,
                           &tip});
        order.push_back(hash01(hx, hy, 5 + salt));
      });
    }
    if (layer + 1 == layers) {
      // The last sweep needs only the canvas and its dabs.
      detail.release();
      grey.release();
      hue.release();
      flow = Flow();
    }
    // Dabs in a hashed order, so that none of the grid shows.
    std::vector<std::size_t> index(strokes.size());
    for (std::size_t i = 0; i < index.size(); ++i) {
      index[i] = i;
    }
    std::sort(index.begin(), index.end(), [&](std::size_t a, std::size_t b) {
      return order[a] < order[b] || (order[a] == order[b] && a < b);
    });
    order = std::vector<float>();
    permute(strokes, index);
    index = std::vector<std::size_t>();
    sweep_strokes(canvas, strokes);
  }
  return to_8bit(canvas);
}

void sprite_strokes(const cv::Mat& src, cv::Mat& canvas, const std::array<cv::Mat, 3>& sprites,
                    const std::array<cv::Mat, 3>& highlights,
                    const efx::SpriteStrokeSettings& settings) {
  std::array<cv::Mat, 3> tips, lights;
  for (std::size_t i = 0; i < 3; ++i) {
    tips[i] = brush_from_picture(sprites[i]);
    lights[i] = brush_from_picture(highlights[i]);
  }
  const auto layer = [&](const efx::SpriteLayer& s) {
    PaintLayer out;
    out.radius = std::clamp(float(s.width), 1.0f, 200.0f) / 2;
    out.threshold = std::clamp(float(s.threshold), 0.0f, 255.0f);
    out.skip = std::clamp(float(s.sparseness), 0.0f, 50.0f) / 50;
    out.per_cell = std::clamp(int(settings.strokes_per_cell), 1, 4);
    out.shift = std::clamp(float(s.noise), 0.0f, 2.0f);
    out.angle_jitter = std::clamp(float(s.rotation), 0.0f, 180.0f) * kPi / 180;
    out.colour_jitter = std::clamp(float(s.colour), 0.0f, 1.0f);
    out.width_jitter = 0.3f;
    out.highlight = std::clamp(float(settings.highlight), 0.0f, 1.0f);
    for (std::size_t i = 0; i < 3; ++i) {
      out.brushes.push_back(&tips[i]);
      out.highlights.push_back(&lights[i]);
    }
    return out;
  };
  PaintSettings paint;
  // Cells half as wide again as the brush: the strokes still overlap, at half the count.
  paint.grid = 1.5f;
  paint.max_length = 8;
  paint.layers = {layer(settings.coarse), layer(settings.fine)};
  // A layer that is wholly skipped paints nothing, the first one included.
  paint.layers.erase(std::remove_if(paint.layers.begin(), paint.layers.end(),
                                    [](const PaintLayer& l) { return l.skip >= 1; }),
                     paint.layers.end());
  cv::Mat painted = float_colour(canvas);
  Flow flow = edge_tangent_flow(src);
  flow.magnitude.release();  // strokes follow the directions only
  // The paper is part of the picture: where it already matches the photo well enough, it shows.
  // The photo is made float and blurred for each layer as it comes: at 4000 x 3000 a float copy
  // held beside the canvas and the flow is 144 MB.
  paint_strokes([&](double sigma) { return gaussian(src, sigma, float_colour); }, painted, flow,
                paint, false);
  canvas = to_8bit(painted);
}

namespace {

// The picture around a piece for the first layer of `paint`, in a margin of the longest stroke:
// its reference, found at a scale the reference's blur hides, and the whole picture's flow.
struct PieceSurround {
  cv::Mat reference;  // CV_32FC3, 0..255, `factor` whole-picture pixels to a pixel
  Surround surround;
};

// Fills `out` in place: its samplers read its pictures where they lie.
void find_surround(PieceSurround& out, const cv::Mat& src, const PieceOf& piece,
                   const PaintSettings& paint) {
  const PaintLayer& first = paint.layers.front();
  const float radius = std::max(first.radius, 0.5f);
  const float sigma = paint.blur * radius;
  // A stroke's start lies within its length and half its widest width of what it covers; its
  // reference needs three sigmas more.
  out.surround.margin =
      int(std::ceil(radius * (float(paint.max_length) + 1 + first.width_jitter / 2))) + 1;
  const int k = std::max(1, int(sigma / 3));
  const int reach = out.surround.margin + int(std::ceil(3 * sigma)) + k;
  const cv::Rect whole_area(cv::Point(), piece.whole->size());
  cv::Rect area = cv::Rect(piece.place.origin - cv::Point(reach, reach),
                           src.size() + cv::Size(2 * reach, 2 * reach)) &
                  whole_area;
  // On the whole picture's grid of `k` pixels, so that every piece averages the same cells.
  const cv::Point corner(area.x / k * k, area.y / k * k);
  area = cv::Rect(corner, area.br() - corner);
  cv::Mat small = (*piece.whole)(area);
  if (k > 1) {
    cv::resize(small, small, cv::Size(std::max(1, area.width / k), std::max(1, area.height / k)), 0,
               0, cv::INTER_AREA);
  }
  out.reference = gaussian(float_colour(small), double(sigma) / k);
  const cv::Mat& reference = out.reference;
  out.surround.colour = [&reference, k, corner](cv::Point2f p) {
    // The centre of pixel j lies at corner + j k + (k - 1) / 2.
    const float qx = std::clamp((p.x - float(corner.x) - float(k - 1) / 2) / float(k), 0.0f,
                                float(reference.cols - 1));
    const float qy = std::clamp((p.y - float(corner.y) - float(k - 1) / 2) / float(k), 0.0f,
                                float(reference.rows - 1));
    const int x0 = int(qx), y0 = int(qy);
    const int x1 = std::min(x0 + 1, reference.cols - 1), y1 = std::min(y0 + 1, reference.rows - 1);
    const float fx = qx - float(x0), fy = qy - float(y0);
    const cv::Vec3f top =
        reference.at<cv::Vec3f>(y0, x0) * (1 - fx) + reference.at<cv::Vec3f>(y0, x1) * fx;
    const cv::Vec3f bottom =
        reference.at<cv::Vec3f>(y1, x0) * (1 - fx) + reference.at<cv::Vec3f>(y1, x1) * fx;
    return top * (1 - fy) + bottom * fy;
  };
  const cv::Mat& working = *piece.working_flow;
  const cv::Size whole = piece.place.whole;
  out.surround.direction = [&working, whole](cv::Point2f p) {
    return working_direction(working, whole, p);
  };
}

}  // namespace

void texture_strokes(const cv::Mat& src, cv::Mat& canvas, const cv::Mat& tip,
                     const PieceOf& piece) {
  const float side = longer_side(piece.place);
  PaintSettings paint;
  const float r = std::max(2.0f, side / 45);
  paint.layers = {paint_layer(r, 40, &tip), paint_layer(r / 2, 32, &tip),
                  paint_layer(std::max(1.0f, r / 4), 28, &tip)};
  for (PaintLayer& layer : paint.layers) {
    layer.width_jitter = 0.3f;
    layer.colour_jitter = 0.04f;
  }
  paint.curvature = 0.7f;
  paint.grid = 1.4f;
  paint.place = piece.place;
  // Strokes many times longer than a tile's overlap: a piece lays those of its surround too.
  // Where the whole picture is at hand, the directions are its own, cut to the piece.
  std::optional<PieceSurround> around;
  Flow flow;
  if (piece.whole != nullptr && piece.working_flow != nullptr) {
    find_surround(around.emplace(), src, piece, paint);
    paint.surround = &around->surround;
    flow = flow_of_piece(*piece.working_flow, piece.place.whole,
                         cv::Rect(piece.place.origin, src.size()));
  } else {
    flow = edge_tangent_flow(src, flow_of(piece));
  }
  cv::Mat painted = float_colour(canvas);
  paint_strokes(float_colour(src), painted, flow, paint);
  canvas = to_8bit(painted);
}

cv::Mat flowing_paint(const cv::Mat& src, const PieceOf& piece) {
  cv::Mat f = float_colour(src);
  const Flow flow = edge_tangent_flow(src, flow_of(piece));
  const float length = std::max(6.0f, longer_side(piece.place) / 60);
  const cv::Point origin = piece.place.origin;
  // Streaks: white noise smeared along the same flow shows its lines. It rides as a fourth
  // channel, so that one pass along the flow smears both.
  cv::Mat noise(src.size(), CV_32F);
  for (int y = 0; y < noise.rows; ++y) {
    float* row = noise.ptr<float>(y);
    for (int x = 0; x < noise.cols; ++x) {
      row[x] = hash01(std::uint32_t(x + origin.x), std::uint32_t(y + origin.y), 41);
    }
  }
  cv::Mat both;
  cv::merge(std::vector<cv::Mat>{f, noise}, both);
  // Each float picture goes once used: a 4000 x 3000 photo's take 144 to 192 MB each.
  f.release();
  noise.release();
  const cv::Mat smeared = smooth_along_flow(both, flow, length);
  both.release();
  cv::Mat out(src.size(), CV_32FC3);
  cv::parallel_for_(cv::Range(0, out.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const cv::Vec4f* s = smeared.ptr<cv::Vec4f>(y);
      cv::Vec3f* o = out.ptr<cv::Vec3f>(y);
      for (int x = 0; x < out.cols; ++x) {
        // The smeared noise has a small spread about 0.5; stretched, it lights and shades.
        const float streak = std::clamp((s[x][3] - 0.5f) * 5, -1.0f, 1.0f);
        o[x] = cv::Vec3f(s[x][0], s[x][1], s[x][2]) * (1 + 0.22f * streak);
      }
    }
  });
  return to_8bit(out);
}

double edge_peak(const cv::Mat& src) {
  // Bands with a margin past the reach of the edges' blur and gradient.
  constexpr int kBand = 256, kMargin = 8;
  double most = 0;
  for (int y = 0; y < src.rows; y += kBand) {
    const int from = std::max(0, y - kMargin), to = std::min(src.rows, y + kBand + kMargin);
    const cv::Mat band = edge_strength(src.rowRange(from, to), 1, 1);
    double band_most = 0;
    cv::minMaxLoc(band.rowRange(y - from, std::min(to, y + kBand) - from), nullptr, &band_most);
    most = std::max(most, band_most);
  }
  return most;
}

cv::Mat pen_hairs(const cv::Mat& src, const efx::HairSettings& settings, const PieceOf& piece) {
  const cv::Mat f = float_colour(src);
  const cv::Mat grey = as_kind(f, 1, CV_32F);
  cv::Mat edges;
  edge_strength(src, 1, 1).convertTo(edges, CV_32F);
  double most = piece.edge_peak;
  if (most <= 0) {
    cv::minMaxLoc(edges, nullptr, &most);
  }
  edges *= most > 0 ? 255.0 / most : 0.0;
  const Flow flow = piece.working_flow != nullptr
                        ? flow_of_piece(*piece.working_flow, piece.place.whole,
                                        cv::Rect(piece.place.origin, src.size()))
                        : edge_tangent_flow(src, flow_of(piece));
  const float threshold = 255 - std::clamp(float(settings.sensitivity), 0.0f, 255.0f);
  const float spacing = std::clamp(float(settings.spacing), 1.0f, 50.0f);
  const float turn = std::clamp(float(settings.max_curviness), 1.0f, 90.0f) * kPi / 180;
  const float reach = std::clamp(float(settings.max_end), 2.0f, 400.0f) / 2;
  const int gap = std::max(0, int(settings.max_gap));
  const float fill = std::clamp(float(settings.max_fill), 0.0f, 1.0f);
  // Hairs are fine beside their spacing, so that even close hairs stay lines.
  const float width = std::clamp(spacing * 0.2f, 0.8f, 2.5f);
  // What makes a hair grow: an edge, or a dark tone.
  const auto drive = [&](cv::Point2f p) {
    const int x = std::clamp(int(p.x), 0, src.cols - 1), y = std::clamp(int(p.y), 0, src.rows - 1);
    return std::max(edges.at<float>(y, x), 255 - grey.at<float>(y, x));
  };
  const cv::Mat tip = brush_tip(BrushKind::round);
  std::vector<Stroke> hairs;
  const cv::Vec3f pen(float(settings.pen.b), float(settings.pen.g), float(settings.pen.r));
  // Seeds on the whole picture's grid, gx and gy in its pixels; a piece grows the hairs whose
  // seeds lie on it.
  const cv::Point2f origin(piece.place.origin);
  const cv::Rect2f on_piece(0, 0, float(src.cols), float(src.rows));
  const cv::Rect2f in_picture(-origin, cv::Size2f(piece.place.whole));
  for_cells_reaching(piece.place, src.size(), spacing, [&](float gx, float gy) {
    const auto hx = std::uint32_t(gx * 8), hy = std::uint32_t(gy * 8);
    const cv::Point2f seed(gx + hash01(hx, hy, 1) * spacing - origin.x,
                           gy + hash01(hx, hy, 2) * spacing - origin.y);
    if (!on_piece.contains(seed) && in_picture.contains(seed)) {
      return;
    }
    const float strength = drive(seed);
    if (strength <= threshold) {
      return;
    }
    // Dark tones get extra hairs beside the first: hatching.
    const float darkness = (255 - grey.at<float>(std::clamp(int(seed.y), 0, src.rows - 1),
                                                 std::clamp(int(seed.x), 0, src.cols - 1))) /
                           255;
    const int extra = int(std::lround(fill * darkness * darkness * 3));
    for (int k = 0; k <= extra; ++k) {
      const cv::Point2f from =
          seed + cv::Point2f((hash01(hx, hy, 3u + std::uint32_t(k)) - 0.5f) * spacing,
                             (hash01(hx, hy, 9u + std::uint32_t(k)) - 0.5f) * spacing);
      std::vector<cv::Point2f> line = streamline(flow, from, int(reach), 1, turn);
      std::size_t seed_at = std::size_t(std::find(line.begin(), line.end(), from) - line.begin());
      // A piece's hair stops where the whole picture's does, at the picture's edge.
      const auto past_edge = [&](const cv::Point2f& p) {
        return p.x < in_picture.x || p.y < in_picture.y ||
               p.x > in_picture.x + in_picture.width - 1 ||
               p.y > in_picture.y + in_picture.height - 1;
      };
      const auto after =
          std::find_if(line.begin() + std::ptrdiff_t(seed_at) + 1, line.end(), past_edge);
      line.erase(after, line.end());
      const auto before = std::find_if(line.rbegin() + std::ptrdiff_t(line.size() - seed_at),
                                       line.rend(), past_edge);
      const auto dropped = std::size_t(line.rend() - before);
      line.erase(line.begin(), line.begin() + std::ptrdiff_t(dropped));
      seed_at -= dropped;
      // From the seed outwards, a hair ends where nothing has driven it for longer than the
      // gap allows.
      const auto weak = [&](const cv::Point2f& p) { return drive(p) <= threshold; };
      std::size_t end = line.size();
      for (std::size_t i = seed_at + 1, run = 0; i < line.size(); ++i) {
        run = weak(line[i]) ? run + 1 : 0;
        if (run > std::size_t(gap)) {
          end = i + 1 - run;
          break;
        }
      }
      std::size_t begin = 0;
      for (std::size_t i = seed_at, run = 0; i-- > 0;) {
        run = weak(line[i]) ? run + 1 : 0;
        if (run > std::size_t(gap)) {
          begin = i + run;
          break;
        }
      }
      if (end - begin < 4) {
        continue;
      }
      const int x = std::clamp(int(from.x), 0, src.cols - 1);
      const int y = std::clamp(int(from.y), 0, src.rows - 1);
      const cv::Vec3f colour = settings.same_colour ? pen : f.at<cv::Vec3f>(y, x) * 0.75f;
      hairs.push_back({std::vector<cv::Point2f>(line.begin() + std::ptrdiff_t(begin),
                                                line.begin() + std::ptrdiff_t(end)),
                       width * (0.8f + 0.5f * hash01(hx, hy, 20u + std::uint32_t(k))), colour,
                       0.55f + 0.4f * std::min(1.0f, strength / 255), &tip});
    }
  });
  // Only the part of the piece that is shown is drawn.
  const cv::Rect shown = piece.shown.empty() ? cv::Rect(cv::Point(), src.size()) : piece.shown;
  if (shown.tl() != cv::Point()) {
    for (Stroke& hair : hairs) {
      for (cv::Point2f& p : hair.path) {
        p -= cv::Point2f(shown.tl());
      }
    }
  }
  cv::Mat paper(shown.size(), CV_32FC3,
                cv::Scalar(settings.background.b, settings.background.g, settings.background.r));
  sweep_strokes(paper, hairs);
  return to_8bit(paper);
}

void hatching(const cv::Mat& src, cv::Mat& paper, const cv::Mat& tip, double threshold,
              double density) {
  cv::Mat grey;
  as_kind(src, 1, CV_32F).convertTo(grey, CV_32F, 255.0 / unit_of(src));
  grey = gaussian(grey, 1);
  const Flow flow = edge_tangent_flow(src);
  const cv::Mat ink = brush_from_picture(tip);
  const float level = std::clamp(float(threshold), 0.0f, 255.0f);
  const float width = std::max(3.0f, longer_side(src) / 170);
  const float spacing = width * 50 / std::clamp(float(density), 1.0f, 50.0f);
  const float length = width * 6;
  cv::Mat canvas;
  as_kind(paper, 1, CV_32F).convertTo(canvas, CV_32F, 255.0 / unit_of(paper));
  std::vector<Stroke> strokes;
  // Two passes: along the flow, then across it where the tone is darker still.
  for (int pass = 0; pass < 2; ++pass) {
    const float cut = pass == 0 ? level : level + (255 - level) / 2;
    for (float gy = 0; gy < float(grey.rows); gy += spacing) {
      for (float gx = 0; gx < float(grey.cols); gx += spacing) {
        const auto hx = std::uint32_t(gx * 8), hy = std::uint32_t(gy * 8);
        const auto salt = std::uint32_t(pass) * 10u;
        const cv::Point2f at(gx + hash01(hx, hy, salt + 1) * spacing,
                             gy + hash01(hx, hy, salt + 2) * spacing);
        const int x = std::clamp(int(at.x), 0, grey.cols - 1);
        const int y = std::clamp(int(at.y), 0, grey.rows - 1);
        const float darkness = 255 - grey.at<float>(y, x);
        if (darkness <= cut) {
          continue;
        }
        cv::Vec2f t = flow.at(at.x, at.y);
        const float angle = std::atan2(t[1], t[0]) + (pass == 0 ? 0.0f : kPi / 3) +
                            (hash01(hx, hy, salt + 3) - 0.5f) * 0.3f;
        const cv::Point2f d(std::cos(angle) * length / 2, std::sin(angle) * length / 2);
        // Darker tones get darker ink.
        const float tone = std::clamp(255 - darkness * 0.9f, 30.0f, 200.0f);
        strokes.push_back({{at - d, at + d}, width, cv::Vec3f(tone, tone, tone), 0.65f, &ink});
      }
    }
  }
  sweep_strokes(canvas, strokes);
  cv::Mat out;
  canvas.convertTo(out, CV_8U);
  paper = out;
}

}  // namespace host::pixels
