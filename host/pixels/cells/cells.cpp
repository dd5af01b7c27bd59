#include "host/pixels/cells/cells.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <opencv2/imgproc.hpp>

#include "host/pixels/contours/contours.hpp"
#include "host/pixels/huge_pages.hpp"
#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

// Borders: pixels whose label differs from the right or lower neighbour's.
cv::Mat border_distance(const cv::Mat& labels) {
  cv::Mat inside(labels.size(), CV_8U, cv::Scalar(255));
  for (int y = 0; y < labels.rows; ++y) {
    const int* row = labels.ptr<int>(y);
    const int* below = y + 1 < labels.rows ? labels.ptr<int>(y + 1) : nullptr;
    uchar* out = inside.ptr<uchar>(y);
    for (int x = 0; x < labels.cols; ++x) {
      if ((x + 1 < labels.cols && row[x + 1] != row[x]) || (below && below[x] != row[x])) {
        out[x] = 0;
      }
    }
  }
  cv::Mat distance;
  cv::distanceTransform(inside, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
  return distance;
}

cv::Point2f seed_at(int gx, int gy, double spacing, double jitter) {
  const auto ux = static_cast<std::uint64_t>(gx) + 1000, uy = static_cast<std::uint64_t>(gy) + 1000;
  return {static_cast<float>((gx + 0.5 + (hashed(ux, uy, 1) - 0.5) * jitter) * spacing),
          static_cast<float>((gy + 0.5 + (hashed(ux, uy, 2) - 0.5) * jitter) * spacing)};
}

}  // namespace

std::vector<cv::Point2f> grid_seeds(cv::Size size, double spacing, double jitter) {
  spacing = std::max(1.0, spacing);
  const int nx = std::max(1, cvCeil(size.width / spacing));
  const int ny = std::max(1, cvCeil(size.height / spacing));
  std::vector<cv::Point2f> seeds;
  for (int gy = 0; gy < ny; ++gy) {
    for (int gx = 0; gx < nx; ++gx) {
      cv::Point2f p = seed_at(gx, gy, spacing, jitter);
      p.x = std::clamp(p.x, 0.0F, static_cast<float>(size.width - 1));
      p.y = std::clamp(p.y, 0.0F, static_cast<float>(size.height - 1));
      seeds.push_back(p);
    }
  }
  return seeds;
}

Seeds grid_seeds_near(const Placement& place, cv::Size size, double spacing, double jitter,
                      double reach) {
  spacing = std::max(1.0, spacing);
  const int nx = std::max(1, cvCeil(place.whole.width / spacing));
  const int ny = std::max(1, cvCeil(place.whole.height / spacing));
  // The grid rows and columns whose seeds can reach the piece: a seed strays by at most half a
  // spacing from its cell's middle.
  const auto first = [&](int from) { return std::max(0, cvFloor((from - reach) / spacing) - 1); };
  const auto last = [&](int to, int n) { return std::min(n - 1, cvCeil((to + reach) / spacing)); };
  const cv::Point2f origin(place.origin);
  const cv::Point2f end(static_cast<float>(size.width - 1), static_cast<float>(size.height - 1));
  const auto r = static_cast<float>(reach);
  Seeds seeds;
  seeds.count = nx * ny;
  for (int gy = first(place.origin.y); gy <= last(place.origin.y + size.height, ny); ++gy) {
    for (int gx = first(place.origin.x); gx <= last(place.origin.x + size.width, nx); ++gx) {
      cv::Point2f p = seed_at(gx, gy, spacing, jitter);
      p.x = std::clamp(p.x, 0.0F, static_cast<float>(place.whole.width - 1)) - origin.x;
      p.y = std::clamp(p.y, 0.0F, static_cast<float>(place.whole.height - 1)) - origin.y;
      if (p.x < -r || p.y < -r || p.x > end.x + r || p.y > end.y + r) {
        continue;
      }
      seeds.at.emplace_back(std::clamp(p.x, 0.0F, end.x), std::clamp(p.y, 0.0F, end.y));
      seeds.index.push_back(gy * nx + gx);
    }
  }
  return seeds;
}

Cells watershed_cells(const cv::Mat& picture, const Seeds& seeds, double spacing) {
  // A compact watershed (Neubert and Protzel): cells flood from their seeds in the order of the
  // picture's gradient plus the distance from the seed, so that they stay whole and round where
  // the picture is calm and their borders settle on its edges.
  cv::Mat grey;
  cv::GaussianBlur(as_kind(picture, 1, CV_8U), grey, cv::Size(), 1.0);
  cv::Mat gx, gy, gradient;
  cv::Sobel(grey, gx, CV_32F, 1, 0);
  cv::Sobel(grey, gy, CV_32F, 0, 1);
  cv::magnitude(gx, gy, gradient);
  const int w = grey.cols, h = grey.rows;
  constexpr int kLevels = 4096;
  const double per_pixel = 900.0 / std::max(1.0, spacing);         // distance's share of the cost
  std::vector<std::vector<std::pair<int, int>>> buckets(kLevels);  // (pixel, seed)
  // What the flood reads and writes of a pixel, side by side: it visits the picture in the order
  // of its costs, all over at once, and each visit then costs one fetch from memory.
  struct Site {
    int label = -1;  // the cell; -1 before any reaches it, -2 for a seed not yet drained
    float edge = 0;  // four times the gradient: the picture's share of the cost
    // The lowest level at which the pixel waits in a bucket. A later offer at that level or
    // above would be drained after it and find the pixel taken: it is never queued.
    std::uint16_t queued = kLevels;
  };
  // The flood visits the sites out of order all over the picture.
  std::vector<Site> sites;
  sites.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  advise_huge_pages(sites.data(), sites.capacity() * sizeof(Site));
  sites.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const float* g = gradient.ptr<float>(y);
    Site* row = sites.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      row[x].edge = 4 * g[x];
    }
  }
  std::vector<cv::Point2f> placed;
  std::vector<int> placed_index;
  for (std::size_t k = 0; k < seeds.at.size(); ++k) {
    const cv::Point2f s = seeds.at[k];
    const int x = std::clamp(cvRound(s.x), 0, w - 1), y = std::clamp(cvRound(s.y), 0, h - 1);
    const int index = y * w + x;
    Site& site = sites[static_cast<std::size_t>(index)];
    if (site.label < 0 && site.queued != 0) {
      site.label = -2;
      site.queued = 0;
      buckets[0].emplace_back(index, static_cast<int>(placed.size()));
      placed.emplace_back(static_cast<float>(x), static_cast<float>(y));
      placed_index.push_back(seeds.index[k]);
    }
  }
  // A bucket lists the pixels it visits ahead of time, and the visits are scattered over the whole
  // picture: the sites of a visit some way down the list are fetched while this one is made, the
  // pixel and the rows above and below it (its neighbours left and right share its line).
  constexpr std::size_t kAhead = 24;
  auto fetch = [&](int index) {
    const Site* site = sites.data() + index;
    __builtin_prefetch(site, 1);
    if (index >= w) {
      __builtin_prefetch(site - w, 1);
    }
    if (index + w < w * h) {
      __builtin_prefetch(site + w, 1);
    }
  };
  for (int level = 0; level < kLevels; ++level) {
    // Buckets are drained in order; a pixel's cost never falls below the level being drained.
    for (std::size_t k = 0; k < buckets[static_cast<std::size_t>(level)].size(); ++k) {
      const std::vector<std::pair<int, int>>& bucket = buckets[static_cast<std::size_t>(level)];
      if (k + kAhead < bucket.size()) {
        fetch(bucket[k + kAhead].first);
      }
      const auto [index, seed] = bucket[k];
      if (sites[static_cast<std::size_t>(index)].label >= 0) {
        continue;
      }
      sites[static_cast<std::size_t>(index)].label = seed;
      const int x = index % w, y = index / w;
      const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
      for (int n = 0; n < 4; ++n) {
        if (nx[n] < 0 || ny[n] < 0 || nx[n] >= w || ny[n] >= h) {
          continue;
        }
        const int j = ny[n] * w + nx[n];
        Site& next = sites[static_cast<std::size_t>(j)];
        if (next.label >= 0) {
          continue;
        }
        const cv::Point2f d = placed[static_cast<std::size_t>(seed)] -
                              cv::Point2f(static_cast<float>(nx[n]), static_cast<float>(ny[n]));
        const double cost = next.edge + per_pixel * std::sqrt(d.dot(d));
        const int at = std::clamp(static_cast<int>(cost), level, kLevels - 1);
        if (at >= next.queued) {
          continue;
        }
        next.queued = static_cast<std::uint16_t>(at);
        buckets[static_cast<std::size_t>(at)].emplace_back(j, seed);
      }
    }
    buckets[static_cast<std::size_t>(level)].clear();
    buckets[static_cast<std::size_t>(level)].shrink_to_fit();
  }
  cv::Mat labels(grey.size(), CV_32S);
  const int fallback = placed_index.empty() ? 0 : placed_index.front();
  for (int y = 0; y < h; ++y) {
    int* row = labels.ptr<int>(y);
    const Site* site = sites.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      const int label = site[x].label;
      row[x] = label >= 0 ? placed_index[static_cast<std::size_t>(label)] : fallback;
    }
  }
  Cells cells;
  cells.count = std::max(1, seeds.count);
  cells.labels = labels;
  cells.border = border_distance(cells.labels);
  return cells;
}

Cells voronoi_cells(const Placement& place, cv::Size size, double spacing, double jitter) {
  spacing = std::max(1.0, spacing);
  const int nx = std::max(1, cvCeil(place.whole.width / spacing));
  Cells cells;
  cells.labels.create(size, CV_32S);
  cells.border.create(size, CV_32F);
  cells.count = nx * std::max(1, cvCeil(place.whole.height / spacing));
  cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      int* label = cells.labels.ptr<int>(y);
      float* border = cells.border.ptr<float>(y);
      // Seeds and distances in the whole picture's pixels.
      const int wy = y + place.origin.y;
      const int gy = static_cast<int>(std::floor(wy / spacing));
      for (int x = 0; x < size.width; ++x) {
        const int wx = x + place.origin.x;
        const int gx = static_cast<int>(std::floor(wx / spacing));
        const cv::Point2f p(static_cast<float>(wx), static_cast<float>(wy));
        // The two nearest seeds among the neighbouring grid cells.
        float d1 = 1e30F;
        cv::Point2f s1;
        int best = 0;
        std::array<cv::Point2f, 25> near{};
        int n = 0;
        for (int oy = -2; oy <= 2; ++oy) {
          for (int ox = -2; ox <= 2; ++ox) {
            const cv::Point2f s = seed_at(gx + ox, gy + oy, spacing, jitter);
            near[static_cast<std::size_t>(n++)] = s;
            const cv::Point2f d = s - p;
            const float dd = d.dot(d);
            if (dd < d1) {
              d1 = dd;
              s1 = s;
              const int cx = std::clamp(gx + ox, 0, nx - 1);
              const int cy = std::max(0, gy + oy);
              best = cy * nx + cx;
            }
          }
        }
        // The distance to the border with each other seed: along the line between the seeds.
        float edge = 1e30F;
        for (int k = 0; k < n; ++k) {
          const cv::Point2f s = near[static_cast<std::size_t>(k)];
          const cv::Point2f between = s - s1;
          const float len = std::sqrt(between.dot(between));
          if (len < 1e-4F) {
            continue;
          }
          const cv::Point2f mid = (s + s1) * 0.5F;
          edge = std::min(edge, (mid - p).dot(between) / len);
        }
        label[x] = std::min(best, cells.count - 1);
        border[x] = edge;
      }
    }
  });
  return cells;
}

std::vector<cv::Vec3f> cell_means(const cv::Mat& picture, const Cells& cells,
                                  const Placement& place) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  std::vector<cv::Vec4d> sums(static_cast<std::size_t>(cells.count), cv::Vec4d::all(0));
  const int rows = std::min(colour.rows, place.whole.height - place.origin.y);
  const int columns = std::min(colour.cols, place.whole.width - place.origin.x);
  for (int y = 0; y < rows; ++y) {
    const int* label = cells.labels.ptr<int>(y);
    const cv::Vec3b* px = colour.ptr<cv::Vec3b>(y);
    for (int x = 0; x < columns; ++x) {
      cv::Vec4d& s = sums[static_cast<std::size_t>(label[x])];
      s[0] += px[x][0];
      s[1] += px[x][1];
      s[2] += px[x][2];
      s[3] += 1;
    }
  }
  std::vector<cv::Vec3f> means(sums.size());
  for (std::size_t i = 0; i < sums.size(); ++i) {
    const double n = std::max(1.0, sums[i][3]);
    means[i] = cv::Vec3f(static_cast<float>(sums[i][0] / n), static_cast<float>(sums[i][1] / n),
                         static_cast<float>(sums[i][2] / n));
  }
  return means;
}

std::vector<std::array<cv::Point2f, 3>> delaunay_triangles(cv::Size size,
                                                           std::vector<cv::Point2f> points) {
  const float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  for (cv::Point2f corner :
       {cv::Point2f(0, 0), cv::Point2f(w, 0), cv::Point2f(0, h), cv::Point2f(w, h)}) {
    points.push_back(corner);
  }
  cv::Subdiv2D subdivision(cv::Rect(-1, -1, size.width + 3, size.height + 3));
  for (cv::Point2f& p : points) {
    p.x = std::clamp(p.x, 0.0F, w);
    p.y = std::clamp(p.y, 0.0F, h);
  }
  subdivision.insert(points);
  std::vector<cv::Vec6f> list;
  subdivision.getTriangleList(list);
  std::vector<std::array<cv::Point2f, 3>> triangles;
  for (const cv::Vec6f& t : list) {
    const std::array<cv::Point2f, 3> tri{cv::Point2f(t[0], t[1]), cv::Point2f(t[2], t[3]),
                                         cv::Point2f(t[4], t[5])};
    const bool inside = std::all_of(tri.begin(), tri.end(), [&](cv::Point2f p) {
      return p.x >= -0.5F && p.y >= -0.5F && p.x <= w + 0.5F && p.y <= h + 0.5F;
    });
    if (inside) {
      triangles.push_back(tri);
    }
  }
  return triangles;
}

}  // namespace host::pixels
