// The scene tables of the window montages: canvas sizes per preset, the photo window, and the
// quads, rectangles and lifted pieces in "hd" pixels. Hosts read them to draw example scenes.
#pragma once

#include <array>
#include <string_view>

#include "efx/frame/window_montage.hpp"

namespace efx::scenes {

inline constexpr PerPreset<Size> kSquareCanvas{{1920, 1920}, {1024, 1024}, {700, 700}, {350, 350}};

// Screen walls and film strip.
inline constexpr WindowScene kTvsStack{kSquareCanvas, {600, 480}, +1};
inline constexpr std::array<Quad, 15> kTvsStackScreens{{
    {{240, 1159}, {641, 1110}, {151, 1583}, {587, 1600}},
    {{952, 1006}, {1482, 1066}, {952, 1594}, {1572, 1572}},
    {{435, 951}, {603, 894}, {405, 1122}, {576, 1100}},
    {{770, 727}, {1109, 718}, {750, 980}, {1122, 972}},
    {{1338, 825}, {1508, 884}, {1365, 1027}, {1542, 1053}},
    {{1262, 702}, {1427, 725}, {1280, 834}, {1449, 852}},
    {{418, 729}, {644, 711}, {382, 901}, {624, 892}},
    {{409, 643}, {518, 611}, {391, 733}, {503, 705}},
    {{605, 557}, {797, 544}, {589, 685}, {788, 674}},
    {{920, 534}, {1118, 571}, {919, 673}, {1127, 704}},
    {{693, 504}, {805, 460}, {687, 565}, {801, 545}},
    {{896, 452}, {1085, 439}, {896, 571}, {1094, 559}},
    {{768, 394}, {857, 365}, {764, 452}, {855, 425}},
    {{925, 363}, {1026, 353}, {924, 424}, {1027, 413}},
    {{857, 332}, {931, 311}, {857, 375}, {930, 357}},
}};

inline constexpr WindowScene kTvs{kSquareCanvas, {590, 460}, -1};
inline constexpr std::array<Quad, 11> kTvsScreens{{
    {{554, 660}, {1146, 679}, {535, 1148}, {1140, 1159}},
    {{623, 1250}, {945, 1246}, {630, 1500}, {947, 1494}},
    {{478, 412}, {805, 358}, {479, 651}, {820, 600}},
    {{877, 145}, {1179, 254}, {809, 265}, {1138, 380}},
    {{1387, 320}, {1708, 433}, {1366, 513}, {1704, 631}},
    {{1543, 611}, {1746, 734}, {1526, 958}, {1737, 1040}},
    {{251, 337}, {508, 220}, {185, 519}, {458, 405}},
    {{68, 635}, {269, 533}, {84, 844}, {289, 752}},
    {{201, 974}, {322, 892}, {234, 1236}, {359, 1182}},
    {{341, 1353}, {465, 1332}, {388, 1494}, {512, 1481}},
    {{1304, 1294}, {1514, 1292}, {1242, 1492}, {1447, 1477}},
}};

inline constexpr WindowScene kFilmStrip{
    {{2904, 1920}, {1549, 1024}, {1059, 700}, {530, 350}}, {1685, 1298}, -1};
inline constexpr Rect kFilmMiddleFrame{608, 298, 1685, 1298};
inline constexpr Rect kFilmLeftFrame{0, 298, 494, 1298};
inline constexpr Rect kFilmRightFrame{2407, 298, 494, 1298};
inline constexpr double kFilmLeftSource = 1800;   // x of the strip repeated in the left frame
inline constexpr double kFilmStencilShare = 0.8;  // of the canvas, each way

// Puzzle scenes.
inline constexpr WindowScene kCrossPuzzle{kSquareCanvas, {500, 500}, +1};
inline constexpr Quad kCrossPuzzleQuad{{667, 207}, {1945, 525}, {-312, 934}, {1464, 1664}};

inline constexpr WindowScene kTwoPieces{
    {{2400, 1920}, {1280, 1024}, {875, 700}, {438, 350}}, {790, 527.5}, -1};
inline constexpr Quad kTwoPiecesFirst{{45, 515}, {1497, -117}, {489, 1488}, {1923, 855}};
inline constexpr Quad kTwoPiecesSecond{{662, 162}, {2238, 290}, {578, 1232}, {2146, 1356}};

inline constexpr WindowScene kPuzzleBuild{
    {{2164, 1920}, {1154, 1024}, {789, 700}, {395, 350}}, {1200, 1200}, -1};
inline constexpr LiftedPiece kPuzzleBuildPiece{{389, 413, 347, 347},
                                               {{595, 300}, {1010, 366}, {509, 586}, {923, 655}}};

inline constexpr WindowScene kLastPiece{kSquareCanvas, {1200, 1200}, -1};
inline constexpr Quad kLastPieceQuad{{448, 95}, {1617, 354}, {400, 1672}, {1661, 1578}};
inline constexpr LiftedPiece kLastPiecePiece{{862, 239, 778, 928},
                                             {{1294, -61}, {1935, 346}, {923, 604}, {1631, 1059}}};

// No window: the whole photo is placed, panned by fifths of its own size.
inline constexpr WindowScene kPuzzleBuild2{
    {{2544, 1920}, {1357, 1024}, {928, 700}, {464, 350}}, {}, +1};
inline constexpr double kPuzzleBuild2Base = 1315;      // "hd": the photo's shorter side
inline constexpr Point kPuzzleBuild2Foot{1300, 1363};  // "hd": the photo's bottom centre
inline constexpr std::array<LiftedPiece, 2> kPuzzleBuild2Pieces{{
    {{1603, 504, 295, 295}, {{1954, 988}, {2362, 974}, {1958, 1474}, {2392, 1458}}},
    {{743, 212, 295, 295}, {{360, 911}, {636, 1182}, {22, 1241}, {291, 1525}}},
}};

// Wall frame, split details and pieces.
inline constexpr WindowScene kWallFrame{kSquareCanvas, {960, 960}, +1};

inline constexpr WindowScene kSplitDetails{kSquareCanvas, {1200, 1200}, -1};
// The three tinted panels, back to front of their joining, and the untinted one over them.
inline constexpr std::array<Quad, 3> kSplitDetailsPanels{{
    {{626, 506}, {1119, 361}, {1122, 1378}, {1589, 1142}},
    {{374, 547}, {868, 402}, {853, 1433}, {1343, 1185}},
    {{127, 581}, {632, 444}, {568, 1487}, {1080, 1244}},
}};
inline constexpr Quad kSplitDetailsTop{{878, 467}, {1370, 320}, {1391, 1324}, {1854, 1088}};
inline constexpr double kSplitDetailsMaskBlur = 3;  // "hd" pixels

inline constexpr WindowScene kPieces{kSquareCanvas, {1200, 1200}, -1};
inline constexpr Size kPiecesFrame{1350, 1350};  // the window is resized to this first
inline constexpr std::array<PastedPiece, 7> kPiecesRects{{
    {{0, 0, 665, 665}, {169, 145}},
    {{300, 0, 1050, 480}, {650, 143}},
    {{347, 319, 642, 326}, {670, 579}},
    {{0, 342, 645, 645}, {286, 679}},
    {{0, 662, 324, 639}, {203, 1072}},
    {{650, 0, 650, 1300}, {1102, 334}},
    {{0, 650, 1300, 650}, {343, 1128}},
}};

// Geometry and wall scenes.
inline constexpr WindowScene kCircularGeometry{kSquareCanvas, {1200, 1200}, -1};
inline constexpr std::array<Quad, 8> kCircularGeometryTiles{{
    {{283, 275}, {745, 101}, {118, 715}, {687, 631}},
    {{971, 92}, {1480, 225}, {950, 624}, {1629, 678}},
    {{112, 941}, {681, 880}, {245, 1456}, {728, 1586}},
    {{950, 880}, {1635, 919}, {972, 1585}, {1516, 1456}},
    {{304, 1638}, {761, 1772}, {344, 1690}, {840, 1911}},
    {{991, 1770}, {1503, 1650}, {1036, 1913}, {1559, 1704}},
    {{1813, 942}, {1914, 1021}, {1691, 1455}, {1727, 1537}},
    {{1648, 292}, {1836, 640}, {1800, 720}, {1916, 836}},
}};
inline constexpr double kCircularGeometryFeather = 5;  // "hd" pixels

inline constexpr WindowScene kGeometric{kSquareCanvas, {1200, 1200}, -1};
inline constexpr PerPreset<double> kGeometricMapBlur{5, 4, 3, 3};
inline constexpr double kGeometricDisplacement = 5;  // times `intensity`, "hd" pixels

inline constexpr WindowScene kWallIntervention{kSquareCanvas, {1000, 1000}, -1};
// A surface of the wall: shown where its mask is black, or, without a mask, straight on the wall.
struct WallSurface {
  Quad quad;
  std::string_view mask;
};
inline constexpr std::array<WallSurface, 6> kWallInterventionSurfaces{{
    {{{-142, 1086}, {795, 812}, {66, 1594}, {1169, 1444}}, "backgroundImgMask1"},
    {{{305, 0}, {1666, 0}, {281, 734}, {1146, 813}}, ""},
    {{{721, 763}, {1921, 763}, {721, 1963}, {1921, 1963}}, "backgroundImgMask2"},
    {{{1446, 711}, {2211, 711}, {1446, 1476}, {2211, 1476}}, "backgroundImgMask3"},
    {{{1077, 547}, {2277, 547}, {1077, 1747}, {2277, 1747}}, "backgroundImgMask4"},
    {{{1336, -155}, {2012, -155}, {1336, 521}, {2012, 521}}, "backgroundImgMask5"},
}};

// Sketch on devices.
inline constexpr WindowScene kSketchPage{kSquareCanvas, {1200, 1200}, -1};
inline constexpr Quad kSketchPageQuad{{1247, 636}, {1830, 780}, {1032, 1485}, {1605, 1629}};
inline constexpr WindowScene kSketchPhone{kSquareCanvas, {497, 782}, -1};
inline constexpr Quad kSketchPhoneQuad{{683, 300}, {1180, 300}, {683, 1082}, {1180, 1082}};
inline constexpr WindowScene kSketchComputer{
    {{2197, 1920}, {1172, 1024}, {801, 700}, {400, 350}}, {968, 584}, -1};
inline constexpr Quad kSketchComputerQuad{{617, 473}, {1585, 473}, {617, 1057}, {1585, 1057}};

// Newspaper and chalkboard.
// Both cut the person out first, with a margin of 0 and 5 pixels.
inline constexpr PerPreset<double> kNewspaperMargin{0, 0, 0, 0};
inline constexpr PerPreset<double> kChalkboardMargin{5, 5, 5, 5};
inline constexpr WindowScene kNewspaper{
    {{2111, 1920}, {1126, 1024}, {770, 700}, {385, 350}}, {700, 650}, -1};
inline constexpr Quad kNewspaperPage{{94, 543}, {1419, 111}, {832, 1877}, {1968, 1527}};
inline constexpr WindowScene kChalkboard{
    {{1920, 2245}, {1024, 1197}, {700, 818}, {350, 409}}, {600, 600}, -1};
inline constexpr Quad kChalkboardBoard{{348, 247}, {1513, 247}, {295, 1467}, {1567, 1467}};

// Sunglasses: the lens squares in "hd" pixels of the glasses picture.
inline constexpr std::array<Quad, 2> kSunglassesLenses{{
    {{130, 424}, {1180, 424}, {130, 1474}, {1180, 1474}},
    {{1444, 460}, {2494, 460}, {1444, 1510}, {2494, 1510}},
}};

}  // namespace efx::scenes
