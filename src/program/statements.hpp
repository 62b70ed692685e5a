// Each statement of the main routine has its own code offset, which the
// error mechanism prints as the failing point (SSSS:OOOO): the report then
// names the statement that failed. The offsets follow the routine's layout,
// one after the other, the way its code would lie in memory.
#pragma once

#include <cstdint>

namespace lira::statement {

// Main menu.
inline constexpr std::uint16_t MENU_CLEAR = 0x0030;
inline constexpr std::uint16_t MENU_TITLE = 0x0035;
inline constexpr std::uint16_t MENU_LINE_ONE = 0x0040;
inline constexpr std::uint16_t MENU_LINE_TWO = 0x004B;
inline constexpr std::uint16_t MENU_LINE_THREE = 0x0056;
inline constexpr std::uint16_t MENU_POLL = 0x0061;
inline constexpr std::uint16_t MENU_IF_ONE = 0x0070;
inline constexpr std::uint16_t MENU_IF_TWO = 0x007F;
inline constexpr std::uint16_t MENU_IF_THREE = 0x008E;

// YTL to TL screen.
inline constexpr std::uint16_t YTL_CLEAR = 0x00A0;
inline constexpr std::uint16_t YTL_INPUT = 0x00A5;
inline constexpr std::uint16_t YTL_MULTIPLY = 0x00BD;
inline constexpr std::uint16_t YTL_RESULT = 0x00CE;
inline constexpr std::uint16_t YTL_MENU_LINE = 0x00EE;
inline constexpr std::uint16_t YTL_POLL = 0x00F9;
inline constexpr std::uint16_t YTL_IF_ONE = 0x0108;
inline constexpr std::uint16_t YTL_IF_TWO = 0x0117;
inline constexpr std::uint16_t YTL_IF_THREE = 0x0126;

// TL to YTL screen.
inline constexpr std::uint16_t TL_CLEAR = 0x0138;
inline constexpr std::uint16_t TL_INPUT = 0x013D;
inline constexpr std::uint16_t TL_DIVIDE = 0x0155;
inline constexpr std::uint16_t TL_RESULT = 0x0166;
inline constexpr std::uint16_t TL_MENU_LINE = 0x0186;
inline constexpr std::uint16_t TL_POLL = 0x0191;
inline constexpr std::uint16_t TL_IF_ONE = 0x01A0;
inline constexpr std::uint16_t TL_IF_TWO = 0x01AF;
inline constexpr std::uint16_t TL_IF_THREE = 0x01BE;

// Farewell.
inline constexpr std::uint16_t FAREWELL_PRINT = 0x01D0;
inline constexpr std::uint16_t FAREWELL_END = 0x01DB;

}  // namespace lira::statement
