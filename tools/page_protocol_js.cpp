// Makes the page's site/page_protocol.js from the module's page_protocol.hpp:
// the page's size and the values of the page's two imports, so that the page
// and the module read one definition.
//
//   page_protocol_js               the module on standard output
//   page_protocol_js --check FILE  exit status 1, saying so, unless FILE is that module
#include <cstdio>
#include <string>

#include "console/web/page_protocol.hpp"
#include "generated_module.hpp"

namespace {

std::string constant(const char* name, int value) {
  return std::string("export const ") + name + " = " + std::to_string(value) + ";\n";
}

std::string hex_constant(const char* name, int value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "0x%x", static_cast<unsigned>(value));
  return std::string("export const ") + name + " = " + digits + ";\n";
}

std::string module_text() {
  using namespace lira::web;
  return "// Made by tools/page_protocol_js.cpp from the module's definition\n"
         "// (src/console/web/page_protocol.hpp); do not edit.\n"
         "// The page's terminal: its columns and rows.\n" +
         constant("COLUMNS", COLUMNS) + constant("ROWS", ROWS) +
         "// Set in read_input's result when the bytes copied end their chunk.\n" +
         hex_constant("ENDS_CHUNK", ENDS_CHUNK) +
         "// Set with ENDS_CHUNK when the chunk is one byte naming a page key.\n" +
         hex_constant("PAGE_KEY", PAGE_KEY) +
         "// The page keys: keys the page's terminal has no bytes for.\n" +
         constant("PAGE_KEY_CTRL_PAUSE", PAGE_KEY_CTRL_PAUSE) +
         constant("PAGE_KEY_KEYPAD_5", PAGE_KEY_KEYPAD_5);
}

}  // namespace

int main(int argc, char** argv) {
  return lira::tools::generated_module_main(argc, argv, module_text(), "page_protocol_js",
                                            "src/console/web/page_protocol.hpp");
}
