/*
 * Turns pictures into flat or sloped patches of colour: square tiles, mask-shaped cells, blocks
 * with drawn edges, and colour maps. The block and cell painters share one scheme: give each pixel
 * a label, sum colours and a pixel count per label, divide, then paint every pixel from its
 * label's mean. Those two work in 8-bit, three-channel colour, whereas `gradient_tiles` computes
 * in float and returns the source's type. Output rows are painted in parallel, which works because
 * the tables they read are finished beforehand and each thread writes its own rows.
 */
#include "host/pixels/layouts/pixelation.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "efx/image_layer/error.hpp"
#include "host/pixels/blend.hpp"
#include "host/pixels/kinds.hpp"
#include "host/pixels/smoothing/blur.hpp"

namespace host::pixels {

namespace {

// The start of block `i` along an axis of blocks `size` pixels wide, in whole pixels.
int block_edge(int i, double size) {
  // Block `i` ends where block `i + 1` starts, so consecutive blocks leave no gap: with size 10,
  // block 2 runs from 20 up to but not including 30.
  return static_cast<int>(std::floor(i * size));
}
// Rounds up so that a cut-off block at the far end counts too: 25 pixels in blocks of 10 make 3.
int block_count(int length, double size) {
  return std::max(1, static_cast<int>(std::ceil(length / size)));
}

}  // namespace

// `n` must be at least 1, and the accumulators hold at most four channels. Tiles at the right and
// bottom are clipped to the picture and fitted over the pixels they have.
cv::Mat gradient_tiles(const cv::Mat& src, int n) {
  cv::Mat f;
  src.convertTo(f, CV_32F);
  const int channels = f.channels();
  cv::Mat out(f.size(), f.type());
  const int rows = (f.rows + n - 1) / n, cols = (f.cols + n - 1) / n;
  cv::parallel_for_(cv::Range(0, rows), [&](const cv::Range& range) {
    for (int ty = range.start; ty < range.end; ++ty) {
      for (int tx = 0; tx < cols; ++tx) {
        const cv::Rect tile = cv::Rect(tx * n, ty * n, n, n) & cv::Rect(0, 0, f.cols, f.rows);
        // Coordinates about the tile's centre: the mean and the two slopes fit independently.
        const double cx = (tile.width - 1) / 2.0, cy = (tile.height - 1) / 2.0;
        double sxx = 0, syy = 0;
        // `mean` holds plain sums until it is divided by the area; `sx` and `sy` hold products
        // with the centred coordinates.
        std::array<double, 4> mean{}, sx{}, sy{};
        for (int y = 0; y < tile.height; ++y) {
          const float* p = f.ptr<float>(tile.y + y) + tile.x * channels;
          for (int x = 0; x < tile.width; ++x) {
            const double dx = x - cx, dy = y - cy;
            sxx += dx * dx;
            syy += dy * dy;
            for (int c = 0; c < channels; ++c) {
              const double v = p[x * channels + c];
              mean[c] += v;
              sx[c] += dx * v;
              sy[c] += dy * v;
            }
          }
        }
        const double area = tile.area();
        for (int y = 0; y < tile.height; ++y) {
          float* o = out.ptr<float>(tile.y + y) + tile.x * channels;
          for (int x = 0; x < tile.width; ++x) {
            for (int c = 0; c < channels; ++c) {
              // A tile one pixel wide or high has no spread along that axis, so its slope is 0
              // instead of 0 / 0. For one row of 10, 20, 60 the mean is 30 and the slope 50 / 2 =
              // 25, giving 5, 30, 55.
              const double slope_x = sxx > 0 ? sx[c] / sxx : 0, slope_y = syy > 0 ? sy[c] / syy : 0;
              o[x * channels + c] =
                  static_cast<float>(mean[c] / area + slope_x * (x - cx) + slope_y * (y - cy));
            }
          }
        }
      }
    }
  });
  // The plane can overshoot the source's range; an 8-bit type saturates it here.
  out.convertTo(out, src.type());
  return out;
}

// Labels the cells, decides which pixels each one covers, averages the photo there and blends the
// result into `dst` with the cover as opacity. `nearest` says whose colour a pixel gets and
// `cover` how strongly it shows, so both must stay in step when a new cell shape is added.
void fill_cells(const cv::Mat& photo, cv::Mat& dst, const cv::Mat& mask,
                const efx::CellSettings& cells) {
  const cv::Mat colour = as_kind(photo, 3, CV_8U);
  cv::Mat inside;
  cv::threshold(mask, inside, 127, 255, cv::THRESH_BINARY);
  // Every pixel labelled with its nearest cell (cells are the zeros of the gap mask).
  cv::Mat gaps = 255 - inside, distance, nearest;
  // Distances run to the nearest zero pixel, hence the inverted mask. Each connected white area is
  // one cell, with labels counted from 1.
  cv::distanceTransform(gaps, distance, nearest, cv::DIST_L2, 5, cv::DIST_LABEL_CCOMP);
  double most = 0;
  cv::minMaxLoc(nearest, nullptr, &most);
  // One more than the highest label, so that labels index the tables directly and entry 0 is free
  // for pixels without a cell.
  const int labels = static_cast<int>(most) + 1;
  const double grow = cells.dilate * cells.zoom;
  cv::Mat cover;
  if (cells.vertices >= 3) {
    // Regular polygons of each cell's area at its centre, one vertex up.
    std::vector<double> area(labels, 0), mx(labels, 0), my(labels, 0);
    for (int y = 0; y < inside.rows; ++y) {
      const uchar* in = inside.ptr<uchar>(y);
      const int* id = nearest.ptr<int>(y);
      for (int x = 0; x < inside.cols; ++x) {
        if (in[x] != 0) {
          area[id[x]] += 1;
          mx[id[x]] += x + 0.5;
          my[id[x]] += y + 0.5;
        }
      }
    }
    const int n = static_cast<int>(cells.vertices);
    cv::Mat polygons(inside.size(), CV_32S, cv::Scalar(0));
    cover = cv::Mat(inside.size(), CV_8U, cv::Scalar(0));
    constexpr int kShift = 3;
    for (int i = 1; i < labels; ++i) {
      if (area[i] <= 0) {
        continue;
      }
      // A regular n-gon of radius r has area n / 2 * r * r * sin(2 pi / n), solved here for r. An
      // area of 100 with n = 4 gives sqrt(200 / 4) = 7.07, half the diagonal of a 10 by 10 square.
      // A negative `grow` can use up the radius, and such a cell is dropped.
      const double r = std::sqrt(2 * area[i] / (n * std::sin(2 * CV_PI / n))) + grow;
      if (r <= 0) {
        continue;
      }
      std::vector<cv::Point> corners;
      for (int k = 0; k < n; ++k) {
        // Rows count downwards, so minus a quarter turn points up.
        const double a = -CV_PI / 2 + 2 * CV_PI * k / n;
        // Corners are fixed-point with `kShift` fractional bits, in eighths of a pixel: 12.5
        // becomes 100.
        corners.emplace_back(
            static_cast<int>(std::lround((mx[i] / area[i] + r * std::cos(a)) * (1 << kShift))),
            static_cast<int>(std::lround((my[i] / area[i] + r * std::sin(a)) * (1 << kShift))));
      }
      // Labels must stay whole numbers, so this fill has hard edges, while the cover is
      // antialiased. Where polygons overlap, the later label wins.
      cv::fillConvexPoly(polygons, corners, cv::Scalar(i), cv::LINE_8, kShift);
      cv::fillConvexPoly(cover, corners, cv::Scalar(255), cv::LINE_AA, kShift);
    }
    nearest = polygons;
  } else if (grow >= 0) {
    // Inside a cell the distance is 0, so a `grow` of 0 covers just the cells themselves.
    cover = distance <= grow;
  } else {
    cv::Mat depth;
    cv::distanceTransform(inside, depth, cv::DIST_L2, 5);
    // Shrinking measures inwards from the gaps instead: a `grow` of -2 keeps the pixels deeper
    // than 2.
    cover = depth > -grow;
  }
  // The mean colour of each cell over what it covers.
  std::vector<cv::Vec4d> sums(labels, cv::Vec4d::all(0));
  for (int y = 0; y < colour.rows; ++y) {
    const cv::Vec3b* c = colour.ptr<cv::Vec3b>(y);
    const uchar* k = cover.ptr<uchar>(y);
    const int* id = nearest.ptr<int>(y);
    for (int x = 0; x < colour.cols; ++x) {
      if (k[x] != 0) {
        cv::Vec4d& s = sums[id[x]];
        s += cv::Vec4d(c[x][0], c[x][1], c[x][2], 1);
      }
    }
  }
  std::vector<cv::Vec3b> means(labels);
  for (int i = 0; i < labels; ++i) {
    // A label that covers nothing has a count of 0; dividing by 1 then leaves it black.
    const double n = std::max(1.0, sums[i][3]);
    means[i] = cv::Vec3b(cv::saturate_cast<uchar>(sums[i][0] / n),
                         cv::saturate_cast<uchar>(sums[i][1] / n),
                         cv::saturate_cast<uchar>(sums[i][2] / n));
  }
  cv::Mat mosaic(colour.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, mosaic.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const int* id = nearest.ptr<int>(y);
      cv::Vec3b* o = mosaic.ptr<cv::Vec3b>(y);
      for (int x = 0; x < mosaic.cols; ++x) {
        o[x] = means[id[x]];
      }
    }
  });
  // Has to follow the averaging: the means still come from the covered pixels alone, and only the
  // painting spreads over the whole picture.
  if (cells.inpaint) {
    cover.setTo(255);
  }
  const double soft = cells.blur * cells.zoom;
  if (soft > 0) {
    cover = gaussian(cover, soft);
  }
  // `dst` is brought to the mosaic's kind first, so both blended pictures are 8-bit with three
  // channels.
  dst = mix(like(dst, mosaic), mosaic, cover);
}

// Works in three passes: sum the pixels of each block, join blocks into patches along one
// direction, then paint each pixel with its patch's mean and shade it by its distance from the
// patch's edges.
cv::Mat pixelated(const cv::Mat& src, const efx::PixelateSettings& s) {
  const cv::Mat colour = as_kind(src, 3, CV_8U);
  const double size = std::max(1.0, s.block);
  const int bx = block_count(colour.cols, size), by = block_count(colour.rows, size);
  // Sums of each block.
  std::vector<cv::Vec4d> sums(static_cast<std::size_t>(bx) * by, cv::Vec4d::all(0));
  std::vector<int> col_block(colour.cols), row_block(colour.rows);
  for (int x = 0; x < colour.cols; ++x) {
    col_block[x] = std::min(bx - 1, static_cast<int>(x / size));
  }
  for (int y = 0; y < colour.rows; ++y) {
    row_block[y] = std::min(by - 1, static_cast<int>(y / size));
  }
  for (int y = 0; y < colour.rows; ++y) {
    const cv::Vec3b* p = colour.ptr<cv::Vec3b>(y);
    cv::Vec4d* row = &sums[static_cast<std::size_t>(row_block[y]) * bx];
    for (int x = 0; x < colour.cols; ++x) {
      row[col_block[x]] += cv::Vec4d(p[x][0], p[x][1], p[x][2], 1);
    }
  }
  auto mean = [](const cv::Vec4d& v) { return cv::Vec3d(v[0], v[1], v[2]) / std::max(1.0, v[3]); };
  // Patches: runs of blocks along the direction, joined while like the run's first block.
  const bool down = s.direction == 0;
  const int lines = down ? bx : by, along = down ? by : bx;
  // Blocks are stored row by row; this maps a line and a position along it to that index, so one
  // loop serves both directions.
  auto at = [&](int line, int k) {
    return down ? static_cast<std::size_t>(k) * bx + line : static_cast<std::size_t>(line) * bx + k;
  };
  std::vector<int> first(sums.size()), last(sums.size());  // run extent, in blocks along
  std::vector<cv::Vec3d> patch(sums.size());
  for (int line = 0; line < lines; ++line) {
    int k = 0;
    while (k < along) {
      int end = k + 1;
      if (s.patchwork) {
        const cv::Vec3d start = mean(sums[at(line, k)]);
        while (end < along) {
          // Compared with the run's first block, not its neighbour, so a slow gradient cannot
          // chain on forever. With a threshold of 10, means of 100, 106, 112 break at 112.
          const cv::Vec3d d = mean(sums[at(line, end)]) - start;
          if (std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])}) > s.patchwork_thresh) {
            break;
          }
          ++end;
        }
      }
      cv::Vec4d total = cv::Vec4d::all(0);
      for (int i = k; i < end; ++i) {
        // Adding sums and counts, not block means, weights every pixel of the patch equally.
        total += sums[at(line, i)];
      }
      for (int i = k; i < end; ++i) {
        first[at(line, i)] = k;
        last[at(line, i)] = end - 1;
        patch[at(line, i)] = mean(total);
      }
      k = end;
    }
  }
  // Blue first, to match the channel order of the pixels.
  const cv::Vec3d light(s.colour.b, s.colour.g, s.colour.r);
  const double strength = std::clamp(s.brightness, 0.0, 1.0);
  const double th = std::max(0.0, s.thickness_h), tv = std::max(0.0, s.thickness_v);
  cv::Mat out(colour.size(), CV_8UC3);
  cv::parallel_for_(cv::Range(0, colour.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      cv::Vec3b* o = out.ptr<cv::Vec3b>(y);
      for (int x = 0; x < colour.cols; ++x) {
        const std::size_t b = static_cast<std::size_t>(row_block[y]) * bx + col_block[x];
        // The patch's extent in pixels.
        int x0 = block_edge(col_block[x], size), x1 = block_edge(col_block[x] + 1, size);
        int y0 = block_edge(row_block[y], size), y1 = block_edge(row_block[y] + 1, size);
        if (down) {
          y0 = block_edge(first[b], size);
          y1 = block_edge(last[b] + 1, size);
        } else {
          x0 = block_edge(first[b], size);
          x1 = block_edge(last[b] + 1, size);
        }
        // Clipped to the picture so that a patch cut by the border still gets its right and bottom
        // edges.
        x1 = std::min(x1, colour.cols);
        y1 = std::min(y1, colour.rows);
        // For a patch from 0 to 10 and a thickness of 2, rows 0 and 1 are the top edge and rows 8
        // and 9 the bottom.
        const bool top = y - y0 < th, bottom = y1 - 1 - y < th;
        const bool left = x - x0 < tv, right = x1 - 1 - x < tv;
        cv::Vec3d v = patch[b];
        // The grid draws two sides only, so neighbouring patches have one line between them, not
        // two.
        if (s.edges == efx::PatchEdges::grid) {
          if (bottom || right) {
            v += (light - v) * strength;
          }
        } else if (top || left) {
          v += (light - v) * strength;
        } else if (bottom || right) {
          v *= 1 - strength;
        }
        o[x] = cv::Vec3b(cv::saturate_cast<uchar>(v[0]), cv::saturate_cast<uchar>(v[1]),
                         cv::saturate_cast<uchar>(v[2]));
      }
    }
  });
  return out;
}

namespace {

struct NamedMap {
  const char* name;
  cv::ColormapTypes map;
};

// Names here must be lower case: the lookup lowers only the requested name. The error message
// lists this table too, so a new row needs no other change.
constexpr NamedMap kColourMaps[] = {
    {"autumn", cv::COLORMAP_AUTUMN},     {"bone", cv::COLORMAP_BONE},
    {"jet", cv::COLORMAP_JET},           {"winter", cv::COLORMAP_WINTER},
    {"rainbow", cv::COLORMAP_RAINBOW},   {"ocean", cv::COLORMAP_OCEAN},
    {"summer", cv::COLORMAP_SUMMER},     {"spring", cv::COLORMAP_SPRING},
    {"cool", cv::COLORMAP_COOL},         {"hsv", cv::COLORMAP_HSV},
    {"pink", cv::COLORMAP_PINK},         {"hot", cv::COLORMAP_HOT},
    {"parula", cv::COLORMAP_PARULA},     {"magma", cv::COLORMAP_MAGMA},
    {"inferno", cv::COLORMAP_INFERNO},   {"plasma", cv::COLORMAP_PLASMA},
    {"viridis", cv::COLORMAP_VIRIDIS},   {"cividis", cv::COLORMAP_CIVIDIS},
    {"twilight", cv::COLORMAP_TWILIGHT}, {"twilight_shifted", cv::COLORMAP_TWILIGHT_SHIFTED},
    {"turbo", cv::COLORMAP_TURBO},       {"deepgreen", cv::COLORMAP_DEEPGREEN},
};

}  // namespace

cv::Mat colour_mapped(const cv::Mat& src, std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const NamedMap& m : kColourMaps) {
    if (lower == m.name) {
      cv::Mat out;
      cv::applyColorMap(as_kind(src, 1, CV_8U), out, m.map);
      return out;
    }
  }
  std::string names;
  for (const NamedMap& m : kColourMaps) {
    names += names.empty() ? "" : ", ";
    names += m.name;
  }
  throw efx::Error("no colour map called '" + std::string(name) + "'; the maps are " + names);
}

}  // namespace host::pixels
