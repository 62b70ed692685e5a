// What every tool that makes a file of the site from the program's own
// tables does with the text it makes: without arguments it writes the text
// on standard output; with --check FILE it exits with status 1, saying so,
// unless FILE holds that text.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>

namespace lira::tools {

inline std::string read_file(const char* path, bool& ok) {
  std::string text;
  std::FILE* file = std::fopen(path, "rb");
  ok = file != nullptr;
  if (!ok) return text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  ok = std::ferror(file) == 0;
  std::fclose(file);
  return text;
}

// tool: the tool's name; source: what the text is made from.
inline int generated_module_main(int argc, char** argv, const std::string& text, const char* tool,
                                 const char* source) {
  if (argc == 1) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    bool ok = false;
    const std::string found = read_file(argv[2], ok);
    if (ok && found == text) return 0;
    std::fprintf(stderr,
                 "%s is not what %s gives; make it anew with\n  %s > %s\nIt should read:\n%s",
                 argv[2], source, tool, argv[2], text.c_str());
    return 1;
  }
  std::fprintf(stderr, "usage: %s [--check FILE]\n", tool);
  return 2;
}

}  // namespace lira::tools
