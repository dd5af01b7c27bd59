// The scene tables of the cut-out montages: canvas sizes per preset, the box the photo is sized
// against, its anchor, and the settings each group adds. Hosts read them to draw example scenes.
#pragma once

#include "efx/frame/cut_out.hpp"

namespace efx::scenes {

inline constexpr PerPreset<Size> kSquare{{1920, 1920}, {1024, 1024}, {700, 700}, {350, 350}};

// Lit bubbles: the photo is blended over the scene and over itself in the host's `mode`.
enum class LightOrder { over_scene_first, over_itself_first };

struct LitBubble {
  CutOutScene scene;
  PerPreset<double> feather;  // blur of the person's edge, pixels
  LightOrder order = LightOrder::over_scene_first;
  bool mask_with_alpha = false;  // the scene mask comes with alpha
};

inline constexpr LitBubble kCrystalBall1{
    .scene = {.canvas = kSquare,
              .unmasked = Unmasked::none,
              .base = hd_box(kSquare, 1358),
              .anchor = hd_point(kSquare, {971, 870})},
    .feather = {10, 7, 5, 2},
    .mask_with_alpha = true,
};

inline constexpr LitBubble kCrystalBall2{
    .scene = {.canvas = kSquare,
              .unmasked = Unmasked::none,
              .margin = {20, 15, 10, 5},
              .base = hd_box(kSquare, 636),
              .anchor = {{964, 1368}, {514, 730}, {352, 500}, {176, 249}}},
    .feather = {7, 5, 3, 2},
};

inline constexpr LitBubble kCrystalBall3{
    .scene = {.canvas = kSquare,
              .unmasked = Unmasked::none,
              .base = hd_box(kSquare, 1190),
              .anchor = {{960, 870}, {512, 464}, {350, 317}, {175, 159}}},
    .feather = {10, 7, 5, 3},
    .mask_with_alpha = true,
};

inline constexpr PerPreset<Size> kInsideBubble1Canvas{
    {3615, 1920}, {1928, 1024}, {1318, 700}, {659, 350}};
inline constexpr LitBubble kInsideBubble1{
    .scene = {.canvas = kInsideBubble1Canvas,
              .unmasked = Unmasked::non_black,
              .base = hd_box(kInsideBubble1Canvas, 1436),
              .anchor = hd_point(kInsideBubble1Canvas, {1004, 938}),
              .pans = false},
    .feather = {10, 7, 5, 3},
};

inline constexpr LitBubble kInsideBubble2{
    .scene = {.canvas = kSquare,
              .unmasked = Unmasked::none,
              .base = hd_box(kSquare, 1270),
              .anchor = {{941, 918}, {502, 490}, {343, 335}, {171, 167}},
              .pans = false},
    .feather = {10, 7, 5, 3},
    .order = LightOrder::over_itself_first,
    .mask_with_alpha = true,
};

// Ice: the person frozen into a cube.
inline constexpr PerPreset<Size> kIceCubeCanvas{{1920, 1740}, {1024, 928}, {700, 634}, {350, 317}};
inline constexpr CutOutScene kIceCube{
    .canvas = kIceCubeCanvas,
    .unmasked = Unmasked::non_black,
    .base = squares({1500, 800, 547, 273}),
    // The same fraction of the canvas height at every preset, 830 / 1920.
    .anchor = by_canvas(kIceCubeCanvas,
                        [](Canvas c) {
                          return Point{c.size.w / 2, 830 * c.size.h / 1920};
                        }),
};
inline constexpr CutOutScene kIceCube2{
    .canvas = kSquare,
    .unmasked = Unmasked::non_black,
    .base = hd_box(kSquare, 1160),
    .anchor = hd_point(kSquare, {1077, 970}),
};

// The lens: a blurred backdrop of the photo behind the scene, the sharp person in the glass.
inline constexpr PerPreset<Size> kLensCanvas{{2880, 1920}, {1536, 1024}, {1050, 700}, {525, 350}};
inline constexpr double kLensBackdropBlur = 7;  // "hd" pixels, scaled by the canvas width
inline constexpr CutOutScene kLens{
    .canvas = kLensCanvas,
    .mask = MaskUse::required,
    .base = squares({617, 329, 225, 112}),
    .anchor = hd_point(kLensCanvas, {1103, 916}),
};

// Water: the person stands on a line, mirrored down to the bottom edge.
inline constexpr PerPreset<Size> kWaterSplashCanvas{
    {2455, 1920}, {1309, 1024}, {895, 700}, {448, 350}};
inline constexpr CutOutScene kWaterSplash{
    .canvas = kWaterSplashCanvas,
    .mask = MaskUse::required,
    .base = hd_box(kWaterSplashCanvas, 1200),
    .fit = Fit::longer_side,
    .anchor = by_canvas(kWaterSplashCanvas,
                        [](Canvas c) {
                          return Point{c.size.w / 2, 1200 * c.constant_height};
                        }),
    .anchor_kind = AnchorKind::bottom,
};

// Pencil sketches.
inline constexpr PerPreset<Size> kHandsDrawCanvas{
    {2880, 1920}, {1536, 1024}, {1050, 700}, {525, 350}};
inline constexpr CutOutScene kHandsDraw{
    .canvas = kHandsDrawCanvas,
    .unmasked = Unmasked::non_black,
    .base = whole(kHandsDrawCanvas),
    .anchor = centre_of(kHandsDrawCanvas),
};

// Prints on skin and cloth.
inline constexpr PerPreset<Size> kTShirtCanvas{{2282, 1920}, {1217, 1024}, {832, 700}, {416, 350}};
inline constexpr CutOutScene kTShirt{
    .canvas = kTShirtCanvas,
    .unmasked = Unmasked::none,
    .base = hd_box(kTShirtCanvas, 1675),
    .anchor = {{1173, 1650}, {625, 880}, {428, 602}, {214, 300}},
    .anchor_kind = AnchorKind::bottom,
};

// The label: the photo's contour lines drawn onto a square patch; a portrait photo is sized
// against the smaller box.
inline constexpr CutOutScene kPantsLabel{
    .canvas = kSquare,
    .base = hd_box(kSquare, 1440),
    .anchor = hd_point(kSquare, {822, 835}),
};
inline constexpr PerPreset<Size> kPantsLabelPortraitBase = hd_box(kSquare, 882);

// Stencils: the photo as a two-colour stencil on a wall, a silhouette, a road sign.
inline constexpr PerPreset<Size> kMurlo1Canvas{{2054, 1920}, {1095, 1024}, {749, 700}, {374, 350}};
inline constexpr PerPreset<Size> kMurlo2Canvas{{1920, 1935}, {1024, 1032}, {700, 705}, {350, 353}};
inline constexpr PerPreset<Size> kMurlo3Canvas{{2881, 1920}, {1537, 1024}, {1050, 700}, {525, 350}};
inline constexpr PerPreset<Size> kMurlo4Canvas{{2902, 1920}, {1548, 1024}, {1058, 700}, {529, 350}};
inline constexpr PerPreset<Size> kMurlo5Canvas{{2350, 1860}, {1294, 1024}, {884, 700}, {442, 350}};
inline constexpr PerPreset<Size> kMurlo6Canvas{{2300, 1920}, {1227, 1024}, {839, 700}, {419, 350}};

// Without a person mask the stencil hangs from the top edge, sized by the canvas; with one it
// is sized by two thirds of it and stands on a line (`murlo_1`) or is centred (`murlo_2`).
constexpr PerPreset<Size> two_thirds(const PerPreset<Size>& canvas) {
  return by_canvas(canvas, [](Canvas c) { return Size{c.size.w * 2 / 3, c.size.h * 2 / 3}; });
}
inline constexpr CutOutScene kMurlo1{
    .canvas = kMurlo1Canvas,
    .base = whole(kMurlo1Canvas),
    .anchor = centre_of(kMurlo1Canvas),
    .anchor_kind = AnchorKind::top,
};
inline constexpr double kMurlo1Line = 1160;  // "hd": where the masked person stands
inline constexpr CutOutScene kMurlo2{
    .canvas = kMurlo2Canvas,
    .base = whole(kMurlo2Canvas),
    .anchor = centre_of(kMurlo2Canvas),
    .anchor_kind = AnchorKind::top,
};
// `murlo_3` fits a photo wider than tall to a box of the canvas width, any other to its height.
inline constexpr CutOutScene kMurlo3{
    .canvas = kMurlo3Canvas,
    .base = by_canvas(kMurlo3Canvas,
                      [](Canvas c) {
                        return Size{c.size.h, c.size.h};
                      }),
    .anchor = centre_of(kMurlo3Canvas),
};
inline constexpr PerPreset<Size> kMurlo3WideBase = by_canvas(kMurlo3Canvas, [](Canvas c) {
  return Size{c.size.w, c.size.w};
});
inline constexpr CutOutScene kMurlo4{
    .canvas = kMurlo4Canvas,
    .base = by_canvas(kMurlo4Canvas,
                      [](Canvas c) {
                        return Size{c.size.w, c.size.w};
                      }),
    .anchor = centre_of(kMurlo4Canvas),
};
inline constexpr CutOutScene kMurlo5{
    .canvas = kMurlo5Canvas,
    .base = whole(kMurlo5Canvas),
    .anchor = centre_of(kMurlo5Canvas),
};
inline constexpr CutOutScene kMurlo6{
    .canvas = kMurlo6Canvas,
    .mask = MaskUse::required,
    .base = hd_box(kMurlo6Canvas, 1200),
    .anchor = centre_of(kMurlo6Canvas),
};
inline constexpr CutOutScene kHoldingSilhouette{
    .canvas = kSquare,
    .mask = MaskUse::required,
    .base = squares({1000, 533, 365, 182}),
    .anchor = by_canvas(kSquare,
                        [](Canvas c) {
                          return Point{c.size.w / 2, c.size.h / 2 - 250 * c.constant_height};
                        }),
};
inline constexpr PerPreset<Size> kRoadSignCanvas{
    {1920, 2461}, {1024, 1313}, {700, 898}, {350, 449}};
inline constexpr CutOutScene kRoadSign{
    .canvas = kRoadSignCanvas,
    .mask = MaskUse::required,
    // A square box: both sides scaled by the canvas width.
    .base = by_canvas(kRoadSignCanvas,
                      [](Canvas c) {
                        return Size{550 * c.constant_width, 550 * c.constant_width};
                      }),
    .fit = Fit::longer_side,
    .anchor = hd_point(kRoadSignCanvas, {1178, 687}),
};

// Outlined stickers.
inline constexpr PerPreset<Size> kStickerCanvas{
    {2880, 1920}, {1536, 1024}, {1050, 700}, {525, 350}};
inline constexpr CutOutScene kCard{
    .canvas = kStickerCanvas,
    .mask = MaskUse::required,
    .base = hd_box(kStickerCanvas, 1430),
    // The point seven eighths down the photo stands on this line.
    .anchor = hd_point(kStickerCanvas, {1440, 1429}),
};
inline constexpr CutOutScene kFloatingUnderwater{
    .canvas = kStickerCanvas,
    .unmasked = Unmasked::non_black,
};
inline constexpr Quad kFloatingUnderwaterQuad{{765, 621}, {2301, 648}, {780, 1845}, {2703, 1716}};

// The neon frame.
inline constexpr PerPreset<Size> kNeonCanvas{{2240, 1920}, {1195, 1024}, {817, 700}, {408, 350}};
inline constexpr CutOutScene kNeonFrame{
    .canvas = kNeonCanvas,
    .unmasked = Unmasked::none,
    .base = hd_box(kNeonCanvas, 1518),
    .anchor = centre_of(kNeonCanvas),
};
inline constexpr PerPreset<double> kNeonFeather{7, 5, 3, 3};

// Money.
inline constexpr PerPreset<Size> kDollarCanvas{{2914, 1920}, {1554, 1024}, {1062, 700}, {531, 350}};
inline constexpr CutOutScene kDollar{
    .canvas = kDollarCanvas,
    .unmasked = Unmasked::non_black,
    .margin = {0, 0, 0, 0},
    .base = hd_box(kDollarCanvas, 1900),
    .anchor = {{1380, 1900}, {736, 1013}, {502, 693}, {251, 346}},
    .anchor_kind = AnchorKind::bottom,
};
inline constexpr CutOutScene kCoin{
    .canvas = kSquare,
    .margin = {0, 0, 0, 0},
    .base = hd_box(kSquare, 1400),
    .anchor = centre_of(kSquare),
};

// Pencil-sketch pages.
inline constexpr PerPreset<Size> kSketchbookCanvas{
    {1920, 2409}, {1024, 1285}, {700, 878}, {350, 439}};
inline constexpr CutOutScene kSketchbook{
    .canvas = kSketchbookCanvas,
    .mask = MaskUse::required,
    .base = squares({1563, 833, 570, 285}),
    .anchor = centre_of(kSketchbookCanvas),
};
inline constexpr CutOutScene kSketchLost{
    .canvas = kSquare,
    .unmasked = Unmasked::non_black,
    .base = hd_box(kSquare, 888),
    .anchor = {{910, 1000}, {485, 533}, {332, 365}, {166, 182}},
    .anchor_kind = AnchorKind::bottom,
};

// Tattoos on skin.
inline constexpr PerPreset<Size> kTattooCanvas{{1920, 2885}, {1024, 1539}, {700, 1052}, {350, 526}};
inline constexpr PerPreset<Size> kTattooBase = squares({900, 480, 328, 164});
inline constexpr CutOutScene kTattoo1{
    .canvas = kTattooCanvas,
    .mask = MaskUse::required,
    .base = kTattooBase,
    .anchor = centre_of(kTattooCanvas),
};
inline constexpr CutOutScene kTattoo2{
    .canvas = kSquare,
    .mask = MaskUse::required,
    .base = kTattooBase,
    // Centred two thirds down.
    .anchor = by_canvas(kSquare,
                        [](Canvas c) {
                          return Point{c.size.w / 2, c.size.h - c.size.h / 3};
                        }),
};

// Printed and dressed-up scenes.
inline constexpr PerPreset<Size> kNewspaperAdCanvas{
    {1920, 2365}, {1024, 1261}, {700, 862}, {350, 431}};
inline constexpr CutOutScene kNewspaperAd{
    .canvas = kNewspaperAdCanvas,
    // A square box scaled by the canvas height.
    .base = by_canvas(kNewspaperAdCanvas,
                      [](Canvas c) {
                        return Size{1428 * c.constant_height, 1428 * c.constant_height};
                      }),
    .anchor = hd_point(kNewspaperAdCanvas, {948, 1163}),
};
inline constexpr PerPreset<Size> kSuitCanvas{{2318, 1920}, {1236, 1024}, {845, 700}, {423, 350}};
inline constexpr CutOutScene kSuit{
    .canvas = kSuitCanvas,
    .mask = MaskUse::required,
    .base = hd_box(kSuitCanvas, 602),
    .anchor = by_canvas(kSuitCanvas,
                        [](Canvas c) {
                          return Point{c.size.w / 2, 1100 * c.constant_height};
                        }),
};

// Displacement through the scene: the grey scene, blurred, bends the placed photo.
struct DisplacedScene {
  CutOutScene scene;
  PerPreset<double> map_blur;  // blur of the map, pixels
};
inline constexpr PerPreset<double> kDisplacedFeather{7, 5, 3, 3};

inline constexpr DisplacedScene kReflection{
    .scene = {.canvas = kSquare,
              .unmasked = Unmasked::non_black,
              .margin = {100, 53, 30, 18},
              .base = hd_box(kSquare, 1470),
              .anchor = {{1022, 1008}, {545, 538}, {373, 368}, {186, 184}},
              .pans = false},
    .map_blur = {7, 5, 3, 3},
};
inline constexpr DisplacedScene kBallon{
    .scene = {.canvas = kSquare,
              .unmasked = Unmasked::none,
              .base = whole(kSquare),
              .anchor = {{960, 1286}, {512, 686}, {350, 470}, {175, 234}}},
    .map_blur = {7, 5, 3, 3},
};
// A member that fills its canvas: the photo's shorter side against the canvas, centred.
constexpr DisplacedScene filling(const PerPreset<Size>& canvas, PerPreset<double> map_blur) {
  return {.scene = {.canvas = canvas,
                    .unmasked = Unmasked::non_black,
                    .base = whole(canvas),
                    .anchor = centre_of(canvas)},
          .map_blur = map_blur};
}
inline constexpr DisplacedScene kShatterSpiral =
    filling({{2560, 1920}, {1365, 1024}, {933, 700}, {467, 350}}, {5, 4, 3, 3});
inline constexpr DisplacedScene kPaintSplash =
    filling({{3036, 1920}, {1619, 1024}, {1107, 700}, {553, 350}}, {5, 4, 3, 3});
inline constexpr DisplacedScene kCubeReflection =
    filling({{1920, 1956}, {1024, 1043}, {700, 713}, {350, 357}}, {5, 4, 3, 3});
inline constexpr PerPreset<Size> kCubeReflection2Canvas{
    {1920, 1999}, {1024, 1066}, {700, 729}, {350, 364}};
inline constexpr DisplacedScene kCubeReflection2{
    .scene = {.canvas = kCubeReflection2Canvas,
              .unmasked = Unmasked::non_black,
              .base = hd_box(kCubeReflection2Canvas, 1780),
              .anchor = centre_of(kCubeReflection2Canvas)},
    .map_blur = {5, 4, 3, 3},
};
inline constexpr DisplacedScene kAbstractTriangles = filling(kSquare, {7, 5, 3, 3});

}  // namespace efx::scenes
