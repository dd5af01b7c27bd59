// The scene tables of the montages that live beside the frame's helpers: canvas sizes per
// preset, anchors and quads in "hd" pixels. Hosts read them to draw example scenes.
#pragma once

#include "efx/frame/cut_out.hpp"
#include "efx/frame/window_montage.hpp"

namespace efx::scenes {

inline constexpr PerPreset<Size> kWaxStampCanvas{
    {1920, 1920}, {1024, 1024}, {700, 700}, {350, 350}};
inline constexpr double kWaxStampBase = 1300;  // "hd" pixels: the person's shorter side
inline constexpr CutOutScene kWaxStamp{
    .canvas = kWaxStampCanvas,
    .margin = {0, 0, 0, 0},
    .base = hd_box(kWaxStampCanvas, kWaxStampBase),
    .anchor = centre_of(kWaxStampCanvas),
};

inline constexpr PerPreset<Size> kDicesCanvas{{2233, 1920}, {1191, 1024}, {814, 700}, {407, 350}};
inline constexpr Point kDicesAnchor{1028, 918};  // "hd": the photo's top-left corner
inline constexpr double kDicesBase = 950;        // "hd": the photo's shorter side
// The dice take the whole photo, sized by a rule of their own.
inline constexpr CutOutScene kDices{.canvas = kDicesCanvas, .mask = MaskUse::unused};

// The repeated piece of the dice scene: source rectangle and destination, per preset.
struct Piece {
  Rect from;
  Point to;
};
inline constexpr PerPreset<Piece> kDicesPiece{
    {{1028, 917, 310, 320}, {862, 669}},
    {{548, 489, 165, 171}, {460, 357}},
    {{375, 334, 113, 117}, {314, 244}},
    {{187, 167, 56, 58}, {157, 122}},
};

inline constexpr PerPreset<Size> kArcadeCanvas{{1920, 1920}, {1024, 1024}, {700, 700}, {350, 350}};
inline constexpr Quad kArcadeScreen{{422, 496}, {1494, 496}, {376, 1314}, {1541, 1314}};
// No window: the whole photo goes onto the screen, moved by the host's centre.
inline constexpr WindowScene kArcade{kArcadeCanvas, {}, 1};

}  // namespace efx::scenes
