/*
 * Builds the program's module list at compile time from the constants of module_name.hpp and
 * checks such lists. The main module comes first, which main_module relies on, and check_modules
 * stops at the first empty entry.
 */
#include "lifecycle/module_descriptor.hpp"

#include "module_name.hpp"

namespace lira {
namespace {

constexpr module_descriptor make_main_module() {
  module_descriptor module;
  // Copies exactly as many characters as the name field holds; since this runs at compile time, a
  // MODULE_NAME array too short for it fails the build.
  for (std::size_t i = 0; i < module.name.size(); ++i)
    module.name[i] = static_cast<unsigned char>(MODULE_NAME[i]);
  module.line_number_table = 0;
  module.variable_area_start = VARIABLE_AREA_START;
  module.variable_area_end = VARIABLE_AREA_END;
  module.lower_area_start = VARIABLE_AREA_START;
  module.local_frame_size = 0;
  module.option_flags = MODULE_OPTION_FLAGS;
  return module;
}

constexpr module_descriptor MODULES[] = {make_main_module(), module_descriptor{}};

}  // namespace

std::span<const module_descriptor> module_list() {
  return MODULES;
}
const module_descriptor& main_module() {
  return MODULES[0];
}

bool is_empty_entry(const module_descriptor& module) {
  for (unsigned char byte : module.name)
    if (byte != 0) return false;
  return module.line_number_table == 0 && module.variable_area_start == 0 &&
         module.variable_area_end == 0 && module.lower_area_start == 0 &&
         module.local_frame_size == 0 && module.option_flags == 0;
}

bool module_flags_valid(std::uint16_t flags) {
  // Every required bit must be set and no forbidden one; other bits are ignored.
  return (flags & MODULE_FLAGS_REQUIRED) == MODULE_FLAGS_REQUIRED &&
         (flags & MODULE_FLAGS_FORBIDDEN) == 0;
}

bool check_modules(std::span<const module_descriptor> list) {
  for (const auto& module : list) {
    // Entries after an empty one are not checked, and a list with none before it passes.
    if (is_empty_entry(module)) break;
    if (!module_flags_valid(module.option_flags)) return false;
  }
  return true;
}

}  // namespace lira
