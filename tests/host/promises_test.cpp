// What each operation's name and declaration promise, held on the reference layer with pictures
// of a few dozen pixels: a sharpening raises detail and a smoothing lowers it, a neutral setting
// gives the picture back, and every argument changes the output across its documented range.
// A new operation is covered by adding a row to the tables.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <functional>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "tests/support/fixture.hpp"
#include "tests/support/on_host.hpp"

namespace {

using efx::Handle;
using efx_test::OnHost;
// (layer, source, destination): the operation with its arguments fixed by the row.
using Op = std::function<void(efx::ImageLayer&, Handle, Handle)>;
// The same with the one argument a row varies.
using OpOf = std::function<void(efx::ImageLayer&, Handle, Handle, double)>;

cv::Mat blurred(const cv::Mat& m, double sigma) {
  cv::Mat out;
  cv::GaussianBlur(m, out, {0, 0}, sigma, sigma, cv::BORDER_REFLECT);
  return out;
}

// `m` with the fine grain a camera gives, the same grain every time.
cv::Mat grained(const cv::Mat& m) {
  cv::Mat grain(m.size(), CV_8UC3);
  cv::RNG rng(7);
  rng.fill(grain, cv::RNG::UNIFORM, 0, 24);
  cv::Mat out;
  cv::add(m, grain, out);
  return out;
}

// The photo of the fixture, 8-bit colour: ramps, a disc and a bar, with grain.
cv::Mat sharp_photo() {
  return grained(efx_test::photo({64, 48}));
}

// Detail: the variance of the Laplacian of the lightness.
double detail(const cv::Mat& m) {
  cv::Mat grey;
  cv::Mat f;
  m.convertTo(f, CV_32F);
  cv::cvtColor(f, grey, cv::COLOR_BGR2GRAY);
  cv::Mat laplacian;
  cv::Laplacian(grey, laplacian, CV_32F);
  cv::Scalar mean, spread;
  cv::meanStdDev(laplacian, mean, spread);
  return spread[0] * spread[0];
}

double mean_error(const cv::Mat& a, const cv::Mat& b) {
  cv::Mat d;
  cv::absdiff(a, b, d);
  const cv::Scalar s = cv::mean(d);
  return (s[0] + s[1] + s[2]) / 3;
}

cv::Mat through(const Op& op, const cv::Mat& picture) {
  OnHost host;
  const Handle src = host.put(picture);
  const Handle dst = host.layer.create_image({1, 1});
  op(host.layer, src, dst);
  return host.at(dst).clone();
}

cv::Mat through(const OpOf& op, const cv::Mat& picture, double value) {
  return through(
      [&](efx::ImageLayer& layer, Handle src, Handle dst) { op(layer, src, dst, value); }, picture);
}

// For the operations that work in place: on the source, then cut whole into the destination.
Op in_place(const std::function<void(efx::ImageLayer&, Handle)>& op) {
  return [op](efx::ImageLayer& layer, Handle src, Handle dst) {
    op(layer, src);
    layer.trim(src, dst, {0, 0, layer.get_w(src), layer.get_h(src)});
  };
}

// A row's name as a test's: letters and digits, the rest underscores.
template <class Row>
std::string row_name(const testing::TestParamInfo<Row>& row) {
  std::string name = row.param.name;
  for (char& c : name) {
    c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
  }
  return name;
}

// ---------------------------------------------------------------------------------------------
// Sharpenings raise detail, smoothings lower it.

enum class Detail { raises, lowers };

struct DetailRow {
  std::string name;
  Detail expect;
  Op op;
  double input_blur = 0;  // sigma of a blur laid on a sharpening's photo first, pixels (0 none)
};

void PrintTo(const DetailRow& row, std::ostream* os) {
  *os << row.name;
}

std::vector<DetailRow> detail_rows() {
  return {
      {"blur", Detail::lowers, [](auto& l, Handle s, Handle d) { l.blur(s, d, 1.5); }},
      {"median", Detail::lowers, [](auto& l, Handle s, Handle d) { l.median(s, d, 5); }},
      {"cimg_blur_bilateral", Detail::lowers,
       [](auto& l, Handle s, Handle d) { l.cimg_blur_bilateral(s, d, 4, 30); }},

      {"cimg_blur_anisotropic", Detail::lowers,
       [](auto& l, Handle s, Handle d) { l.cimg_blur_anisotropic(s, d, {.amplitude = 60}); }},
      {"anisotropic_smooth", Detail::lowers,
       [](auto& l, Handle s, Handle d) { l.anisotropic_smooth(s, d, 3, 1, 2); }},
      {"wash", Detail::lowers, [](auto& l, Handle s, Handle d) { l.wash(s, d, 20, 0.2); }},
      {"sharpen", Detail::raises, in_place([](auto& l, Handle img) { l.sharpen(img, 60, 0); }),
       1.0},
      {"cimg_sharpen", Detail::raises,
       [](auto& l, Handle s, Handle d) { l.cimg_sharpen(s, d, {.amplitude = 100}); }, 1.0},
      {"deblur", Detail::raises,
       [](auto& l, Handle s, Handle d) { l.deblur(s, d, 1.5, 12, 6, 0.3); }, 1.5},
      {"details", Detail::raises, [](auto& l, Handle s, Handle d) { l.details(s, d, 10, 0.15); },
       1.0},
      {"normalize_local", Detail::raises,
       [](auto& l, Handle s, Handle d) { l.normalize_local(s, d, 3, 8, 2, 6, 1, 0, 255); }, 1.0},
  };
}

class DetailPromise : public testing::TestWithParam<DetailRow> {};

TEST_P(DetailPromise, MovesDetailTheWayItsNameSays) {
  const DetailRow& row = GetParam();
  // A smoothing is shown grain on soft forms, which an edge-preserving one must smooth too; a
  // sharpening the photo softened.
  cv::Mat input =
      row.expect == Detail::lowers ? grained(blurred(efx_test::photo({64, 48}), 4)) : sharp_photo();
  if (row.input_blur > 0) {
    input = blurred(input, row.input_blur);
  }
  const cv::Mat out = through(row.op, input);
  ASSERT_EQ(out.size(), input.size());
  const double before = detail(input), after = detail(out);
  if (row.expect == Detail::raises) {
    EXPECT_GT(after, 1.3 * before) << "detail " << before << " -> " << after;
  } else {
    EXPECT_LT(after, 0.5 * before) << "detail " << before << " -> " << after;
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, DetailPromise, testing::ValuesIn(detail_rows()),
                         row_name<DetailRow>);

// ---------------------------------------------------------------------------------------------
// A neutral setting gives the picture back.

struct NeutralRow {
  std::string name;
  Op op;
};

void PrintTo(const NeutralRow& row, std::ostream* os) {
  *os << row.name;
}

std::vector<NeutralRow> neutral_rows() {
  return {
      {"blur 0", [](auto& l, Handle s, Handle d) { l.blur(s, d, 0); }},
      {"median 1", [](auto& l, Handle s, Handle d) { l.median(s, d, 1); }},
      {"sharpen 0", in_place([](auto& l, Handle img) { l.sharpen(img, 0, 0); })},
      {"cimg_sharpen 0",
       [](auto& l, Handle s, Handle d) { l.cimg_sharpen(s, d, {.amplitude = 0}); }},
      {"cimg_blur_anisotropic 0",
       [](auto& l, Handle s, Handle d) { l.cimg_blur_anisotropic(s, d, {.amplitude = 0}); }},
      {"deblur without steps", [](auto& l, Handle s, Handle d) { l.deblur(s, d, 2, 0, 20, 0.1); }},
      {"deblur without a step size",
       [](auto& l, Handle s, Handle d) { l.deblur(s, d, 2, 10, 0, 0.1); }},
      {"normalize_local 0",
       [](auto& l, Handle s, Handle d) { l.normalize_local(s, d, 0, 10, 5, 20, 1, 0, 255); }},
      {"emboss 0", [](auto& l, Handle s, Handle d) { l.emboss(s, d, 0); }},
      {"brightness_contrast 1 0",
       in_place([](auto& l, Handle img) { l.brightness_contrast(img, 1, 0); })},
      {"bright_contr_gamma 0 0 0",
       [](auto& l, Handle s, Handle d) { l.bright_contr_gamma(s, d, 0, 0, 0); }},
  };
}

class NeutralPromise : public testing::TestWithParam<NeutralRow> {};

TEST_P(NeutralPromise, GivesThePictureBack) {
  const cv::Mat input = sharp_photo();
  const cv::Mat out = through(GetParam().op, input);
  ASSERT_EQ(out.size(), input.size());
  ASSERT_EQ(out.type(), input.type());
  EXPECT_LE(efx_test::max_difference(out, input), 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, NeutralPromise, testing::ValuesIn(neutral_rows()),
                         row_name<NeutralRow>);

// ---------------------------------------------------------------------------------------------
// Every argument acts across its documented range: each step between the values of a row gives
// another picture.

struct ArgumentRow {
  std::string name;  // operation_argument
  std::vector<double> values;
  OpOf op;
  double input_blur = 0;
};

void PrintTo(const ArgumentRow& row, std::ostream* os) {
  *os << row.name;
}

// An operation of several numbers called with `example`, the number at `index` varied.
template <std::size_t N>
using Call = void (*)(efx::ImageLayer&, Handle, Handle, const std::array<double, N>&);

template <std::size_t N>
OpOf varying(std::array<double, N> example, std::size_t index, Call<N> call) {
  return [=](efx::ImageLayer& layer, Handle src, Handle dst, double value) {
    std::array<double, N> numbers = example;
    numbers[index] = value;
    call(layer, src, dst, numbers);
  };
}

constexpr std::array<double, 4> kDeblur{2, 12, 6, 0.3};
void deblur_with(efx::ImageLayer& l, Handle s, Handle d, const std::array<double, 4>& n) {
  l.deblur(s, d, n[0], n[1], n[2], n[3]);
}
constexpr std::array<double, 8> kRelief{1.35, 0.35, 0.4, 0.8, 0.4, 0.1, 0.1, 0.6};
void relief_with(efx::ImageLayer& l, Handle s, Handle d, const std::array<double, 8>& n) {
  l.light_relief(s, d, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
}
constexpr std::array<double, 5> kFibres{5, 30, 2, 1.5, 0.3};
void fibres_with(efx::ImageLayer& l, Handle s, Handle d, const std::array<double, 5>& n) {
  l.rodilius(s, d, n[0], n[1], n[2], n[3], n[4]);
}
constexpr std::array<double, 7> kNormalise{1, 10, 5, 20, 1, 0, 255};
void normalise_with(efx::ImageLayer& l, Handle s, Handle d, const std::array<double, 7>& n) {
  l.normalize_local(s, d, n[0], n[1], n[2], n[3], static_cast<int>(n[4]), n[5], n[6]);
}

// The settings of the example of each effect that calls the operation, one argument varied.
std::vector<ArgumentRow> argument_rows() {
  return {
      // Smoothing.
      {"blur_sigma",
       {0.5, 1, 3, 8},
       [](auto& l, Handle s, Handle d, double v) { l.blur(s, d, v); }},
      {"median_size", {3, 5, 9}, [](auto& l, Handle s, Handle d, double v) { l.median(s, d, v); }},
      {"cimg_blur_bilateral_sigma_s",
       {2, 5, 15},
       [](auto& l, Handle s, Handle d, double v) { l.cimg_blur_bilateral(s, d, v, 30); }},
      {"cimg_blur_bilateral_sigma_r",
       {10, 30, 80},
       [](auto& l, Handle s, Handle d, double v) { l.cimg_blur_bilateral(s, d, 5, v); }},
      {"anisotropic_smooth_rho",
       {1, 3, 7},
       [](auto& l, Handle s, Handle d, double v) { l.anisotropic_smooth(s, d, v, 1, 2); }},
      {"anisotropic_smooth_dt",
       {0.5, 2, 5},
       [](auto& l, Handle s, Handle d, double v) { l.anisotropic_smooth(s, d, 3, 1, v); }},
      {"wash_sigma_s",
       {5, 20, 60},
       [](auto& l, Handle s, Handle d, double v) { l.wash(s, d, v, 0.2); }},
      {"wash_sigma_r",
       {0.05, 0.2, 0.6},
       [](auto& l, Handle s, Handle d, double v) { l.wash(s, d, 20, v); }},
      // Sharpening.
      {"sharpen_amount",
       {10, 40, 100},
       [](auto& l, Handle s, Handle d, double v) {
         in_place([v](auto& layer, Handle img) { layer.sharpen(img, v, 0); })(l, s, d);
       }},
      {"cimg_sharpen_amplitude",
       {20, 100, 300},
       [](auto& l, Handle s, Handle d, double v) { l.cimg_sharpen(s, d, {.amplitude = v}); }},
      {"details_sigma_s",
       {5, 10, 50},
       [](auto& l, Handle s, Handle d, double v) { l.details(s, d, v, 0.15); }},
      {"details_sigma_r",
       {0.05, 0.15, 0.5},
       [](auto& l, Handle s, Handle d, double v) { l.details(s, d, 10, v); }},
      // Tone and levels.
      {"brightness_contrast_contrast",
       {0.5, 1, 1.5},
       [](auto& l, Handle s, Handle d, double v) {
         in_place([v](auto& layer, Handle img) { layer.brightness_contrast(img, v, 0); })(l, s, d);
       }},
      {"brightness_contrast_brightness",
       {-40, 0, 40},
       [](auto& l, Handle s, Handle d, double v) {
         in_place([v](auto& layer, Handle img) { layer.brightness_contrast(img, 1, v); })(l, s, d);
       }},
      {"bright_contr_gamma_brightness",
       {-50, 0, 50},
       [](auto& l, Handle s, Handle d, double v) { l.bright_contr_gamma(s, d, v, 0, 0); }},
      {"bright_contr_gamma_contrast",
       {-50, 0, 50},
       [](auto& l, Handle s, Handle d, double v) { l.bright_contr_gamma(s, d, 0, v, 0); }},
      {"bright_contr_gamma_gamma",
       {-50, 0, 50},
       [](auto& l, Handle s, Handle d, double v) { l.bright_contr_gamma(s, d, 0, 0, v); }},
      {"threshold_level",
       {60, 128, 200},
       [](auto& l, Handle s, Handle d, double v) { l.threshold(s, d, 0, v); }},
      // Edges and relief.
      {"gradient_norm_blur",
       {0, 1, 3},
       [](auto& l, Handle s, Handle d, double v) { l.gradient_norm(s, d, v, 1); }},
      {"gradient_norm_scale",
       {0.25, 1, 4},
       [](auto& l, Handle s, Handle d, double v) { l.gradient_norm(s, d, 1, v); }},
      {"emboss_amount",
       {0.5, 1, 3, 10},
       [](auto& l, Handle s, Handle d, double v) { l.emboss(s, d, v); }},
      {"topographic_edges",
       {2, 10, 50},
       [](auto& l, Handle s, Handle d, double v) { l.topographic(s, d, v); }},
      // Drawing.
      {"sketch_bw_size",
       {1, 3, 10},
       [](auto& l, Handle s, Handle d, double v) { l.sketch_bw(s, d, v, 1); }},
      {"sketch_bw_amplitude",
       {0.5, 1, 3},
       [](auto& l, Handle s, Handle d, double v) { l.sketch_bw(s, d, 3, v); }},
      // Restoration, relief, fibres and local contrast: their examples' numbers, one varied.
      {"deblur_amplitude", {0.5, 1, 2, 4}, varying(kDeblur, 0, deblur_with), 1.5},
      {"deblur_iterations", {1, 5, 12, 30}, varying(kDeblur, 1, deblur_with), 1.5},
      {"deblur_dt", {1, 3, 6, 20}, varying(kDeblur, 2, deblur_with), 1.5},
      {"deblur_reg", {0, 0.1, 0.3, 1}, varying(kDeblur, 3, deblur_with), 1.5},
      {"light_relief_ambient", {0.2, 0.6, 1, 1.5, 2}, varying(kRelief, 0, relief_with)},
      {"light_relief_specular_lightness", {0, 0.3, 0.7, 1}, varying(kRelief, 1, relief_with)},
      {"light_relief_specular_size", {0, 0.3, 0.7, 1}, varying(kRelief, 2, relief_with)},
      {"light_relief_light_smoothness", {0, 2, 5}, varying(kRelief, 3, relief_with)},
      {"light_relief_darkness", {0, 0.3, 0.7, 1}, varying(kRelief, 4, relief_with)},
      {"light_relief_xl", {0, 0.5, 1}, varying(kRelief, 5, relief_with)},
      {"light_relief_yl", {0, 0.5, 1}, varying(kRelief, 6, relief_with)},
      {"light_relief_zl", {0.5, 1, 3, 10}, varying(kRelief, 7, relief_with)},
      {"rodilius_orientations", {1, 2, 5, 16}, varying(kFibres, 0, fibres_with)},
      {"rodilius_length", {2, 10, 30, 100}, varying(kFibres, 1, fibres_with)},
      {"rodilius_thickness", {0.5, 1, 1.5, 2, 3, 5, 6, 8, 20}, varying(kFibres, 2, fibres_with)},
      {"rodilius_amplitude", {0, 0.5, 1.5, 5}, varying(kFibres, 3, fibres_with)},
      {"rodilius_bright_boost", {0, 0.3, 1, 3}, varying(kFibres, 4, fibres_with)},
      {"normalize_local_amplitude", {0, 0.3, 1, 3}, varying(kNormalise, 0, normalise_with)},
      {"normalize_local_radius", {2, 5, 10, 24}, varying(kNormalise, 1, normalise_with)},
      {"normalize_local_neigh_smooth", {0, 2, 5, 0.1}, varying(kNormalise, 2, normalise_with)},
      {"normalize_local_avg_smooth", {2, 10, 40, 0.02}, varying(kNormalise, 3, normalise_with)},
      {"normalize_local_min", {0, 8, 40}, varying(kNormalise, 5, normalise_with)},
      {"normalize_local_max", {200, 248, 255}, varying(kNormalise, 6, normalise_with)},
  };
}

class ArgumentPromise : public testing::TestWithParam<ArgumentRow> {};

TEST_P(ArgumentPromise, EveryStepChangesThePicture) {
  const ArgumentRow& row = GetParam();
  cv::Mat input = sharp_photo();
  if (row.input_blur > 0) {
    input = blurred(input, row.input_blur);
  }
  cv::Mat previous;
  for (const double value : row.values) {
    const cv::Mat out = through(row.op, input, value);
    ASSERT_EQ(out.size(), input.size()) << value;
    if (!previous.empty()) {
      EXPECT_GT(mean_error(out, previous), 0.05) << "no change on the way to " << value;
    }
    previous = out;
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, ArgumentPromise, testing::ValuesIn(argument_rows()),
                         row_name<ArgumentRow>);

// ---------------------------------------------------------------------------------------------
// Promises of single operations that a row cannot state.

// A photo blurred by a Gaussian of sigma 2 comes back: at every regularisation up to 0.3 its
// detail grows by half and its error to the sharp photo falls by 15%.
TEST(Deblur, BringsBackABlurredPhoto) {
  const cv::Mat sharp = sharp_photo();
  const cv::Mat soft = blurred(sharp, 2);
  for (const double reg : {0.0, 0.1, 0.2, 0.3}) {
    const cv::Mat out =
        through([reg](auto& l, Handle s, Handle d) { l.deblur(s, d, 2, 12, 6, reg); }, soft);
    EXPECT_GT(detail(out), 1.5 * detail(soft)) << "reg " << reg;
    EXPECT_LT(mean_error(out, sharp), 0.85 * mean_error(soft, sharp)) << "reg " << reg;
  }
}

// A sharp step gains no halo: the values stay about the levels it joins.
TEST(Deblur, LeavesNoHaloAtASharpEdge) {
  cv::Mat step(24, 24, CV_8UC3, cv::Scalar::all(60));
  step(cv::Rect(12, 0, 12, 24)).setTo(cv::Scalar::all(180));
  const cv::Mat out =
      through([](auto& l, Handle s, Handle d) { l.deblur(s, d, 2, 20, 20, 0.1); }, step);
  double low = 0, high = 0;
  cv::minMaxLoc(out.reshape(1), &low, &high);
  EXPECT_GE(low, 60 - 0.2 * 120 - 1);
  EXPECT_LE(high, 180 + 0.2 * 120 + 1);
}

// A level colour patch under each caller's lamp keeps its hue and is not washed to white:
// frosted glass, the relief filter, bronze, the coin and the wax seal.
TEST(LightRelief, LevelPatchKeepsItsColourUnderEveryCallersLight) {
  struct Light {
    const char* caller;
    double ambient, specular_lightness, specular_size, smoothness, darkness, zl;
  };
  const std::vector<Light> lights = {
      {"frost", 1.0, 1.0, 1.0, 0.01, 1.0, 2},      {"light_relief", 1.35, 0.35, 0.4, 0.8, 0.4, 0.6},
      {"bronce", 1.4, 0.3, 0.3, 0, 0.5, 5},        {"coin", 0.8, 0.1, 0.1, 1, 0.5, 1},
      {"wax_stamp_3", 0.8, 0.1, 0.1, 1.5, 0.5, 3},
  };
  const cv::Vec3b blue(200, 90, 40);
  const cv::Mat patch(40, 40, CV_8UC3, cv::Scalar(blue[0], blue[1], blue[2]));
  for (const Light& light : lights) {
    const cv::Mat out = through(
        [&](auto& l, Handle s, Handle d) {
          l.light_relief(s, d, light.ambient, light.specular_lightness, light.specular_size,
                         light.smoothness, light.darkness, 0.5, 0.5, light.zl);
        },
        patch);
    const cv::Vec3b centre = out.at<cv::Vec3b>(20, 20);
    EXPECT_GT(centre[0], centre[1] + 40) << light.caller << ": blue stays the strongest";
    EXPECT_GT(centre[1], centre[2] + 20) << light.caller << ": and red the weakest";
    EXPECT_LT(centre[2], 200) << light.caller << ": not washed to white";
  }
  // With no ambient light beyond the lamp's, no highlight and no shadows, the patch is as it was.
  const cv::Mat plain = through(
      [](auto& l, Handle s, Handle d) { l.light_relief(s, d, 1, 0, 0, 0, 0, 0.5, 0.5, 3); }, patch);
  EXPECT_LE(
      efx_test::max_difference(plain(cv::Rect(15, 15, 10, 10)), patch(cv::Rect(15, 15, 10, 10))),
      2);
}

// One range for all channels: a white cup beside a red saucer stays white, however far the red
// reaches into its neighbourhood.
TEST(NormalizeLocal, KeepsTheHueOfANeutralPatch) {
  cv::Mat scene(40, 60, CV_8UC3, cv::Scalar(30, 30, 170));
  scene(cv::Rect(20, 10, 20, 20)).setTo(cv::Scalar::all(225));
  for (const double amplitude : {1.0, 3.0, 60.0}) {
    const cv::Mat out =
        through([amplitude](auto& l, Handle s,
                            Handle d) { l.normalize_local(s, d, amplitude, 10, 5, 20, 1, 0, 255); },
                scene);
    for (const cv::Point at : {cv::Point(30, 20), cv::Point(22, 12), cv::Point(37, 27)}) {
      const cv::Vec3b v = out.at<cv::Vec3b>(at);
      EXPECT_LE(std::abs(v[0] - v[2]), 2) << amplitude << " at " << at;
      EXPECT_LE(std::abs(v[1] - v[2]), 2) << amplitude << " at " << at;
    }
  }
}

}  // namespace
