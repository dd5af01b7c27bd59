#include "host/pixels/regions/regions.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include "host/pixels/kinds.hpp"

namespace host::pixels {

namespace {

// Edge-preserving smoothing on the domain transform: calm regions, sharp borders.
cv::Mat calmed(const cv::Mat& colour, double sigma_s, double sigma_r) {
  cv::Mat out;
  cv::ximgproc::dtFilter(colour, colour, out, sigma_s, sigma_r, cv::ximgproc::DTF_RF, 3);
  return out;
}

// Otsu's threshold of a set of values in 0..255.
double otsu_of(const std::vector<float>& values) {
  if (values.empty()) {
    return 128;
  }
  cv::Mat m(1, static_cast<int>(values.size()), CV_32F, const_cast<float*>(values.data()));
  cv::Mat eight;
  m.convertTo(eight, CV_8U);
  cv::Mat unused;
  return cv::threshold(eight, unused, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
}

// Clears to white each connected run of black in `ink` whose bounding box is shorter than
// `length` pixels on both sides.
void drop_short_strokes(cv::Mat& ink, double length) {
  cv::Mat dark = ink == 0;
  cv::Mat labels, stats, centroids;
  const int count = cv::connectedComponentsWithStats(dark, labels, stats, centroids, 8, CV_32S);
  std::vector<uchar> clear(static_cast<size_t>(count), 0);
  for (int i = 1; i < count; ++i) {
    const int longest =
        std::max(stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
    clear[static_cast<size_t>(i)] = longest < length ? 1 : 0;
  }
  cv::parallel_for_(cv::Range(0, ink.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const int* label = labels.ptr<int>(y);
      uchar* out = ink.ptr<uchar>(y);
      for (int x = 0; x < ink.cols; ++x) {
        if (clear[static_cast<size_t>(label[x])] != 0) {
          out[x] = 255;
        }
      }
    }
  });
}

// The longer side, pixels, at which a cartoon's lines are found. A larger picture is searched
// reduced to it, so that the neighbourhood that tells a line and the length that tells a stroke
// from a speck keep their share of the picture, and a face keeps its lines at any size.
constexpr double kInkSide = 720;

// The ink of a cartoon, white paper and black lines `line_size` pixels wide: where the grey is
// darker than its close surroundings, as an inker would draw them. The neighbourhood is about a
// line wide at the search size, so that the dark side of an edge gives a band of about the
// line's width, and thin dark strokes are widened to it.
cv::Mat ink_lines(const cv::Mat& colour, double line_size) {
  cv::Mat grey;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  const double scale = std::min(1.0, kInkSide / std::max(grey.cols, grey.rows));
  cv::Mat work = grey;
  if (scale < 1) {
    cv::resize(grey, work, cv::Size(), scale, scale, cv::INTER_AREA);
  }
  cv::medianBlur(work, work, 5);
  const double line = line_size * scale;  // at the search size
  const int block = std::max(7, 2 * cvRound(line) + 1);
  cv::Mat ink;
  cv::adaptiveThreshold(work, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY, block,
                        7 + line);
  // Specks of texture (fur, grain) are not lines: small dark dots are closed away, and so is
  // any stroke shorter than a few neighbourhoods, which the widening below would only turn
  // into a blot of ink. At the search size both are a share of the picture.
  cv::morphologyEx(ink, ink, cv::MORPH_CLOSE,
                   cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3)));
  drop_short_strokes(ink, 2.5 * block);
  if (scale == 1) {
    const int grow = cvRound(line_size / 2) | 1;
    if (grow > 1) {
      cv::erode(ink, ink, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(grow, grow)));
    }
    return ink;
  }
  // Found reduced: each band's centre line, drawn back at the picture's size as wide as asked,
  // a segment from every centre pixel to each neighbour on its line. Enlarging the centre line
  // as a picture instead would thin its diagonal steps to gaps and break the lines into dashes.
  cv::Mat centre = ink == 0;
  cv::ximgproc::thinning(centre, centre);
  cv::Mat lines(grey.size(), CV_8UC1, cv::Scalar(0));
  const int width = std::max(1, cvRound(line_size));
  constexpr int kShift = 4;  // fractional bits of the drawn points
  // A search pixel's centre in the picture, each axis by its own rounded reduction.
  const double unit_x = (1 << kShift) * static_cast<double>(grey.cols) / centre.cols;
  const double unit_y = (1 << kShift) * static_cast<double>(grey.rows) / centre.rows;
  const auto at = [&](int x, int y) {
    return cv::Point(cvRound((x + 0.5) * unit_x - (1 << kShift) / 2.0),
                     cvRound((y + 0.5) * unit_y - (1 << kShift) / 2.0));
  };
  const auto on = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < centre.cols && y < centre.rows && centre.at<uchar>(y, x) != 0;
  };
  for (int y = 0; y < centre.rows; ++y) {
    for (int x = 0; x < centre.cols; ++x) {
      if (!on(x, y)) {
        continue;
      }
      bool alone = true;
      for (const cv::Point step :
           {cv::Point(1, 0), cv::Point(1, 1), cv::Point(0, 1), cv::Point(-1, 1), cv::Point(-1, 0),
            cv::Point(-1, -1), cv::Point(0, -1), cv::Point(1, -1)}) {
        if (!on(x + step.x, y + step.y)) {
          continue;
        }
        alone = false;
        // Each pair once: from the pixel to the neighbours after it in reading order.
        if (step.y > 0 || (step.y == 0 && step.x > 0)) {
          cv::line(lines, at(x, y), at(x + step.x, y + step.y), cv::Scalar(255), width, cv::LINE_8,
                   kShift);
        }
      }
      if (alone) {
        cv::line(lines, at(x, y), at(x, y), cv::Scalar(255), width, cv::LINE_AA, kShift);
      }
    }
  }
  return 255 - lines;
}

}  // namespace

cv::Mat colour_regions(const cv::Mat& picture, int colours, double outline_threshold,
                       bool outline_by_otsu, const cv::Scalar& outline) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  const cv::Mat smooth = calmed(colour, 10, 40);
  // The flat colours: k-means over a fixed sample of pixels, the same every time.
  colours = std::clamp(colours, 2, 64);
  const int total = smooth.rows * smooth.cols;
  const int step = std::max(1, total / 20000);
  cv::Mat samples(0, 3, CV_32F);
  for (int i = 0; i < total; i += step) {
    const cv::Vec3b c = smooth.at<cv::Vec3b>(i / smooth.cols, i % smooth.cols);
    const float row[3] = {static_cast<float>(c[0]), static_cast<float>(c[1]),
                          static_cast<float>(c[2])};
    samples.push_back(cv::Mat(1, 3, CV_32F, const_cast<float*>(row)));
  }
  colours = std::min(colours, samples.rows);
  cv::Mat labels, centres;
  cv::theRNG() = cv::RNG(0x5EED);
  cv::kmeans(samples, colours, labels,
             cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 20, 0.5), 2,
             cv::KMEANS_PP_CENTERS, centres);
  // Every pixel to its nearest colour, then specks merged by a median of the labels.
  cv::Mat index(smooth.size(), CV_8U);
  cv::parallel_for_(cv::Range(0, smooth.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      for (int x = 0; x < smooth.cols; ++x) {
        const cv::Vec3b c = smooth.at<cv::Vec3b>(y, x);
        float best = 1e30F;
        int at = 0;
        for (int k = 0; k < centres.rows; ++k) {
          const float* m = centres.ptr<float>(k);
          const float d = (c[0] - m[0]) * (c[0] - m[0]) + (c[1] - m[1]) * (c[1] - m[1]) +
                          (c[2] - m[2]) * (c[2] - m[2]);
          if (d < best) {
            best = d;
            at = k;
          }
        }
        index.at<uchar>(y, x) = static_cast<uchar>(at);
      }
    }
  });
  const int speck = std::max(3, (std::max(colour.cols, colour.rows) / 250) | 1);
  cv::medianBlur(index, index, speck);
  cv::Mat out(colour.size(), CV_8UC3);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const float* m = centres.ptr<float>(index.at<uchar>(y, x));
      out.at<cv::Vec3b>(y, x) =
          cv::Vec3b(cv::saturate_cast<uchar>(m[0]), cv::saturate_cast<uchar>(m[1]),
                    cv::saturate_cast<uchar>(m[2]));
    }
  }
  // Outlines where neighbouring regions differ enough.
  auto difference = [&](int a, int b) {
    const float* p = centres.ptr<float>(a);
    const float* q = centres.ptr<float>(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
  };
  cv::Mat border(colour.size(), CV_32F, cv::Scalar(0));
  std::vector<float> at_borders;
  for (int y = 0; y + 1 < out.rows; ++y) {
    for (int x = 0; x + 1 < out.cols; ++x) {
      const int a = index.at<uchar>(y, x);
      const float d = std::max(difference(a, index.at<uchar>(y, x + 1)),
                               difference(a, index.at<uchar>(y + 1, x)));
      border.at<float>(y, x) = d;
      if (d > 0) {
        at_borders.push_back(std::min(255.0F, d));
      }
    }
  }
  const double threshold = outline_by_otsu ? otsu_of(at_borders) : outline_threshold;
  if (threshold < 0) {
    return out;
  }
  cv::Mat lines = border > threshold;
  lines.setTo(0, border <= 0);
  cv::Mat soft;
  lines.convertTo(soft, CV_32F, 1.0 / 255);
  cv::GaussianBlur(soft, soft, cv::Size(), 0.6);
  for (int y = 0; y < out.rows; ++y) {
    for (int x = 0; x < out.cols; ++x) {
      const float a = std::min(1.0F, soft.at<float>(y, x) * 1.6F);
      cv::Vec3b& px = out.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) {
        px[c] = cv::saturate_cast<uchar>(px[c] + (outline[c] - px[c]) * a);
      }
    }
  }
  return out;
}

void draw_boxes(const cv::Mat& picture, cv::Mat& canvas, const BoxSettings& s) {
  const cv::Mat colour = pixels::fitted(as_kind(picture, 3, CV_8U), canvas.size());
  cv::Mat grey;
  cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
  const int levels = std::clamp(s.levels, 2, 256);
  const double quantum = 255.0 / (levels - 1);
  std::function<void(cv::Rect)> split = [&](cv::Rect box) {
    cv::Scalar mean, deviation;
    cv::meanStdDev(grey(box), mean, deviation);
    const bool calm = deviation[0] <= s.calm;
    const bool wide = box.width >= box.height;
    const int side = wide ? box.width : box.height;
    if (!calm && side >= 8) {
      int cut = side / 2;
      if (s.otsu_splits) {
        // Where the grey levels change: the first column (or row) past Otsu's level.
        cv::Mat unused;
        const double level =
            cv::threshold(grey(box).clone(), unused, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        cv::Mat profile;
        cv::reduce(grey(box), profile, wide ? 0 : 1, cv::REDUCE_AVG, CV_32F);
        const float first = profile.at<float>(0);
        for (int i = 2; i + 2 < side; ++i) {
          const float v = profile.at<float>(i);
          if ((first < level) != (v < level)) {
            cut = i;
            break;
          }
        }
      }
      cut = std::clamp(cut, 4, side - 4);
      if (wide) {
        split({box.x, box.y, cut, box.height});
        split({box.x + cut, box.y, box.width - cut, box.height});
      } else {
        split({box.x, box.y, box.width, cut});
        split({box.x, box.y + cut, box.width, box.height - cut});
      }
      return;
    }
    const cv::Scalar fill = cv::mean(colour(box));
    cv::Scalar posterised;
    for (int c = 0; c < 3; ++c) {
      posterised[c] = std::round(fill[c] / quantum) * quantum;
    }
    // A whole-pixel inset, none on boxes too small to spare it.
    const int inset = std::min(box.width, box.height) >= 10 * s.gap ? cvRound(s.gap) : 0;
    const cv::Rect inner(box.x + inset, box.y + inset, box.width - 2 * inset,
                         box.height - 2 * inset);
    cv::rectangle(canvas, inner, posterised, cv::FILLED);
    constexpr int kShift = 4;
    const cv::Point tl(inner.x * 16 + 8, inner.y * 16 + 8);
    const cv::Point br((inner.x + inner.width) * 16 - 8, (inner.y + inner.height) * 16 - 8);
    // Small boxes are left unlined, so that fine detail reads as colour, not as lines.
    if (s.outline && std::min(box.width, box.height) >= 6 * s.thickness) {
      const int width = std::max(1, cvRound(s.thickness));
      cv::rectangle(canvas, tl, br, s.line, width, cv::LINE_AA, kShift);
    }
  };
  split(cv::Rect(0, 0, canvas.cols, canvas.rows));
}

cv::Mat cartoon(const cv::Mat& picture, double line_size, double shadow) {
  const cv::Mat colour = as_kind(picture, 3, CV_8U);
  const double side = std::max(colour.cols, colour.rows);
  cv::Mat smooth = calmed(calmed(colour, side / 60, 45), side / 120, 30);
  // Cels: the lightness gathered into bands with soft steps, the hues kept.
  cv::Mat lab;
  cv::cvtColor(smooth, lab, cv::COLOR_BGR2Lab);
  const double depth = std::clamp(shadow, 0.0, 1.0);
  constexpr double kBands = 5;
  cv::Mat lut(1, 256, CV_8U);
  for (int v = 0; v < 256; ++v) {
    const double t = v / 255.0 * kBands;
    const double band = std::floor(t);
    const double step = std::clamp((t - band - 0.85) / 0.15, 0.0, 1.0);  // soft edge of a cel
    const double level = std::min(kBands, band + step) / kBands;
    // Deeper shadows: the lower cels darkened the more, the lightest left alone.
    const double shaded = level * (1 - depth * 0.55 * (1 - level));
    lut.at<uchar>(v) = cv::saturate_cast<uchar>(20 + 235 * shaded);
  }
  std::vector<cv::Mat> planes;
  cv::split(lab, planes);
  cv::LUT(planes[0], lut, planes[0]);
  cv::merge(planes, lab);
  cv::Mat out;
  cv::cvtColor(lab, out, cv::COLOR_Lab2BGR);
  if (line_size > 0) {
    cv::Mat ink = ink_lines(colour, line_size);
    cv::GaussianBlur(ink, ink, cv::Size(), 0.7);
    cv::Mat ink3;
    cv::cvtColor(ink, ink3, cv::COLOR_GRAY2BGR);
    cv::multiply(out, ink3, out, 1.0 / 255);
  }
  return out;
}

cv::Mat displaced(const cv::Mat& src, const cv::Mat& map, double amount_x, double amount_y) {
  const cv::Mat grey = fitted(as_kind(map, 1, CV_8U), src.size());
  cv::Mat map_x(src.size(), CV_32F), map_y(src.size(), CV_32F);
  cv::parallel_for_(cv::Range(0, src.rows), [&](const cv::Range& rows) {
    for (int y = rows.start; y < rows.end; ++y) {
      const uchar* g = grey.ptr<uchar>(y);
      float* mx = map_x.ptr<float>(y);
      float* my = map_y.ptr<float>(y);
      for (int x = 0; x < src.cols; ++x) {
        const double shift = (g[x] - 128) / 127.0;
        mx[x] = static_cast<float>(x - shift * amount_x);
        my[x] = static_cast<float>(y - shift * amount_y);
      }
    }
  });
  cv::Mat out;
  cv::remap(src, out, map_x, map_y, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
  return out;
}

}  // namespace host::pixels
