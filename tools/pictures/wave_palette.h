// The palette the two wave pictures share: where each of their colour ramps lies.
#pragma once

namespace tools {

inline constexpr int kSky = 1;  // 1..48: night violet through crimson to amber
inline constexpr int kSkyCount = 48;
inline constexpr int kSun = 49;
inline constexpr int kSunCount = 16;
inline constexpr int kSea = 65;
inline constexpr int kSeaCount = 32;
inline constexpr int kHills = 97;
inline constexpr int kHillsCount = 16;
inline constexpr int kPlasma = 113;  // a colour wheel that comes back to where it began
inline constexpr int kPlasmaCount = 60;
inline constexpr int kGrid = 177;
inline constexpr int kGridCount = 16;
inline constexpr int kFloor = 193;
inline constexpr int kFloorCount = 8;

}  // namespace tools
