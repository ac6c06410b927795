#pragma once
// The lookup windows' places and sizes are designed in twips, 15 to the
// pixel; their outer size counts a caption and borders that the layout
// formulas take into account.

#include <cmath>

namespace medidas {

inline constexpr double kTwipsPorPixel = 15.0;
inline constexpr double kMarcoAlto = 450;
inline constexpr double kMarcoAncho = 120;

inline int Px(double twips) { return int(std::lround(twips / kTwipsPorPixel)); }
inline double Tw(int pixels) { return pixels * kTwipsPorPixel; }

} // namespace medidas
