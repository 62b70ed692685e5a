// Makes the page's site/key_bytes.js from the special keys' table: the bytes
// the page's keyboard (site/keyboard.js) sends for each special key, the first
// sequence of the key's terminal column, so that an on-screen key sends what
// the physical key sends.
//
//   key_bytes_js               the module on standard output
//   key_bytes_js --check FILE  exit status 1, saying so, unless FILE is that module
#include <cstdio>
#include <string>
#include <string_view>

#include "console/extended_keys.hpp"
#include "console/terminal/sequences/key_sequences.hpp"
#include "generated_module.hpp"

namespace {

// A JavaScript string literal of the bytes.
std::string quoted(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}

std::string module_text() {
  std::string text =
      "// Made by tools/key_bytes_js.cpp from the special keys' table\n"
      "// (src/console/extended_keys.hpp and its terminal column,\n"
      "// src/console/terminal/sequences/key_sequences.hpp); do not edit.\n"
      "// The bytes the page's terminal sends for each special key, by the key's name.\n"
      "export const KEY_BYTES = Object.freeze({\n";
  for (const lira::key_sequences_row& row : lira::KEY_SEQUENCES) {
    const lira::key_sequence& sent = row.sequences[0];
    std::string name = lira::special_key_row_of(row.id).name;
    // A sequence that says Shift itself is the key with Shift (Shift+Tab).
    if ((sent.implied_modifiers & lira::xterm_modifier::SHIFT) != 0) name = "Shift+" + name;
    text += "  " + quoted(name) + ": " + quoted(sent.bytes) + ",\n";
  }
  return text + "});\n";
}

}  // namespace

int main(int argc, char** argv) {
  return lira::tools::generated_module_main(argc, argv, module_text(), "key_bytes_js",
                                            "the special keys' table");
}
