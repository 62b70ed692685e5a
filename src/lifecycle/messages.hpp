// message_table: "<<FMSG>>", then entries (16-bit little-endian number, code
// page 857 text, zero byte), then FFFFh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lira {

inline constexpr std::uint16_t MSG_UNPRINTABLE_ERROR = 0x10FF;
inline constexpr std::uint16_t MSG_REDO_FROM_START = 0x8000;
inline constexpr std::uint16_t MSG_HIT_ANY_KEY = 0x8007;
inline constexpr std::uint16_t MSG_IN = 0x8008;
inline constexpr std::uint16_t MSG_MODULE = 0x800B;
inline constexpr std::uint16_t MSG_AT_ADDRESS = 0x800C;
inline constexpr std::uint16_t MSG_BREAK = 0x800D;
inline constexpr std::uint16_t MSG_STOP = 0x9006;
inline constexpr std::uint16_t MSG_NO_LINE_NUMBER = 0x9400;
inline constexpr std::uint16_t MSG_RUNTIME_INIT = 0x9801;
inline constexpr std::uint16_t MSG_STARTUP_OUT_OF_MEMORY = 0x9802;
inline constexpr std::uint16_t MSG_FATAL_PREFIX = 0x9AFF;

// The whole table as bytes.
std::span<const unsigned char> message_table();

// The entry's text (without its zero byte), or nothing.
std::optional<std::span<const unsigned char>> find_message(std::uint16_t number);

// Numbers below 100h mean 1000h plus the number; a missing entry gives the
// text of 10FFh. Never empty.
std::span<const unsigned char> message_text(std::uint16_t number);

}  // namespace lira
