// The texts of --help and --version.
#pragma once

#include <string_view>

namespace lira {

std::string_view help_text();
std::string_view version_text();

}  // namespace lira
