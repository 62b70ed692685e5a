// module_descriptor: the record that describes the main routine's module,
// and the list of descriptors that the start-up checks (ended by an empty
// entry). The reports print the first module's name.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lira {

struct module_descriptor {
  std::array<unsigned char, 8> name{};  // code page 857, blank-padded
  std::uint16_t line_number_table = 0;  // 0: no line numbers
  std::uint16_t variable_area_start = 0;
  std::uint16_t variable_area_end = 0;
  std::uint16_t lower_area_start = 0;  // ends where the variable area starts
  std::uint16_t local_frame_size = 0;
  std::uint16_t option_flags = 0;
};

inline constexpr std::uint16_t MODULE_OPTION_FLAGS = 0x1084;
// The option bits the start-up demands set, and those it demands clear.
inline constexpr std::uint16_t MODULE_FLAGS_REQUIRED = 0x0004;
inline constexpr std::uint16_t MODULE_FLAGS_FORBIDDEN = 0x0202;

// The data-region offsets of the program's variables: menu_key's string
// descriptor (4 bytes), ytl_amount (4) and tl_amount (8). The lower area is
// empty: it starts where the variable area starts.
inline constexpr std::uint16_t VARIABLE_AREA_START = 0x0040;
inline constexpr std::uint16_t VARIABLE_AREA_END = 0x0050;

// This program's list: its one module, then the empty entry.
std::span<const module_descriptor> module_list();
// The first entry: the module the start-up enters and the reports name.
const module_descriptor& main_module();

// The empty entry that ends a list: every field zero.
bool is_empty_entry(const module_descriptor& module);
// Bit 2 set, bits 1 and 9 clear.
bool module_flags_valid(std::uint16_t flags);
// Whether every module before the empty entry passes the flag check.
bool check_modules(std::span<const module_descriptor> list);

}  // namespace lira
