#pragma once

namespace zentavo {

// The Material icon font's code points the activity cards and the child dashboard draw.
namespace ActivityGlyph {
inline constexpr char32_t timer = 0xe425;
inline constexpr char32_t undo = 0xe166;
inline constexpr char32_t replay = 0xe042;
inline constexpr char32_t checkCircle = 0xe86c;
inline constexpr char32_t add = 0xe145;
inline constexpr char32_t history = 0xe889;
inline constexpr char32_t stop = 0xe047;
inline constexpr char32_t playArrow = 0xe037;
inline constexpr char32_t logout = 0xe9ba;
inline constexpr char32_t swapHoriz = 0xe8d4;
inline constexpr char32_t event = 0xe878;
inline constexpr char32_t lock = 0xe897;
inline constexpr char32_t lockOpen = 0xe898;
inline constexpr char32_t image = 0xe3f4;
inline constexpr char32_t brokenImage = 0xe3ad;
inline constexpr char32_t accessTime = 0xe192;
inline constexpr char32_t settings = 0xe8b8;
inline constexpr char32_t powerSettingsNew = 0xe8ac;
} // namespace ActivityGlyph

} // namespace zentavo
